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
// file only in the older copy stays.
void planBackup(FolderCopyPlan& plan, const BackupPlaces& p)
{
    if (!QFileInfo(p.copy).isDir()) return plan.copyTree(ProgramFolder(), p.staging, ProgramOwnFileNames());
    plan.mergeTrees(p.copy, ProgramFolder(), p.staging, ProgramOwnFileNames());
    plan.moveWhereNoLinks(p.journal);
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

// After a failure: the older files moved into the staging folder go back,
// then the staging folder goes; while they cannot, both stay.
BackupWriteOutcome giveUp(const BackupPlaces& p, BackupWriteOutcome out)
{
    if (!UndoJournalledMoves(p.journal).done()) {
        out.olderFilesLeftAside = true;
        return out;
    }
    QDir(p.staging).removeRecursively();
    return out;
}

}  // namespace

BackupWriteOutcome ClearBackupLeftovers(const QString& destination)
{
    const BackupPlaces p(destination);
    // Cut short between the two renames: the older copy is aside, the new
    // one complete or not yet in place.
    if (!EntryIsPresent(p.copy) && QFileInfo(p.previous).isDir()) {
        // Until it is back, nothing may be written in its place.
        BackupWriteOutcome back{MoveFolder(p.previous, p.copy)};
        back.olderCopyLeftAside = !back.done();
        if (!back.done()) return back;
    }
    if (EntryIsPresent(p.copy)) QDir(p.previous).removeRecursively();
    BackupWriteOutcome out{UndoJournalledMoves(p.journal)};
    if (!out.done()) {
        out.olderFilesLeftAside = true;
        return out;
    }
    QDir(p.staging).removeRecursively();
    return out;
}

FolderCopyOutcome BackupSpaceNeeded(const QString& destination, qint64 blockBytes, qint64& bytes)
{
    FolderCopyPlan plan;
    planBackup(plan, BackupPlaces(destination));
    bytes = plan.bytesNeeded(blockBytes);
    return plan.listing();
}

BackupWriteOutcome WriteBackupFolder(const QString& destination)
{
    const BackupPlaces p(destination);
    if (BackupWriteOutcome left = ClearBackupLeftovers(destination); !left.done()) return left;
    const bool replacing = EntryIsPresent(p.copy);
    FolderCopyPlan plan;
    planBackup(plan, p);
    FolderCopyOutcome copied = plan.run(QStringLiteral("データのエクスポート"));
    // An older copy is given up only for one that is on the disk, not just in
    // the system's caches, so that a power cut cannot leave neither.
    if (copied.done() && replacing && !FlushVolume(p.staging)) copied = FolderCopyFailure(EIO, p.staging);
    if (!copied.done()) return giveUp(p, BackupWriteOutcome{copied});
    if (const BackupWriteOutcome placed = putInPlace(p); !placed.done()) return giveUp(p, placed);
    QFile::remove(p.journal);
    QDir(p.staging).removeRecursively();
    QDir(p.previous).removeRecursively();
    return {};
}
