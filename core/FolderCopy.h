#pragma once
// Copies of whole folder trees for backup export and import, under one
// progress window that keeps the program responsive and holds user input
// back. Copies are made into new folders only, so a failure or a cancel
// leaves every existing folder as it was.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "platform/Services.h"

enum class FolderCopyResult { Done, Failed, Cancelled };

// How a copy ended; on failure the path met and the reason, for the
// caller's message.
struct FolderCopyOutcome {
    FolderCopyResult result = FolderCopyResult::Done;
    QString path;
    QString cause;
    int error = 0;  // the errno behind a failure, when there is one
    bool done() const { return result == FolderCopyResult::Done; }
};
class ProgressService;
// The progress window of the copies (a test's double where one is installed).
ProgressService& CopyProgress();

// A failure at `path` with the system's reason for errno value `error`.
FolderCopyOutcome FolderCopyFailure(int error, const QString& path);

// The folders and files of a copy, collected first so that one progress
// window counts them all, then written in one run.
class FolderCopyPlan {
public:
    // Every folder and file below `source` to the same place below `target`,
    // except the entries of `source` itself named in `leaveOut`.
    void copyTree(const QString& source, const QString& target, const QStringList& leaveOut = {});
    // `target` as `base` overlaid with `over`: the files of `over` are
    // copied, those only in `base` hard-linked (copied where the file system
    // has no links). An entry of `over` also takes the place of a folder or
    // file of `base` of another kind. Either folder may be empty, for none;
    // `leaveOut` as for copyTree, on both sides.
    void mergeTrees(const QString& base, const QString& over, const QString& target,
                    const QStringList& leaveOut = {});
    // Where the file system has no hard links, the files only in `base` are
    // moved into `target` instead of copied, once the list of moves is in
    // `journal`; UndoJournalledMoves puts them back.
    void moveWhereNoLinks(const QString& journal) { journal_ = journal; }
    qsizetype fileCount() const { return files_.size(); }
    // The space the run takes on a volume of that block size: each copied
    // file rounded up to whole blocks, a block for each folder; linked and
    // moved files take none.
    qint64 bytesNeeded(qint64 blockBytes) const;
    // What the files only in the base take where they are copied instead
    // (a drive without hard links), and how many they are.
    qint64 baseBytes(qint64 blockBytes) const;
    qsizetype baseFileCount() const;
    // The last run wrote its journal: files of the base may be in the target.
    bool movedBaseFiles() const { return moved_; }
    // A folder that could not be listed; done when all could.
    const FolderCopyOutcome& listing() const { return listing_; }
    // Makes the folders, then the files, where none may exist yet; stops at
    // the first failure (a folder that could not be listed included) or when
    // the user cancels.
    FolderCopyOutcome run(const QString& title);

private:
    void add(const QString& base, const QString& over, const QString& target, const QStringList& leaveOut);
    // Paths in the file system's bytes.
    struct FileStep {
        QByteArray from, to;
        bool link = false;
    };
    bool writeMoveJournal(qsizetype from, FolderCopyOutcome& out) const;
    bool placeBaseFile(qsizetype i, bool& moving, FolderCopyOutcome& out) const;
    QList<QByteArray> folders_;
    QList<FileStep> files_;
    FolderCopyOutcome listing_;
    QString journal_;
    mutable bool moved_ = false;
};

// Moves back the files a cut-short run moved, each only where its old
// place is free again, and removes the journal once all are back; a
// failure names the file that could not go back, and keeps the journal. A
// journal that cannot be read, or whose folder cannot be reached, is such a
// failure too: it may still list moves. A journal whose bytes are no list
// of moves fails with EBADMSG: what it moved cannot be known.
FolderCopyOutcome UndoJournalledMoves(const QString& journal);
// Tests: the file systems as ones without hard links (exFAT, FAT32).
void SetHardLinksAvailable(bool available);

// Something is at that path: a file, a folder or a link, also one that
// leads nowhere.
bool EntryIsPresent(const QString& path);

// The absolute path without "." and "..", and with its links resolved as
// far as it exists, so that two spellings of one folder compare equal.
QString ResolvedPath(const QString& path);
// One folder is the other or lies inside it.
bool FoldersOverlap(const QString& a, const QString& b);
// Renames within one volume; a failure names `from`.
FolderCopyOutcome MoveFolder(const QString& from, const QString& to);
// Swaps two folders in one step. Nothing when the file system has no such
// step (the caller then goes another way), else whether it worked.
std::optional<FolderCopyOutcome> ExchangeFolders(const QString& a, const QString& b);
// Writes what the system still holds for the volume of `path` to the disk
// (through the file service, so that tests can fail it).
FileResult FlushVolume(const QString& path);

// What a folder on some drive takes: whether a file can be written there
// (the failure with the drive's reason when not), and hard links.
struct FolderAbilities {
    FolderCopyOutcome writable;
    bool hardLinks = true;
};
// Writes a small file in `folder` and links it, then removes both.
FolderAbilities ProbeFolder(const QString& folder);
// The error means the drive itself is gone or cannot be reached (pulled,
// its connection lost), not a fault of one file.
bool DriveUnreachable(int error);

// The entries at the top of the program folder that belong to the program
// rather than to the diary: left out of every backup.
QStringList ProgramOwnFileNames();
// The program folder, without the program's own files, into the new folder
// `target`.
FolderCopyOutcome CopyAppFolderTo(const QString& target);
