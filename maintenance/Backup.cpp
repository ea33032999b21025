/*
 * Serves backup export and import with the list file that records the last destination, the name
 * test of a backup copy folder and drive and folder sizes in gigabytes. It also holds the guard
 * that lets one backup task run at a time and never starts one while the photo clean-up runs. The
 * rest are messages that say why a copy or export stopped and where an older copy's files were
 * left. Messages go through AskLines, which keeps each answer in gMsgAnswer, and
 * MendCutShortExport joins ClearBackupLeftovers to them.
 */
#include "maintenance/Backup.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include "core/DataSwap.h"
#include "core/FileRoutines.h"
#include "core/ListFiles.h"
#include "core/Messages.h"
#include "core/RecordFiles.h"
#include "maintenance/Form3.h"
#include "maintenance/HubSupport.h"
#include "maintenance/PhotoCleanUp.h"
#include "platform/RunningFlag.h"
#include "platform/Services.h"

namespace {

constexpr double kBytesPerGigabyte = 1024.0 * 1024.0 * 1024.0;

void tellUnmeasured(const QString& what, const FileRoutineError& e)
{
    MsgBox(ComposeMessage({what, FileErrorReason(e.error), QStringLiteral("処理を中止します。")}),
           Msg::OKOnly | Msg::Critical);
}

// This is applied to a destination read back from the list file; a control character or U+FFFD
// there makes LastBackupDestination give empty instead.
bool isDamagedText(const QString& text)
{
    for (const QChar c : text)
        if (c.category() == QChar::Other_Control || c == QChar::ReplacementCharacter) return true;
    return false;
}

}  // namespace

QString BackupFolderName()
{
    return QStringLiteral("トワツヅリバックアップ");
}

QString BackupCopyName()
{
    return QStringLiteral("トワツヅリ");
}

QString BackupRecordPath()
{
    return DataCabinetFile(QStringLiteral("バックアップ先.csv"));
}

bool WriteBackupRecord(const QString& destination)
{
    // The list file's slot is the diary record file's.
    CloseSlot(DiarySlot);
    // Writes one row: the time as yyyy/MM/dd HH:mm:ss and the destination. LastBackupDestination
    // reads the destination back as the first row's second field.
    return SaveListFileOrReport(BackupRecordPath(),
                                {{Now().toString(QStringLiteral("yyyy/MM/dd HH:mm:ss")), destination}});
}

QString LastBackupDestination()
{
    CloseSlot(DiarySlot);
    const auto rows = ReadListFile(BackupRecordPath());
    // Gives empty for an unreadable file, a file with no rows, or a first row with only one field.
    if (!rows || rows->isEmpty() || rows->front().size() < 2) return {};
    const QString last = rows->front().at(1);
    return isDamagedText(last) ? QString() : last;
}

bool HasBackupCopyName(const QString& folder)
{
    // cleanPath drops a trailing slash and one is added back, so "/m/トワツヅリバックアップ/トワツヅリ" matches
    // with or without a final "/", while "/m/トワツヅリ" alone does not.
    const QString path = QDir::cleanPath(folder) + QLatin1Char('/');
    return path.endsWith(QLatin1Char('/') + BackupFolderName() + QLatin1Char('/') + BackupCopyName() + QLatin1Char('/'));
}

bool IsBackupCopyFolder(const QString& folder)
{
    // Beyond the name, DataFolderOf must find a DataCabinet data folder in it.
    return HasBackupCopyName(folder) && !DataFolderOf(folder, QStringLiteral("DataCabinet")).isEmpty();
}

namespace {
bool gBackupTaskRunning = false;
}  // namespace

void RunBackupTask(void (*task)())
{
    // An import would swap the photos under a clean-up that goes on deleting
    // what its list, made from the old records, calls unused.
    if (PhotoCleanUpRunning()) return;
    const RunningFlag running(gBackupTaskRunning);
    // Both refusals return before the import button is touched, so a refused call leaves the
    // button as it was.
    if (!running.entered()) return;
    struct ImportButtonOff {
        // Not kept alive: a failed import may end the program meanwhile.
        QPointer<QPushButton> button = form3().Command10;
        ImportButtonOff() { button->setEnabled(false); }
        ~ImportButtonOff()
        {
            // The QPointer is null once the button is deleted, so the re-enable is skipped instead
            // of reaching a deleted widget.
            if (button) button->setEnabled(true);
        }
    } importButtonOff;
    task();
}

bool BackupTaskRunning()
{
    return gBackupTaskRunning;
}

std::optional<double> FreeGigabytesOf(const QString& path, DriveSpace* measured)
{
    try {
        QString total, free, used;
        GetDriveSpaceGB(path, total, free, used, measured);
        // A failed measure is told to the user and gives nullopt, so nullopt means the user has
        // already seen why.
        return GigabytesFromText(free);
    } catch (const FileRoutineError& e) {
        tellUnmeasured(path + QStringLiteral(" の空き容量を調べられませんでした。"), e);
        return std::nullopt;
    }
}

std::optional<double> FolderGigabytesOf(const QString& folder)
{
    try {
        return GigabytesFromText(FolderSizeGB(folder));
    } catch (const FileRoutineError& e) {
        tellUnmeasured(folder + QStringLiteral(" のデータ量を調べられませんでした。"), e);
        return std::nullopt;
    }
}

QString GigabyteText(double gigabytes)
{
    // FormatGigabytes takes bytes, so 1.5 becomes 1610612736.
    return FormatGigabytes(gigabytes * kBytesPerGigabyte, true);
}

int AskLines(const QStringList& lines, int style)
{
    // The answer is also kept in gMsgAnswer, as TellCancelledPicker's is, for code that reads it
    // after the call.
    gMsgAnswer = MsgBox(ComposeMessage(lines), style);
    return gMsgAnswer;
}

void TellCancelledPicker()
{
    gMsgAnswer = MsgBox(QStringLiteral("キャンセルが押されたので処理を中止します。"), Msg::OKOnly);
}

void RefuseOverlap(const QString& task, const QString& label, const QString& folder, const QString& remedy)
{
    AskLines({label + QStringLiteral("とこのアプリのフォルダーは、一方が他方の中にあるため、") + task +
                  QStringLiteral("できません。"),
              label + QStringLiteral("： ") + folder, QStringLiteral("このアプリのフォルダー： ") + ProgramFolder(), remedy},
             Msg::OKOnly | Msg::Exclamation);
}

void TellCopyNotDone(const FolderCopyOutcome& out, const QString& task, const QString& kept)
{
    // A cancel gets a short warning with kept. Any other result names the failing path and cause
    // and is shown as critical.
    if (out.result == FolderCopyResult::Cancelled) {
        AskLines({task + QStringLiteral("を中止しました。"), kept}, Msg::OKOnly | Msg::Exclamation);
        return;
    }
    AskLines({task + QStringLiteral("中にエラーが発生しました。"), out.path, out.cause,
              task + QStringLiteral("は完了していません。"), kept},
             Msg::OKOnly | Msg::Critical);
}

QString OlderCopyState(const BackupWriteOutcome& out)
{
    const QString staging = BackupCopyName() + QStringLiteral("_作成中"), aside = BackupCopyName() + QStringLiteral("_以前");
    const QString later = QStringLiteral("次回のエクスポートの開始時に元に戻します。");
    // The cases are checked in this order: both aside, the older copy aside, moved files whose
    // record is unreadable, then moved files alone; with none of these, the destination is
    // untouched. So olderCopyLeftAside wins over olderFilesUnlisted.
    if (out.olderCopyLeftAside && out.olderFilesLeftAside)
        return QStringLiteral("以前のバックアップは ") + aside + QStringLiteral(" と ") + staging + QStringLiteral(" に残っています。") + later;
    if (out.olderCopyLeftAside) return QStringLiteral("以前のバックアップは ") + aside + QStringLiteral(" に残っています。") + later;
    if (out.olderFilesUnlisted)
        return QStringLiteral("以前のデータの一部は ") + staging + QStringLiteral(" に残っています。") +
               QStringLiteral("移した記録が読めないため、自動では元に戻せません。");
    if (out.olderFilesLeftAside) return QStringLiteral("以前のデータの一部は ") + staging + QStringLiteral(" に残っています。") + later;
    return QStringLiteral("エクスポート先の以前のデータは変更していません。");
}

namespace {

// The drive itself failed, or the backup folder is gone from it.
bool driveLost(const FolderCopyOutcome& out, const QString& destination)
{
    return out.result == FolderCopyResult::Failed && (DriveUnreachable(out.error) || !QFileInfo(destination).isDir());
}

// Where the older copy's files may be when the drive went before they could
// be put back, or before that could be told.
QStringList olderFilesOnALostDrive(const BackupWriteOutcome& out, const QString& destination)
{
    // With no restorable place to name, the lost-drive message ends with OlderCopyState's single
    // line instead.
    if (out.olderFilesUnlisted || (!out.olderFilesLeftAside && !out.olderCopyLeftAside)) return {OlderCopyState(out)};
    QStringList places;
    const QDir folder(destination);
    if (out.olderCopyLeftAside) places << folder.filePath(BackupCopyName() + QStringLiteral("_以前/"));
    if (out.olderFilesLeftAside) places << folder.filePath(BackupCopyName() + QStringLiteral("_作成中/"));
    return {QStringLiteral("以前のバックアップのファイルを元の場所に戻せたかどうか、確かめられませんでした。"),
            QStringLiteral("以前のバックアップのファイルは ") + places.join(QStringLiteral(" と ")) +
                QStringLiteral(" に残っている可能性があります。"),
            QStringLiteral("ドライブをつなぎ直してから、もう一度エクスポートすると元に戻します。")};
}

}  // namespace

void TellBackupWriteNotDone(const BackupWriteOutcome& out, const QString& task, const QString& destination)
{
    // Only a failed copy to a drive that is unreachable, or whose destination folder has vanished,
    // takes the lost-drive wording.
    if (!driveLost(out, destination)) return TellCopyNotDone(out, task, OlderCopyState(out));
    AskLines(QStringList{task + QStringLiteral("中にエラーが発生しました。"),
                         QStringLiteral("エクスポート先のドライブにアクセスできなくなりました。取り外されたか、接続が切れた可能性があります。"),
                         out.path, out.cause, task + QStringLiteral("は完了していません。")} +
                 olderFilesOnALostDrive(out, destination),
             Msg::OKOnly | Msg::Critical);
}

bool MendCutShortExport(const QString& destination)
{
    const BackupWriteOutcome left = ClearBackupLeftovers(destination);
    // Returns true when ClearBackupLeftovers reports done. Otherwise the outcome is told under the
    // clean-up's task name and false is returned.
    if (left.done()) return true;
    TellBackupWriteNotDone(left, QStringLiteral("前回のエクスポートの後片付け"), destination);
    return false;
}

void ShowDriveLabel(QLabel* label, const QString& text)
{
    label->setText(text);
    label->show();
}
