#pragma once
// Backup export and import (ExportBackup and ImportBackup are declared in
// Maintenance.h): the pieces the two flows share, and those that tests and
// the benchmark use.
#include <QString>
#include <QStringList>
#include <optional>

#include "core/FolderCopy.h"
#include "platform/Services.h"

class QLabel;

// "トワツヅリバックアップ" below the chosen folder holds the copy "トワツヅリ".
QString BackupFolderName();
QString BackupCopyName();

// DataCabinet/バックアップ先.csv: the time and destination of the last
// completed export.
QString BackupRecordPath();
bool WriteBackupRecord(const QString& destination);
// The destination of the last export; empty when there is none or the file
// is damaged.
QString LastBackupDestination();

struct BackupWriteOutcome : FolderCopyOutcome {
    // Files of the older copy are still in the staging folder, where the
    // next export to that place puts them back first.
    bool olderFilesLeftAside = false;
    // ... and the journal that lists them cannot be read as such a list:
    // they are not put back by themselves.
    bool olderFilesUnlisted = false;
    // The older copy itself is still under its name for the time of the
    // swap, put back the same way.
    bool olderCopyLeftAside = false;
};
// Writes the program folder into <destination>/トワツヅリ, merged with an
// older copy there: into a folder beside it first, which takes the older
// copy's place only once it is complete. The files only the older copy has
// are hard-linked there, else copied; with `moveOlderFiles` (a drive without
// links and without room for the copies) moved under a journal instead.
BackupWriteOutcome WriteBackupFolder(const QString& destination, bool moveOlderFiles = false);
// What a cut-short export left in <destination>: the older copy made whole
// again, the staging folder removed.
BackupWriteOutcome ClearBackupLeftovers(const QString& destination);
// The space WriteBackupFolder takes on a drive of that block size: `bytes`
// where the files only the older copy has are linked or moved, and what
// copying them takes on top of that.
struct BackupSpace {
    qint64 bytes = 0;
    qint64 olderOnlyBytes = 0;
    qsizetype olderOnlyFiles = 0;
};
FolderCopyOutcome BackupSpaceNeeded(const QString& destination, qint64 blockBytes, BackupSpace& space);
// A backup copy's own folder: ".../トワツヅリバックアップ/トワツヅリ/" that
// holds DataCabinet/; the first only looks at the name.
bool HasBackupCopyName(const QString& folder);
bool IsBackupCopyFolder(const QString& folder);

// Shared by the two flows.
// Runs the task unless one of the two runs already (a click that waited
// while the progress window held input back) or the photo clean-up is
// between its steps. The import button is off
// while it runs and on again after, whatever the task's end.
void RunBackupTask(void (*task)());
bool BackupTaskRunning();
// The size texts' numbers; nothing after a message when they cannot be had.
// `measured`, when given, receives the exact figures.
std::optional<double> FreeGigabytesOf(const QString& path, DriveSpace* measured = nullptr);
std::optional<double> FolderGigabytesOf(const QString& folder);
// A number of gigabytes as the messages show it ("1,234.50").
QString GigabyteText(double gigabytes);
// The answer of a composed question.
int AskLines(const QStringList& lines, int style);
void TellCancelledPicker();
// The folder of `task` ("エクスポート", "インポート"), shown as `label`, lies
// inside the program folder or holds it; `remedy` says what to pick instead.
void RefuseOverlap(const QString& task, const QString& label, const QString& folder, const QString& remedy);
// A copy that failed or was cancelled; `kept` says what was left unchanged.
void TellCopyNotDone(const FolderCopyOutcome& out, const QString& task, const QString& kept);
// What the export left unchanged, for the message of a copy not done.
QString OlderCopyState(const BackupWriteOutcome& out);
// A failed write of the backup copy at `destination`: where the drive went
// (pulled, its connection lost) it says so, and where the older copy's
// files may be.
void TellBackupWriteNotDone(const BackupWriteOutcome& out, const QString& task, const QString& destination);
// ClearBackupLeftovers, with a message when the older copy cannot be made
// whole: a copy is neither measured, written over nor read before.
bool MendCutShortExport(const QString& destination);
void ShowDriveLabel(QLabel* label, const QString& text);
