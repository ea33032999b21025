#pragma once
// Backup export and import (ExportBackup and ImportBackup are declared in
// Maintenance.h): the pieces the two flows share, and those that tests and
// the benchmark use.
#include <QString>
#include <QStringList>
#include <optional>

#include "core/FolderCopy.h"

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

// Writes the program folder into <destination>/トワツヅリ: into a folder
// beside it first, which replaces an older copy only once it is complete.
FolderCopyOutcome WriteBackupFolder(const QString& destination);
// A backup copy's own folder: ".../トワツヅリバックアップ/トワツヅリ/" that
// holds DataCabinet/; the first only looks at the name.
bool HasBackupCopyName(const QString& folder);
bool IsBackupCopyFolder(const QString& folder);

// Shared by the two flows.
// Runs the task unless one of the two runs already (a click that waited
// while the progress window held input back). The import button is off
// while it runs and on again after, whatever the task's end.
void RunBackupTask(void (*task)());
bool BackupTaskRunning();
// The size texts' numbers; nothing after a message when they cannot be had.
std::optional<double> FreeGigabytesOf(const QString& path);
std::optional<double> FolderGigabytesOf(const QString& folder);
// A number of gigabytes as the messages show it ("1,234.50").
QString GigabyteText(double gigabytes);
// The answer of a composed question.
int AskLines(const QStringList& lines, int style);
void TellCancelledPicker();
// `what` ("エクスポート先 …", "選択された …") overlaps the program folder.
void RefuseOverlap(const QString& what, const QString& direction);
// A copy that failed or was cancelled; `kept` says what was left unchanged.
void TellCopyNotDone(const FolderCopyOutcome& out, const QString& task, const QString& kept);
void ShowDriveLabel(QLabel* label, const QString& text);
