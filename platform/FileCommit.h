#pragma once
// Files written as one unit. Each file is first written beside itself under
// its temporary name; only when every one is complete are they put in
// place, in the order given. When one cannot be put in place, those already
// in place get their old content back, so the group keeps its old content
// or takes the new one. A temporary file is left behind only when the
// program dies during the commit.
#include <QByteArray>
#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <functional>

#include "platform/Services.h"

struct FileToCommit {
    QString path;
    QByteArray bytes;
};

struct CommitResult {
    FileResult failure;     // the step that failed, with the system's reason
    QString failedPath;     // the file that step was for
    QStringList keptNew;    // files left with the new content: their old one could not be put back
    explicit operator bool() const { return failure.ok; }
};

CommitResult CommitFiles(const QList<FileToCommit>& files);

// The name a file is written under before it is put in place.
inline constexpr char kCommitTemporarySuffix[] = ".saving";
QString CommitTemporaryPath(const QString& path);

// Removes from `folder` the temporary files that commits cut off before their
// rename left there: files (not links) named "<name>.saving" whose <name>
// matches the whole-name pattern `names`. Anything else stays.
void RemoveLeftoverCommits(const QString& folder, const QRegularExpression& names);
// The same for temporary files already found: each path that is still not a link goes.
void RemoveCommitLeftovers(const QStringList& paths);

// Files that each stand alone and are made again from others when lost (the
// plain-text copies of entries), written as one batch with one wait for the
// disk instead of one per file. add() writes a file under its temporary
// name; finish() waits once for the disk and then puts every written file
// in place. Cut off before that, only temporary files are left; after it, at
// worst some old files whose renames had not reached the disk.
class FileBatch {
public:
    // `folder` lies on the file system of the files.
    explicit FileBatch(QString folder) : folder_(std::move(folder)) {}
    // Temporary files not put in place are removed.
    ~FileBatch();
    FileBatch(const FileBatch&) = delete;
    FileBatch& operator=(const FileBatch&) = delete;
    // False when the file could not be written; it is then left out.
    bool add(const QString& path, const QByteArray& bytes);
    // How many files were put in place. `progress` hears how many of the
    // written ones are in place: before each one and once at the end.
    int finish(const std::function<void(int placed, int written)>& progress = {});

private:
    QString folder_;
    QStringList written_;
};
