// Backup import: a backup copy's data brought back into the program folder.
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <algorithm>

#include "core/AppWindows.h"
#include "core/DataSwap.h"
#include "core/FileRoutines.h"
#include "core/Messages.h"
#include "core/RecordFiles.h"
#include "core/ShellRequests.h"
#include "diary/EntryFiles.h"
#include "diary/EntryList.h"
#include "maintenance/Backup.h"
#include "maintenance/Form3.h"
#include "maintenance/ImportLosses.h"
#include "maintenance/Maintenance.h"
#include "platform/Services.h"

namespace {

const QString& copyMarker()
{
    static const QString marker = BackupFolderName() + QLatin1Char('/') + BackupCopyName() + QLatin1Char('/');
    return marker;
}

// Steps 1 to 4: the chosen backup copy, or empty when the user gave up.
QString pickBackupCopy()
{
    for (;;) {
        const QString last = LastBackupDestination();
        QString chosen;
        BrowseForFolderPath(chosen, QStringLiteral("「") + copyMarker() +
                                        QStringLiteral("」　を選択してください。  前回のエクスポート先は ") + last +
                                        BackupCopyName() + QStringLiteral("/ です。"));
        if (chosen.isEmpty()) {
            TellCancelledPicker();
            return {};
        }
        if (IsBackupCopyFolder(chosen)) return chosen;
        // A folder of the right name is told what it lacks.
        const QStringList whatIsWrong =
            HasBackupCopyName(chosen)
                ? QStringList{QStringLiteral("選択された ") + chosen + QStringLiteral(" には"),
                              QStringLiteral("日記のデータのフォルダー DataCabinet/ がありません。")}
                : QStringList{QStringLiteral("選択されたディレクトリに ") + copyMarker(), QStringLiteral("が含まれていません。")};
        if (AskLines(whatIsWrong + QStringList{QStringLiteral("この場所からバックアップファイルをインポート出来ません。"),
                                               QStringLiteral("再試行で再度選択　キャンセルで処理を中止します。")},
                     Msg::RetryCancel | Msg::Question) != Msg::Retry)
            return {};
    }
}

// The program folder has a folder above it (it is not the root).
bool hasParentFolder(const QString& folder)
{
    return folder.size() >= 3 && folder.lastIndexOf(QLatin1Char('/'), folder.size() - 2) >= 0;
}

enum class ImportEnd { Refused, Stopped, Imported, Quitting };

// Steps 6 to 11: the measurements and the questions.
ImportEnd askToImport(const QString& chosen, double& free)
{
    const auto size = FolderGigabytesOf(chosen);
    if (!size) return ImportEnd::Stopped;
    const auto measured = FreeGigabytesOf(ProgramFolder());
    if (!measured) return ImportEnd::Stopped;
    free = *measured;
    const QStringList facts = {QStringLiteral("転送するデータは　約　") + GigabyteText(*size) + QStringLiteral("GB です。"),
                               QStringLiteral("選択されたデバイスの空容量は　") + GigabyteText(free) + QStringLiteral("GB です。")};
    if (free - *size < 0) {
        AskLines(facts + QStringList{QStringLiteral("このデバイスでは容量が足りないので　インポート出来ません。"),
                                     QStringLiteral("処理を中止します。")},
                 Msg::OKOnly | Msg::Critical);
        return ImportEnd::Refused;
    }
    if (AskLines(facts + QStringList{QStringLiteral("このデバイスにインポート可能です。"),
                                     QStringLiteral("データが上書された場合は容量の増加はありません。"),
                                     QStringLiteral("実行しますか？")},
                 Msg::YesNo | Msg::Information) != Msg::Yes)
        return ImportEnd::Stopped;
    if (AskLines({QStringLiteral("インポートする容量が大きい場合や"), QStringLiteral("ファイル数が多い場合、インポート時間も"),
                  QStringLiteral("長くなります。　途中で中断しないでください。"), QStringLiteral("本当に実行しますか？")},
                 Msg::YesNo | Msg::Information) != Msg::Yes)
        return ImportEnd::Stopped;
    if (!hasParentFolder(ProgramFolder())) {
        gMsgAnswer = MsgBox(QStringLiteral("想定外のディレクトリ選択です。処理を中止します。"), Msg::OKOnly);
        return ImportEnd::Refused;
    }
    if (AskLines({chosen + QStringLiteral(" から"), ProgramFolder() + QStringLiteral(" へ"),
                  QStringLiteral("バックアップファイルのインポートを開始します。"),
                  QStringLiteral("関連するフォルダーやファイルは全て閉じてください。"), QStringLiteral("実行しますか？")},
                 Msg::YesNo | Msg::Question) != Msg::Yes)
        return ImportEnd::Stopped;
    return ImportEnd::Imported;
}

ImportEnd tellImportNotDone(const DataSwapOutcome& out)
{
    if (!out.restartNeeded) {
        TellCopyNotDone(out, QStringLiteral("インポート"), QStringLiteral("日記のデータは元のまま変更していません。"));
        return ImportEnd::Stopped;
    }
    // The promise is what the journal on the disk makes the next start do.
    const QString next = out.nextStart == DataSwapOutcome::RollsBack
                             ? QStringLiteral("プログラムを終了します。次の起動時に元のデータに戻します。")
                         : out.nextStart == DataSwapOutcome::CompletesImport
                             ? QStringLiteral("プログラムを終了します。次の起動時にインポートを最後まで実行します。")
                             : QStringLiteral("プログラムを終了します。次の起動時にインポートの続きを確かめます。");
    AskLines({QStringLiteral("インポート中にエラーが発生しました。"), out.path, out.cause,
              QStringLiteral("元のデータに戻すこともできませんでした。"), next},
             Msg::OKOnly | Msg::Critical);
    // Going on would work on a mixed set of data folders.
    TheShell().quitProgram();
    return ImportEnd::Quitting;
}

// Step 12 on: nothing of the old files may stay open or be saved over the
// new ones.
ImportEnd copyIn(const QString& chosen, double free)
{
    if (!SaveDiaryEntry()) {
        AskLines({QStringLiteral("開いている日記を保存できなかったので"), QStringLiteral("インポートを中止します。")},
                 Msg::OKOnly | Msg::Exclamation);
        return ImportEnd::Stopped;
    }
    // The shell asked before it replaced newer files: so does the import,
    // once what was typed is saved and counts.
    const ImportLosses losses = FindImportLosses(chosen);
    if (losses.any() && AskLines(ImportLossQuestion(losses), Msg::YesNo | Msg::Exclamation | Msg::DefaultButton2) != Msg::Yes)
        return ImportEnd::Stopped;
    CloseAllSlots();
    DataSetFiles added;
    if (const QByteArray kept = PhotosWithoutADayAfterImport(losses, chosen); !kept.isEmpty())
        added.append({QStringLiteral("DataCabinet/") + PhotosWithoutADayFileName(), kept});
    const DataSwapOutcome out = ShellCopyFolder(chosen, ProgramFolder(), added);
    if (!out.done()) return tellImportNotDone(out);
    // Files replaced by smaller ones give space back.
    const double moved = std::max(0.0, free - FreeGigabytesOf(ProgramFolder()).value_or(free));
    QStringList report = {QStringLiteral("選択された　") + chosen + QStringLiteral("から"),
                          QStringLiteral("インポートデータ　") + GigabyteText(moved) + QStringLiteral("GB の転送を実行しました。")};
    if (moved < 0.02) report << QStringLiteral("上書きされた場合、転送による容量増加はありません。");
    if (const qsizetype n = losses.photosLosingTheirDay.size())
        report << QStringLiteral("日付から外れた画像 %1枚は、Photo/ に残しています（Photo/").arg(n) +
                      LocalPathFromStored(losses.photosLosingTheirDay.front().stored) + (n > 1 ? QStringLiteral(" ほか") : QString()) +
                      QStringLiteral("）。一覧は DataCabinet/") + PhotosWithoutADayFileName() + QStringLiteral(" にあります。");
    AskLines(report, Msg::OKOnly | Msg::Question);
    return ImportEnd::Imported;
}

void importOnce()
{
    Form3& hub = form3();
    const QString chosen = pickBackupCopy();
    if (chosen.isEmpty()) return;
    if (FoldersOverlap(chosen, ProgramFolder())) {
        RefuseOverlap(QStringLiteral("インポート"), QStringLiteral("選んだフォルダー"), chosen,
                      QStringLiteral("このアプリのフォルダーの外にあるバックアップを選んで、もう一度インポートしてください。"));
        return;
    }
    // A cut-short export may have moved files of this copy aside.
    if (!MendCutShortExport(QFileInfo(QDir::cleanPath(chosen)).absolutePath())) return;
    ShowDriveLabel(hub.Label5, chosen);
    double free = 0;
    ImportEnd end = askToImport(chosen, free);
    if (end == ImportEnd::Imported) end = copyIn(chosen, free);
    // The refusals for space and place leave the label as it is.
    if (end == ImportEnd::Refused || end == ImportEnd::Quitting) return;
    hub.Label5->hide();
    if (end != ImportEnd::Imported) return;
    EmptyEntryList();
    TheShell().reloadAfter(QStringLiteral("インポートは完了しましたが、"));
}

}  // namespace

void ImportBackup()
{
    RunBackupTask(importOnce);
}
