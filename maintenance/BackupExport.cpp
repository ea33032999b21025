// Backup export: the program folder copied to a folder the user picks.
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <algorithm>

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

// What the measurements decided: the space before the copy, and how many
// files only the older copy has are moved rather than copied (0: none).
struct ExportPlan {
    double free = 0;
    qsizetype movedOlderFiles = 0;
};

// The stand-in for the shell's question before it copies over files; where
// files of the older copy are moved, it says so and what a cut-short export
// then leaves.
bool mayReplaceOlderCopy(const QString& destination, const ExportPlan& plan)
{
    const QString copy = destination + BackupCopyName() + QLatin1Char('/');
    if (!QFileInfo(copy).isDir()) return true;
    QStringList lines = {copy + QStringLiteral(" には"), QStringLiteral("以前のバックアップがあります。"),
                         QStringLiteral("同じ名前のファイルは　新しいバックアップが完成した時点で置き換えます。"),
                         QStringLiteral("以前のバックアップにだけあるファイルは　そのまま残ります。")};
    if (plan.movedOlderFiles > 0)
        lines << QStringLiteral("このドライブはハードリンクが使えず、以前のバックアップを残したままコピーする空き容量もないため、")
              << QStringLiteral("以前のバックアップにだけある %1 個のファイルは　コピーせずに ").arg(plan.movedOlderFiles) + destination +
                     BackupCopyName() + QStringLiteral("_作成中/ へ移します。")
              << QStringLiteral("エクスポートが途中で止まると、以前のバックアップは次のエクスポートまで ") + BackupCopyName() +
                     QStringLiteral("/（または ") + BackupCopyName() + QStringLiteral("_以前/）と ") + BackupCopyName() +
                     QStringLiteral("_作成中/ の二つのフォルダーに分かれたままになります。");
    lines << QStringLiteral("続けますか？");
    return AskLines(lines, Msg::YesNo | Msg::Question) == Msg::Yes;
}

// A drive that takes no file is refused with its reason before any question.
bool refuseUnwritable(const QString& chosen, const FolderAbilities& abilities)
{
    if (abilities.writable.done()) return false;
    AskLines({chosen + QStringLiteral(" が選択されました。"), QStringLiteral("このフォルダーには書き込めないので　エクスポート出来ません。"),
              abilities.writable.cause, QStringLiteral("処理を中止します。")},
             Msg::OKOnly | Msg::Critical);
    return true;
}

// Without hard links the files only the older copy has are copied where the
// drive has room for them, moved only where it has not.
qint64 spaceToUse(const BackupSpace& space, const FolderAbilities& abilities, const DriveSpace& drive, ExportPlan& plan)
{
    if (abilities.hardLinks || space.olderOnlyFiles == 0) return space.bytes;
    const qint64 copying = space.bytes + space.olderOnlyBytes;
    if (drive.freeBytes >= double(copying)) return copying;
    plan.movedOlderFiles = space.olderOnlyFiles;
    return space.bytes;
}

// Steps 5 to 8: the place, the measurements and the questions.
bool askToExport(const QString& chosen, const QString& destination, ExportPlan& plan)
{
    if (FoldersOverlap(destination, ProgramFolder())) {
        RefuseOverlap(QStringLiteral("エクスポート"), QStringLiteral("エクスポート先"), destination,
                      QStringLiteral("このアプリのフォルダーの外にある保存先を選んで、もう一度エクスポートしてください。"));
        return false;
    }
    const FolderAbilities abilities = ProbeFolder(QFileInfo(destination).isDir() ? destination : chosen);
    if (refuseUnwritable(chosen, abilities)) return false;
    if (!MendCutShortExport(destination)) return false;
    DriveSpace drive;
    const auto measured = FreeGigabytesOf(chosen, &drive);
    if (!measured) return false;
    plan.free = *measured;
    BackupSpace space;
    if (const FolderCopyOutcome listed = BackupSpaceNeeded(destination, drive.blockBytes, space); !listed.done()) {
        AskLines({listed.path + QStringLiteral(" のデータ量を調べられませんでした。"), listed.cause,
                  QStringLiteral("処理を中止します。")},
                 Msg::OKOnly | Msg::Critical);
        return false;
    }
    const qint64 needed = spaceToUse(space, abilities, drive, plan);
    const QString size = FormatGigabytes(double(needed), true);
    const QStringList facts = {chosen + QStringLiteral(" が選択されました。"),
                               QStringLiteral("転送するデータは　約　") + size + QStringLiteral("GB です。"),
                               QStringLiteral("選択されたデバイスの空容量は　") + GigabyteText(plan.free) + QStringLiteral("GB です。")};
    // Byte for byte: the rounded figures could let a copy through that does not fit.
    if (drive.freeBytes < double(needed)) {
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
bool copyOut(Form3& hub, const QString& chosen, const QString& destination, const ExportPlan& plan)
{
    const double free = plan.free;
    if (RoutineError made; !MakeFolderTreeReporting(destination, &made)) {
        TellCopyNotDone(FolderCopyFailure(made.systemError, made.path), QStringLiteral("エクスポート"),
                        QStringLiteral("エクスポート先の以前のデータは変更していません。"));
        return false;
    }
    hub.Label4->setText(destination);
    if (!mayReplaceOlderCopy(destination, plan)) return false;
    const BackupWriteOutcome out = WriteBackupFolder(destination, plan.movedOlderFiles > 0);
    if (!out.done()) {
        TellBackupWriteNotDone(out, QStringLiteral("エクスポート"), destination);
        return false;
    }
    // Files replaced by smaller ones give space back.
    const double moved = std::max(0.0, free - FreeGigabytesOf(chosen).value_or(free));
    AskLines({QStringLiteral("選択された　") + destination + QStringLiteral(" へ"),
              QStringLiteral("エクスポートデータ　") + GigabyteText(moved) + QStringLiteral("GB の転送を実行しました。")},
             Msg::OKOnly | Msg::Question);
    return true;
}

void exportOnce()
{
    Form3& hub = form3();
    const QString chosen = pickExportFolder();
    if (chosen.isEmpty()) return TellCancelledPicker();
    ShowDriveLabel(hub.Label4, chosen);
    const QString destination = chosen + BackupFolderName() + QLatin1Char('/');
    ExportPlan plan;
    const bool completed = askToExport(chosen, destination, plan) && copyOut(hub, chosen, destination, plan);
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
