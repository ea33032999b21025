// Backup export: the program folder copied to a folder the user picks.
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <cerrno>

#include "core/AppWindows.h"
#include "core/FileRoutines.h"
#include "core/Messages.h"
#include "maintenance/Backup.h"
#include "maintenance/Form3.h"
#include "maintenance/Maintenance.h"
#include "platform/Services.h"

namespace {

// The picker offers no shell folders here; a path that is no local folder
// is refused the same way.
bool isVirtualFolder(const QString& path)
{
    return !path.isEmpty() && (path.startsWith(QLatin1Char(':')) || !QDir::isAbsolutePath(path));
}

QString pickExportFolder()
{
    QString chosen;
    for (;;) {
        BrowseForFolderPath(chosen, QStringLiteral("データをエクスポートするフォルダーを") + QLatin1Char('\r') +
                                        QStringLiteral("選択してください"));
        if (!isVirtualFolder(chosen)) return chosen;
        AskLines({QStringLiteral("仮想ドライブは選択出来ません。お手数ですが"),
                  QStringLiteral("先頭が　C～Zで始まるドライブを選択してください。")},
                 Msg::OKOnly | Msg::Exclamation);
    }
}

// The stand-in for the shell's question before it copies over files.
bool mayReplaceOlderCopy(const QString& destination)
{
    const QString copy = destination + BackupCopyName() + QLatin1Char('/');
    if (!QFileInfo(copy).isDir()) return true;
    return AskLines({copy + QStringLiteral(" には"), QStringLiteral("以前のバックアップがあります。"),
                     QStringLiteral("新しいバックアップが完成した時点で置き換えます。"),
                     QStringLiteral("続けますか？")},
                    Msg::YesNo | Msg::Question) == Msg::Yes;
}

// The complete staging folder takes the place of the copy: swapped with an
// older copy in one step where the file system can, else through a third
// name that the next export puts back should it be left over.
FolderCopyOutcome putInPlace(const QString& staging, const QString& target, const QString& previous)
{
    if (!QFileInfo::exists(target)) return MoveFolder(staging, target);
    if (const auto exchanged = ExchangeFolders(staging, target)) {
        if (exchanged->done()) QDir(staging).removeRecursively();
        return *exchanged;
    }
    if (FolderCopyOutcome aside = MoveFolder(target, previous); !aside.done()) return aside;
    const FolderCopyOutcome moved = MoveFolder(staging, target);
    if (!moved.done()) {
        MoveFolder(previous, target);
        return moved;
    }
    QDir(previous).removeRecursively();
    return moved;
}

// Steps 5 to 8: the place, the measurements and the questions; `free` is
// the space measured before the copy.
bool askToExport(const QString& chosen, const QString& destination, double& free)
{
    if (FoldersOverlap(destination, ProgramFolder())) {
        RefuseOverlap(QStringLiteral("エクスポート先 ") + destination + QStringLiteral(" は"),
                      QStringLiteral("このアプリのフォルダーの中や上にはエクスポートできません。"));
        return false;
    }
    const auto measured = FreeGigabytesOf(chosen);
    if (!measured) return false;
    free = *measured;
    const auto size = FolderGigabytesOf(ProgramFolder());
    if (!size) return false;
    const QStringList facts = {chosen + QStringLiteral(" が選択されました。"),
                               QStringLiteral("転送するデータは　約　") + GigabyteText(*size) + QStringLiteral("GB です。"),
                               QStringLiteral("選択されたデバイスの空容量は　") + GigabyteText(free) + QStringLiteral("GB です。")};
    if (free - *size < 0) {
        AskLines(facts + QStringList{QStringLiteral("このデバイスでは容量が足りないので　エクスポート出来ません。"),
                                     QStringLiteral("処理を中止します。")},
                 Msg::OKOnly | Msg::Critical);
        return false;
    }
    if (AskLines(facts + QStringList{QStringLiteral("このデバイスにエクスポート可能です。"), QStringLiteral("実行しますか？")},
                 Msg::YesNo | Msg::Information) != Msg::Yes)
        return false;
    return AskLines({QStringLiteral("エクスポートする容量が大きい場合や"), QStringLiteral("ファイル数が多い場合、エクスポート時間も"),
                     QStringLiteral("長くなります。　途中で中断しないでください。"), QStringLiteral("本当に実行しますか？")},
                    Msg::YesNo | Msg::Information) == Msg::Yes;
}

// Steps 9 to 13: true when the copy is complete and reported.
bool copyOut(Form3& hub, const QString& chosen, const QString& destination, double free)
{
    if (RoutineError made; !MakeFolderTreeReporting(destination, &made)) {
        TellCopyNotDone(FolderCopyFailure(made.systemError, made.path), QStringLiteral("エクスポート"),
                        QStringLiteral("エクスポート先の以前のデータは変更していません。"));
        return false;
    }
    hub.Label4->setText(destination);
    if (!mayReplaceOlderCopy(destination)) return false;
    const FolderCopyOutcome out = WriteBackupFolder(destination);
    if (!out.done()) {
        TellCopyNotDone(out, QStringLiteral("エクスポート"), QStringLiteral("エクスポート先の以前のデータは変更していません。"));
        return false;
    }
    const double moved = free - FreeGigabytesOf(chosen).value_or(free);
    AskLines({QStringLiteral("選択された　") + destination + QStringLiteral(" へ"),
              QStringLiteral("エクスポートデータ　") + GigabyteText(moved) + QStringLiteral("GB の転送を実行しました。")},
             Msg::OKOnly | Msg::Question);
    return true;
}

}  // namespace

FolderCopyOutcome WriteBackupFolder(const QString& destination)
{
    const QDir folder(destination);
    const QString target = folder.filePath(BackupCopyName());
    const QString staging = folder.filePath(BackupCopyName() + QStringLiteral("_作成中"));
    const QString previous = folder.filePath(BackupCopyName() + QStringLiteral("_以前"));
    // An export cut short between its two renames left the older copy aside.
    if (!QFileInfo::exists(target) && QFileInfo(previous).isDir()) MoveFolder(previous, target);
    QDir(staging).removeRecursively();
    const bool replacing = QFileInfo::exists(target);
    FolderCopyOutcome out = CopyAppFolderTo(staging);
    // An older copy is given up only for one that is on the disk, not just in
    // the system's caches, so that a power cut cannot leave neither.
    if (out.done() && replacing && !FlushVolume(staging)) out = FolderCopyFailure(EIO, staging);
    if (out.done()) out = putInPlace(staging, target, previous);
    if (!out.done()) QDir(staging).removeRecursively();
    return out;
}

namespace {

void exportOnce()
{
    Form3& hub = form3();
    const QString chosen = pickExportFolder();
    if (chosen.isEmpty()) return TellCancelledPicker();
    ShowDriveLabel(hub.Label4, chosen);
    const QString destination = chosen + BackupFolderName() + QLatin1Char('/');
    double free = 0;
    const bool completed = askToExport(chosen, destination, free) && copyOut(hub, chosen, destination, free);
    hub.Label4->hide();
    if (!completed) return;
    WriteBackupRecord(destination);
    hub.Command10->setEnabled(true);
}

}  // namespace

void ExportBackup()
{
    RunBackupTask(exportOnce);
}
