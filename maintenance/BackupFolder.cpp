// The backup copy on the destination: merged from the older copy and the
// program folder in a staging folder beside it, then put in its place.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>

#include "core/FileRoutines.h"
#include "maintenance/Backup.h"

namespace {

// The copy, the staging folder of a new copy, the older copy set aside
// while the new one moves in, and the journal of the older files moved into
// the staging folder where the drive has no hard links.
struct BackupPlaces {
    explicit BackupPlaces(const QString& destination)
    {
        const QDir folder(destination);
        copy = folder.filePath(BackupCopyName());
        staging = folder.filePath(BackupCopyName() + QStringLiteral("_作成中"));
        previous = folder.filePath(BackupCopyName() + QStringLiteral("_以前"));
        journal = folder.filePath(BackupCopyName() + QStringLiteral("_作成中.journal"));
    }
    QString copy, staging, previous, journal;
};

// A file of the program folder replaces its namesake in the older copy; a
// file only in the older copy stays: linked, else copied, moved only where
// `moveOlderFiles` says the drive lacks the room for copies.
void planBackup(FolderCopyPlan& plan, const BackupPlaces& p, bool moveOlderFiles)
{
    if (!QFileInfo(p.copy).isDir()) return plan.copyTree(ProgramFolder(), p.staging, ProgramOwnFileNames());
    plan.mergeTrees(p.copy, ProgramFolder(), p.staging, ProgramOwnFileNames());
    if (moveOlderFiles) plan.moveWhereNoLinks(p.journal);
}

// The complete staging folder takes the place of the copy: swapped with an
// older copy in one step where the file system can, else through a third
// name, from which the older copy comes back when the new one cannot move
// in. What is left of the older copy stays for the caller to remove.
BackupWriteOutcome putInPlace(const BackupPlaces& p)
{
    BackupWriteOutcome out;
    FolderCopyOutcome& step = out;
    if (!EntryIsPresent(p.copy)) {
        step = MoveFolder(p.staging, p.copy);
    } else if (const auto exchanged = ExchangeFolders(p.staging, p.copy)) {
        step = *exchanged;
    } else if (step = MoveFolder(p.copy, p.previous); step.done()) {
        step = MoveFolder(p.staging, p.copy);
        if (!step.done()) out.olderCopyLeftAside = !MoveFolder(p.previous, p.copy).done();
    }
    return out;
}

// The files of the older copy moved into the staging folder go back; while
// they cannot, `out` says they are left there.
FolderCopyOutcome putMovedFilesBack(const BackupPlaces& p, BackupWriteOutcome& out)
{
    const FolderCopyOutcome undone = UndoJournalledMoves(p.journal);
    if (!undone.done()) {
        out.olderFilesLeftAside = true;
        out.olderFilesUnlisted = undone.error == EBADMSG;
    }
    return undone;
}

// After a failure: the older files moved into the staging folder go back,
// then the staging folder goes; while they cannot, or whether they did
// cannot be told, both stay.
BackupWriteOutcome giveUp(const BackupPlaces& p, BackupWriteOutcome out, bool moved)
{
    if (moved && !putMovedFilesBack(p, out).done()) return out;
    // Without a flushed journal nothing was moved, whatever it lists.
    QFile::remove(p.journal);
    QDir(p.staging).removeRecursively();
    return out;
}

}  // namespace

BackupWriteOutcome ClearBackupLeftovers(const QString& destination)
{
    const BackupPlaces p(destination);
    // Never made: nothing was left there. Made once and gone now, its drive
    // is, and the journal's undo says so.
    if (!EntryIsPresent(destination) && QFileInfo(QFileInfo(QDir::cleanPath(destination)).absolutePath()).isDir()) return {};
    // Cut short between the two renames: the older copy is aside, the new
    // one complete or not yet in place.
    if (!EntryIsPresent(p.copy) && QFileInfo(p.previous).isDir()) {
        // Until it is back, nothing may be written in its place.
        BackupWriteOutcome back{MoveFolder(p.previous, p.copy)};
        back.olderCopyLeftAside = !back.done();
        if (!back.done()) return back;
    }
    if (EntryIsPresent(p.copy)) QDir(p.previous).removeRecursively();
    BackupWriteOutcome out;
    if (const FolderCopyOutcome undone = putMovedFilesBack(p, out); !undone.done()) {
        static_cast<FolderCopyOutcome&>(out) = undone;
        return out;
    }
    QDir(p.staging).removeRecursively();
    return out;
}

FolderCopyOutcome BackupSpaceNeeded(const QString& destination, qint64 blockBytes, BackupSpace& space)
{
    FolderCopyPlan plan;
    planBackup(plan, BackupPlaces(destination), false);
    space = {plan.bytesNeeded(blockBytes), plan.baseBytes(blockBytes), plan.baseFileCount()};
    return plan.listing();
}

BackupWriteOutcome WriteBackupFolder(const QString& destination, bool moveOlderFiles)
{
    const BackupPlaces p(destination);
    if (BackupWriteOutcome left = ClearBackupLeftovers(destination); !left.done()) return left;
    const bool replacing = EntryIsPresent(p.copy);
    FolderCopyPlan plan;
    planBackup(plan, p, moveOlderFiles);
    FolderCopyOutcome copied = plan.run(QStringLiteral("データのエクスポート"));
    // An older copy is given up only for one that is on the disk, not just in
    // the system's caches, so that a power cut cannot leave neither.
    if (const FileResult flushed = copied.done() && replacing ? FlushVolume(p.staging) : FileResult(); !flushed)
        copied = FolderCopyFailure(flushed.code, p.staging);
    if (!copied.done()) return giveUp(p, BackupWriteOutcome{copied}, plan.movedBaseFiles());
    if (const BackupWriteOutcome placed = putInPlace(p); !placed.done()) return giveUp(p, placed, plan.movedBaseFiles());
    QFile::remove(p.journal);
    QDir(p.staging).removeRecursively();
    QDir(p.previous).removeRecursively();
    return {};
}
