/*
 * Drives the backup import end to end. Each test queues folder picks and message-box answers,
 * calls ImportBackup, and then checks the boxes shown, the bytes left in the program folder, the
 * day index and which windows are visible. ImportTest's SetUp builds a diary, writes a backup copy
 * of it to destination(), and then changes entries and memos so the live data is newer than the
 * copy. ImportOverNewerDataTest writes a second backup that holds a photo and adds more changes
 * after it. Answers queued on boxes are taken in the order the boxes appear. liveDataUnchanged and
 * dataOf compare the live folder with what SetUp left.
 */
#include <QDirIterator>
#include <QTest>
#include <QTextCursor>
#include <map>
#include <cerrno>
#include <functional>
#include <gtest/gtest.h>

#include "app/StartUp.h"
#include "core/DataSwap.h"
#include "core/FolderCopy.h"
#include "core/DayIndex.h"
#include "core/FileRoutines.h"
#include "core/RecordFiles.h"
#include "core/SharedState.h"
#include "core/SingleInstance.h"
#include "diary/EntryFiles.h"
#include "diary/Form1.h"
#include "diary/MemoPanel.h"
#include "maintenance/Form3.h"
#include "platform/Cp932.h"
#include "tests/maintenance/BackupTestFixture.h"
#include "tests/support/ShellRequestsDouble.h"

namespace {

// Concatenates the encoded records in the order given, so the first record becomes record 1 of the
// file; an empty list gives an empty byte array.
QByteArray memoFile(std::initializer_list<MemoRecord> records)
{
    QByteArray bytes;
    for (const MemoRecord& r : records) bytes += EncodeRecord(r);
    return bytes;
}

// Opens the memo database, reads record n into a default-built record and closes the memo slot
// again, so each call sees the file as it is on disk at that moment; numbering starts at 1, as the
// test that reads records 1 and 2 shows.
MemoRecord memoAt(int n)
{
    OpenMemoDb();
    MemoRecord r;
    ReadRecord(n, r);
    CloseSlot(MemoSlot);
    return r;
}

}  // namespace

// A started diary in a program folder that is not named トワツヅリ, with a
// backup made on 10 May and the diary used on after it.
class ImportTest : public BackupTest {
protected:
    void SetUp() override
    {
        BackupTest::SetUp();
        // Clears the windows and the instance lock left by the base SetUp before the program
        // folder is moved and the application is started anew.
        DestroyAllWindows();
        ReleaseSingleInstanceLock();
        // Taken before SetProgramFolder, so this still names the CSV in the old program folder;
        // after the move the same relative path names the copy target in the new one.
        const QString installed = path(QStringLiteral("DataCabinet/日本の記念日.csv"));
        // The new program folder sits beside the drive folder under a name other than the backup's
        // folder name, which lets the first test check that nothing lands beside it.
        SetProgramFolder(QFileInfo(drive).absolutePath() + QStringLiteral("/日記帳"));
        QDir().mkpath(path(QStringLiteral("DataCabinet")));
        QFile::copy(installed, path(QStringLiteral("DataCabinet/日本の記念日.csv")));
        // The clock is fixed on 10 May so the backup and its record are made on that day.
        clock->set(QDateTime(QDate(2024, 5, 10), QTime(20, 0)));
        StartApplication();
        WriteFileBytes(entry(2024, 5, 10), "{\\rtf1\\ansi backup day}");
        // Two memos, 2 May then 1 May in record order; the live file later holds only one 1 May
        // memo, which is why the import reports two memo days as different.
        WriteFileBytes(RecordFilePath(QStringLiteral("付箋メモ.dat")),
                       memoFile({{2024, 5, 2, QStringLiteral("backup 2")}, {2024, 5, 1, QStringLiteral("backup 1")}}));
        QDir().mkpath(destination());
        const FolderCopyOutcome made = WriteBackupFolder(destination());
        // On failure the assertion prints the failing path and its cause.
        ASSERT_TRUE(made.done()) << made.path.toStdString() << ": " << made.cause.toStdString();
        CloseAllSlots();
        ASSERT_TRUE(WriteBackupRecord(destination()));

        // After the backup the 10 May entry is changed, a 14 May entry is added and the memo file
        // is cut to one record.
        WriteFileBytes(entry(2024, 5, 10), "{\\rtf1\\ansi changed later}");
        WriteFileBytes(entry(2024, 5, 14), "{\\rtf1\\ansi newer day}");
        WriteFileBytes(RecordFilePath(QStringLiteral("付箋メモ.dat")), memoFile({{2024, 5, 1, QStringLiteral("live 1")}}));
        // Restarting on 15 May makes the running diary load this newer state, so its memo index
        // for 1 May is record 1.
        clock->set(QDateTime(QDate(2024, 5, 15), QTime(9, 0)));
        StartApplication();
        // Form3 is shown because the import runs from it and the tests check its Label5.
        ShowWindowMaximised(form3());
    }
    // Path of the .rtf entry file for a given day, as DayEntryFilePath builds it.
    QString entry(int y, int m, int d) const { return DayEntryFilePath(y, m, d, QStringLiteral(".rtf")); }
    // Picks the folder and answers the three questions with Yes; by
    // default Yes to the question about newer data too, then the report.
    void importFrom(const QString& folder, std::initializer_list<int> afterQuestions = {Msg::Yes, Msg::OK})
    {
        dialogs->folders = {folder};
        // The three Yes answers go to the space question, the long-time warning and the from/to
        // confirmation, in the order the first test checks them.
        for (int i = 0; i < 3; ++i) boxes->answer(Msg::Yes);
        // The default {Yes, OK} answers the loss question and the closing report. Callers pass
        // {No} to stop at the loss question, or {OK, OK} when a save-failure box comes first.
        for (int answer : afterQuestions) boxes->answer(answer);
        ImportBackup();
    }
    // True only when the 10 May entry and the memo file still hold exactly what SetUp wrote after
    // the backup and no swap folder remains in the program folder.
    bool liveDataUnchanged() const
    {
        return ReadFileBytes(entry(2024, 5, 10)) == QByteArray("{\\rtf1\\ansi changed later}") &&
               ReadFileBytes(RecordFilePath(QStringLiteral("付箋メモ.dat"))) ==
                   memoFile({{2024, 5, 1, QStringLiteral("live 1")}}) &&
               !QFileInfo::exists(path(DataSwapFolderName()));
    }
};

TEST_F(ImportTest, BackupComesIntoTheProgramFolderItselfAndTheDiaryReloads)
{
    importFrom(copy());

    // The title names the last export target read from the backup record: destination() with the
    // backup folder name appended.
    EXPECT_EQ(dialogs->folderTitles,
              QStringList{QStringLiteral("「トワツヅリバックアップ/トワツヅリ/」　を選択してください。  前回のエクスポート先は ") +
                          destination() + QStringLiteral("トワツヅリ/ です。")});
    // Five boxes are expected: three questions, the loss question and the report.
    ASSERT_EQ(boxes->shown().size(), 5u);
    // The transferred size rounds to 0.00GB for these few small files. 120.50GB is the default
    // free space, which the space case restores as FreeGb(120.5).
    EXPECT_EQ(boxes->shown()[0].text,
              Lines({QStringLiteral("転送するデータは　約　0.00GB です。"), QStringLiteral("選択されたデバイスの空容量は　120.50GB です。"),
                     QStringLiteral("このデバイスにインポート可能です。"),
                     QStringLiteral("データが上書された場合は容量の増加はありません。"), QStringLiteral("実行しますか？")}));
    EXPECT_EQ(boxes->shown()[0].style, Msg::YesNo | Msg::Information);
    EXPECT_EQ(boxes->shown()[1].text,
              Lines({QStringLiteral("インポートする容量が大きい場合や"), QStringLiteral("ファイル数が多い場合、インポート時間も"),
                     QStringLiteral("長くなります。　途中で中断しないでください。"), QStringLiteral("本当に実行しますか？")}));
    EXPECT_EQ(boxes->shown()[2].text,
              Lines({copy() + QStringLiteral(" から"), programFolder() + QStringLiteral(" へ"),
                     QStringLiteral("バックアップファイルのインポートを開始します。"),
                     QStringLiteral("関連するフォルダーやファイルは全て閉じてください。"), QStringLiteral("実行しますか？")}));
    EXPECT_EQ(boxes->shown()[2].style, Msg::YesNo | Msg::Question);
    // What the import turns back: the entry of 5/10 written after the backup,
    // the memos of 5/1 and 5/2 (the backup's two, the program folder's one).
    EXPECT_EQ(boxes->shown()[3].text,
              Lines({QStringLiteral("インポートすると、バックアップの後に変えた次のデータが"),
                     QStringLiteral("バックアップの時点の内容に戻ります。"),
                     QStringLiteral("バックアップより新しい日記： 1日分（2024/05/10）"),
                     QStringLiteral("内容の違う付箋メモ： 2日分（2024/05/01、2024/05/02）"),
                     QStringLiteral("それでもインポートしますか？")}));
    EXPECT_EQ(boxes->shown()[3].style, Msg::YesNo | Msg::Exclamation | Msg::DefaultButton2);
    EXPECT_EQ(boxes->shown()[4].text,
              Lines({QStringLiteral("選択された　") + copy() + QStringLiteral("から"),
                     QStringLiteral("インポートデータ　0.00GB の転送を実行しました。"),
                     QStringLiteral("上書きされた場合、転送による容量増加はありません。")}));
    EXPECT_EQ(boxes->shown()[4].style, Msg::OKOnly | Msg::Question);
    // Both measurements on the program folder's volume.
    EXPECT_EQ(system->spacePaths, (QStringList{programFolder(), programFolder()}));

    // The 10 May entry is back to the backup's text, while the 14 May entry, which the backup
    // lacks, survives: the import overwrites files but does not remove ones missing from the
    // backup.
    EXPECT_EQ(ReadFileBytes(entry(2024, 5, 10)), QByteArray("{\\rtf1\\ansi backup day}"));
    EXPECT_EQ(ReadFileBytes(entry(2024, 5, 14)), QByteArray("{\\rtf1\\ansi newer day}"));
    // Nothing landed beside the program folder, not even in a folder of the backup's name.
    const QDir parent(QFileInfo(QDir::cleanPath(programFolder())).absolutePath());
    // The checked names include the backup's own subfolder path, so a copy into a folder named
    // like the backup next to the program folder would also fail here.
    for (const char* name : {"DataCabinet", "Database", "Photo", "トワツヅリ/Database"})
        EXPECT_FALSE(QFileInfo::exists(parent.filePath(QString::fromUtf8(name)))) << name;
    // Reloaded: the index knows both days and the diary page is in front.
    EXPECT_NE(gDayIndex(2024, 5, 10, DayKindEntryFile), 0);
    EXPECT_NE(gDayIndex(2024, 5, 14, DayKindEntryFile), 0);
    // The imported memo file holds 2 May as record 1 and 1 May as record 2, in the order memoFile
    // gave them, so an index of 2 proves the memo index was rebuilt from it.
    EXPECT_EQ(gDayIndex(2024, 5, 1, DayKindMemoRecord), 2);
    EXPECT_TRUE(IsWindowShown(form1()));
    // Label5 ends hidden after a completed import.
    EXPECT_FALSE(form3().Label5->isVisibleTo(&form3()));
}

TEST_F(ImportTest, MemoStoredAfterTheImportLandsInItsDaysRecordOfTheImportedFile)
{
    importFrom(copy());
    Form1& page = form1();
    int cell = 0;
    // Scans calendar cells 1 to 42 and stops at the first one dated 2024/05/01; a result of 0
    // means the shown month has no such cell.
    for (int k = 1; k <= 42 && !cell; ++k)
        if (gCalendarCellDates[k] == QStringLiteral("2024/05/01")) cell = k;
    ASSERT_NE(cell, 0);
    OpenDayMemo(cell);
    // The memo shown is the backup's, so the page reads the imported file.
    EXPECT_EQ(page.Text5->toPlainText(), QStringLiteral("backup 1"));
    page.Text5->setPlainText(QStringLiteral("after import"));
    // Storing must overwrite record 2, the 1 May record of the imported file; record 1 keeps the 2
    // May memo untouched.
    page.Command8_Click();
    EXPECT_EQ(memoAt(1).Text, QStringLiteral("backup 2"));
    EXPECT_EQ(memoAt(2).Text, QStringLiteral("after import"));
    EXPECT_EQ(memoAt(2).Day, 1);
}

TEST_F(ImportTest, ModifiedEntryIsSavedBeforeTheCopyAndShownAfterIt)
{
    Form1& page = form1();
    QTextCursor end = page.RichTextBox1->textCursor();
    end.movePosition(QTextCursor::End);
    page.RichTextBox1->setTextCursor(end);
    // Typing at the end marks the open entry modified without saving it.
    page.RichTextBox1->insertPlainText(QStringLiteral("today, unsaved"));
    ASSERT_TRUE(EntryIsModified());
    importFrom(copy());
    // A 15 May file now exists: the open entry was saved before the copy, and since the backup has
    // no 15 May entry it was not removed.
    EXPECT_TRUE(QFileInfo::exists(entry(2024, 5, 15)));
    // After the reload the page still shows the typed text but no longer counts as modified.
    EXPECT_EQ(page.RichTextBox1->text(), QStringLiteral("today, unsaved"));
    EXPECT_FALSE(EntryIsModified());
}

TEST_F(ImportTest, EntryThatCannotBeSavedStopsTheImportBeforeAnythingIsCopied)
{
    Form1& page = form1();
    page.RichTextBox1->insertPlainText(QStringLiteral("today, unsaved"));
    ASSERT_TRUE(EntryIsModified());
    // Every file write fails with ENOSPC until reset below, so saving the open entry fails before
    // anything is copied.
    files->failWrites(ENOSPC);
    importFrom(copy(), {Msg::OK, Msg::OK});  // the save's failure, then the import's end
    files->failWrites(0);
    EXPECT_EQ(lastBox().text, Lines({QStringLiteral("開いている日記を保存できなかったので"), QStringLiteral("インポートを中止します。")}));
    EXPECT_EQ(lastBox().style, Msg::OKOnly | Msg::Exclamation);
    EXPECT_TRUE(liveDataUnchanged());
    // The 14 May entry is intact and no 15 May file was written, so neither the save nor the copy
    // touched disk.
    EXPECT_EQ(ReadFileBytes(entry(2024, 5, 14)), QByteArray("{\\rtf1\\ansi newer day}"));
    EXPECT_FALSE(QFileInfo::exists(entry(2024, 5, 15)));
    // What was typed is still there to be saved, and the diary runs on its own files.
    EXPECT_EQ(page.RichTextBox1->text(), QStringLiteral("today, unsaved"));
    EXPECT_TRUE(EntryIsModified());
    // The memo index still points at record 1, so the running diary was not reloaded onto backup
    // data.
    EXPECT_EQ(gDayIndex(2024, 5, 1, DayKindMemoRecord), 1);
}

TEST_F(ImportTest, OnlyABackupCopysOwnFolderIsTaken)
{
    // A folder below the backup's own folder is refused even though it lies inside a valid copy.
    const QString below = copy(QStringLiteral("DataCabinet/"));
    // The empty second pick is what the picker gives when cancelled.
    dialogs->folders = {below, QString()};
    // Retry reopens the picker, which is why two titles are recorded.
    boxes->answer(Msg::Retry);
    boxes->answer(Msg::OK);  // the second picker is cancelled
    ImportBackup();
    ASSERT_EQ(boxes->shown().size(), 2u);
    EXPECT_EQ(boxes->shown()[0].text,
              Lines({QStringLiteral("選択されたディレクトリに トワツヅリバックアップ/トワツヅリ/"), QStringLiteral("が含まれていません。"),
                     QStringLiteral("この場所からバックアップファイルをインポート出来ません。"),
                     QStringLiteral("再試行で再度選択　キャンセルで処理を中止します。")}));
    EXPECT_EQ(boxes->shown()[0].style, Msg::RetryCancel | Msg::Question);
    EXPECT_EQ(boxes->shown()[1].text, QStringLiteral("キャンセルが押されたので処理を中止します。"));
    EXPECT_EQ(dialogs->folderTitles.size(), 2);

    // A folder of the right name without the data is told what it lacks; Cancel.
    const QString empty = drive + QStringLiteral("/x/トワツヅリバックアップ/トワツヅリ/");
    // The folder holds Database but not DataCabinet, so the message names DataCabinet as the
    // missing folder.
    QDir().mkpath(empty + QStringLiteral("Database"));
    dialogs->folders = {empty};
    // Cancel ends the import without opening another picker.
    boxes->answer(Msg::Cancel);
    ImportBackup();
    EXPECT_EQ(lastBox().text, Lines({QStringLiteral("選択された ") + empty + QStringLiteral(" には"),
                                     QStringLiteral("日記のデータのフォルダー DataCabinet/ がありません。"),
                                     QStringLiteral("この場所からバックアップファイルをインポート出来ません。"),
                                     QStringLiteral("再試行で再度選択　キャンセルで処理を中止します。")}));
    EXPECT_EQ(lastBox().style, Msg::RetryCancel | Msg::Question);
    EXPECT_TRUE(liveDataUnchanged());
}

TEST_F(ImportTest, FolderThatIsOrHoldsOrLiesInTheProgramFolderIsRefused)
{
    const QString app = QDir::cleanPath(programFolder());
    // A backup copy kept inside the program folder.
    const QString inside = app + QStringLiteral("/old/トワツヅリバックアップ/トワツヅリ");
    QDir().mkpath(inside + QStringLiteral("/DataCabinet"));
    // The program run from a backup copy on the drive.
    const QString running = copy();
    // Two cases: a backup kept inside the program folder, and a program folder that is itself the
    // picked backup copy. Both must be refused before anything is copied.
    for (const auto& [programFolder_, picked] : {std::pair{app, inside}, std::pair{running, running}}) {
        SCOPED_TRACE(picked.toStdString());
        // Each iteration sets its own program folder, so ProgramFolder() below reads that case's
        // folder.
        SetProgramFolder(programFolder_);
        const QByteArray before = ReadFileBytes(ProgramFolder() + QStringLiteral("DataCabinet/日記.dat"));
        dialogs->folders = {picked};
        boxes->answer(Msg::OK);
        ImportBackup();
        EXPECT_EQ(lastBox().text,
                  Lines({QStringLiteral("選んだフォルダーとこのアプリのフォルダーは、一方が他方の中にあるため、インポートできません。"),
                         QStringLiteral("選んだフォルダー： ") + EnsureTrailingBackslash(picked),
                         QStringLiteral("このアプリのフォルダー： ") + ProgramFolder(),
                         QStringLiteral("このアプリのフォルダーの外にあるバックアップを選んで、もう一度インポートしてください。")}));
        EXPECT_EQ(lastBox().style, Msg::OKOnly | Msg::Exclamation);
        // The diary data file's bytes are compared before and after to show nothing was written.
        EXPECT_EQ(ReadFileBytes(ProgramFolder() + QStringLiteral("DataCabinet/日記.dat")), before);
        EXPECT_FALSE(form3().Label5->isVisibleTo(&form3()));
    }
}

TEST_F(ImportTest, NoTooLittleSpaceOrACancelledCopyLeavesTheDiaryAsItWas)
{
    // Each case drives one way the import can stop; labelStays is whether Label5 should be visible
    // afterwards.
    struct Case {
        const char* name;
        std::function<void()> run;
        bool labelStays;
    };
    const Case cases[] = {
        {"no to the first question", [this] {
             dialogs->folders = {copy()};
             boxes->answer(Msg::No);
             ImportBackup();
         }, false},
        {"no to the second question", [this] {
             dialogs->folders = {copy()};
             boxes->answer(Msg::Yes);
             boxes->answer(Msg::No);
             ImportBackup();
         }, false},
        {"no to the third question", [this] {
             dialogs->folders = {copy()};
             boxes->answer(Msg::Yes);
             boxes->answer(Msg::Yes);
             boxes->answer(Msg::No);
             ImportBackup();
         }, false},
        {"cancelled copy", [this] {
             // Cancels the progress after its first step; restoring -1 lets later cases run
             // uncancelled.
             progress->cancelAfter = 1;
             importFrom(copy());
             progress->cancelAfter = -1;
             EXPECT_EQ(lastBox().text, Lines({QStringLiteral("インポートを中止しました。"),
                                              QStringLiteral("日記のデータは元のまま変更していません。")}));
         }, false},
        {"too little space", [this] {
             QDir().mkpath(copy(QStringLiteral("Photo")));
             QFile big(copy(QStringLiteral("Photo/big.jpg")));
             // Resizing a fresh file to 20 × 1024 × 1024 = 20,971,520 bytes adds that much to the
             // transfer size, which the message rounds to 0.02GB, above the 0.01GB free.
             ASSERT_TRUE(big.open(QIODevice::WriteOnly) && big.resize(20 * 1024 * 1024));  // sparse
             big.close();
             system->space = FreeGb(0.01);
             dialogs->folders = {copy()};
             // Only OK is queued, because the space check stops the import before the questions
             // that need Yes.
             boxes->answer(Msg::OK);
             ImportBackup();
             // Restores the default free space and removes the big file so the later cases and
             // checks see the copy as SetUp made it.
             system->space = FreeGb(120.5);
             big.remove();
             EXPECT_EQ(lastBox().text,
                       Lines({QStringLiteral("転送するデータは　約　0.02GB です。"),
                              QStringLiteral("選択されたデバイスの空容量は　0.01GB です。"),
                              QStringLiteral("このデバイスでは容量が足りないので　インポート出来ません。"),
                              QStringLiteral("処理を中止します。")}));
             EXPECT_EQ(lastBox().style, Msg::OKOnly | Msg::Critical);
         }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Label5 is hidden before each case so its visibility afterwards comes from that case
        // alone.
        form3().Label5->hide();
        c.run();
        EXPECT_TRUE(liveDataUnchanged());
        EXPECT_EQ(form3().Label5->isVisibleTo(&form3()), c.labelStays);
        // The running diary still uses the files it had.
        EXPECT_EQ(gDayIndex(2024, 5, 1, DayKindMemoRecord), 1);
    }
}

TEST_F(ImportTest, SwapAndUndoThatBothFailPromiseWhatTheNextStartDoes)
{
    // Records shell requests for the whole test; one quitProgram request is expected per
    // iteration.
    RecordingShellRequests shellPart;
    for (const bool journalTurned : {true, false}) {
        SCOPED_TRACE(journalTurned ? "journal says back" : "journal still says forward");
        // The probe is asked before each named swap step, and false makes that step fail. The new
        // Database step and every undo step fail in both iterations; the journal-back step fails
        // only when journalTurned is false.
        SetDataSwapProbe([journalTurned](const QString& step) {
            if (step == QLatin1String("new Database") || step.startsWith(QLatin1String("undo"))) return false;
            return journalTurned || step != QLatin1String("journal back");
        });
        importFrom(copy());
        // An empty probe lets later swaps run without injected failures.
        SetDataSwapProbe({});
        EXPECT_EQ(lastBox().style, Msg::OKOnly | Msg::Critical);
        // The journal's direction decides the promise: if it was turned back, the next start
        // restores the old data; if it still points forward, the next start completes the import.
        const QString promise = journalTurned ? QStringLiteral("プログラムを終了します。次の起動時に元のデータに戻します。")
                                              : QStringLiteral("プログラムを終了します。次の起動時にインポートを最後まで実行します。");
        EXPECT_TRUE(lastBox().text.endsWith(Lines({QStringLiteral("元のデータに戻すこともできませんでした。"), promise})))
            << lastBox().text.toStdString();
        // The next start keeps the promise.
        CloseAllSlots();
        boxes->answer(Msg::OK);
        // Closing the slots and calling FinishInterruptedDataSwap plays the next start; the queued
        // OK answers its report.
        FinishInterruptedDataSwap();
        EXPECT_TRUE(lastBox().text.startsWith(journalTurned ? QStringLiteral("前回中断されたデータのインポートを取り消しました。")
                                                            : QStringLiteral("前回中断されたデータのインポートを、最後まで実行しました。")));
        // The 10 May entry shows which way the swap finished: the later text if it was undone, the
        // backup's text if it was completed.
        EXPECT_EQ(ReadFileBytes(entry(2024, 5, 10)),
                  journalTurned ? QByteArray("{\\rtf1\\ansi changed later}") : QByteArray("{\\rtf1\\ansi backup day}"));
        EXPECT_EQ(ReadFileBytes(entry(2024, 5, 14)), QByteArray("{\\rtf1\\ansi newer day}"));
        EXPECT_FALSE(QFileInfo::exists(path(DataSwapFolderName())));
    }
    EXPECT_EQ(shellPart.requests.count(QStringLiteral("quitProgram")), 2);
}

TEST_F(ImportTest, DamagedRecordMeansNoLastDestination)
{
    // Three unusable records: bytes that form no record, a single quoted date-time line, and an
    // empty file.
    const QByteArray damaged[] = {QByteArray("\x81\x00\xff\xfe", 4), QByteArray("\"2024/05/15 10:00:00\"\r\n"),
                                  QByteArray()};
    for (const QByteArray& bytes : damaged) {
        WriteFileBytes(BackupRecordPath(), bytes);
        dialogs->folderTitles.clear();
        boxes->answer(Msg::OK);
        ImportBackup();
        ASSERT_EQ(dialogs->folderTitles.size(), 1);
        // With no usable destination, the title's last-export part falls back to the bare backup
        // folder name.
        EXPECT_EQ(dialogs->folderTitles[0],
                  QStringLiteral("「トワツヅリバックアップ/トワツヅリ/」　を選択してください。  前回のエクスポート先は トワツヅリ/ です。"));
    }
}

TEST_F(ImportTest, LinkedDataFoldersStayLinksAndAreFilledWhereTheyLead)
{
    // disk2 lies beside the drive folder, so the data reached through the links is outside the
    // program folder.
    const QString disk = QFileInfo(QDir::cleanPath(drive)).absolutePath() + QStringLiteral("/disk2/");
    QDir().mkpath(disk);
    // Slots are closed before Database and Photo are moved to disk2 and replaced by symbolic links
    // to the moved folders.
    CloseAllSlots();
    for (const QString& d : {QStringLiteral("Database"), QStringLiteral("Photo")}) {
        QDir().mkpath(path(d));
        ASSERT_TRUE(QDir().rename(path(d), disk + d));
        ASSERT_TRUE(QFile::link(disk + d, path(d)));
    }
    importFrom(copy());
    EXPECT_EQ(lastBox().style, Msg::OKOnly | Msg::Question);  // the report
    for (const QString& d : {QStringLiteral("Database"), QStringLiteral("Photo")}) {
        // The import keeps the links rather than replacing them with real folders.
        EXPECT_TRUE(QFileInfo(path(d)).isSymLink()) << d.toStdString();
        EXPECT_EQ(QFileInfo(path(d)).symLinkTarget(), disk + d);
    }
    // Maps a program-folder path to the same relative path under disk2.
    const auto onDisk = [&](const QString& file) { return disk + QDir(programFolder()).relativeFilePath(file); };
    EXPECT_EQ(ReadFileBytes(onDisk(entry(2024, 5, 10))), QByteArray("{\\rtf1\\ansi backup day}"));
    EXPECT_EQ(ReadFileBytes(onDisk(entry(2024, 5, 14))), QByteArray("{\\rtf1\\ansi newer day}"));
    // disk2 holds only the two linked folders afterwards, so no staging folder was left beside
    // them.
    EXPECT_EQ(QDir(disk).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              (QStringList{QStringLiteral("Database"), QStringLiteral("Photo")}));
    EXPECT_FALSE(QFileInfo::exists(path(DataSwapFolderName())));
}

TEST_F(ImportTest, CopyWhoseFilesACutShortExportMovedAsideIsMadeWholeFirst)
{
    // On a drive without hard links an export over the copy was killed just
    // after it moved the copy's first file into its staging folder.
    WriteFileBytes(copy(QStringLiteral("Database/RT2023/T20230101.rtf")), "only in the backup");
    // Without hard links the export moves the copy's files into its staging folder; throwing on
    // the first progress step stops it just after one file was moved.
    SetHardLinksAvailable(false);
    progress->onAdvance = [](int) { throw std::runtime_error("killed"); };
    EXPECT_THROW(WriteBackupFolder(destination(), true), std::runtime_error);
    progress->onAdvance = {};
    SetHardLinksAvailable(true);
    // Confirms that the file is gone from the copy before the import runs.
    ASSERT_FALSE(QFileInfo::exists(copy(QStringLiteral("Database/RT2023/T20230101.rtf"))));

    importFrom(copy());
    EXPECT_EQ(lastBox().style, Msg::OKOnly | Msg::Question);  // the report
    // The file reaches the program folder and is back in the copy, and destination holds only the
    // backup folder, so the staging folder was emptied back into the copy and removed.
    EXPECT_EQ(ReadFileBytes(path(QStringLiteral("Database/RT2023/T20230101.rtf"))), QByteArray("only in the backup"));
    EXPECT_EQ(ReadFileBytes(copy(QStringLiteral("Database/RT2023/T20230101.rtf"))), QByteArray("only in the backup"));
    EXPECT_EQ(QDir(destination()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{QStringLiteral("トワツヅリ")});
}

TEST_F(ImportTest, MovedAmountIsNeverBelowZero)
{
    // The backup's files were smaller than those they replaced.
    system->spaces = {FreeGb(10.0), FreeGb(10.13)};
    importFrom(copy());
    EXPECT_EQ(lastBox().text, Lines({QStringLiteral("選択された　") + copy() + QStringLiteral("から"),
                                     QStringLiteral("インポートデータ　0.00GB の転送を実行しました。"),
                                     QStringLiteral("上書きされた場合、転送による容量増加はありません。")}));
}

namespace {

using DataTree = std::map<QString, QByteArray>;

// Every file of the program folder's data, by its path below the folder.
DataTree dataOf(const QString& folder)
{
    // An ordered map, so two trees compare equal only when the same relative paths hold the same
    // bytes.
    DataTree t;
    const QDir dir(folder);
    for (const QString& d : DataFolderNames())
        for (QDirIterator it(dir.filePath(d), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();) {
            const QString file = it.next();
            // Keys are relative to folder, so trees taken before and after an import compare
            // directly.
            t[dir.relativeFilePath(file)] = ReadFileBytes(file);
        }
    return t;
}

}  // namespace

// A backup that holds a photo of 5/15; after it the entry of 5/10 was
// extended, a memo written on 5/3 and a second photo added on 5/15.
class ImportOverNewerDataTest : public ImportTest {
protected:
    void SetUp() override
    {
        ImportTest::SetUp();
        // older.gif is dropped on slot 1 before the backup below, so the backup records a 15 May
        // photo.
        addPhoto(1, QStringLiteral("older.gif"));
        CloseAllSlots();
        // This backup is written after ImportTest's changes, so it holds the 10 May entry's later
        // text.
        ASSERT_TRUE(WriteBackupFolder(destination()).done());
        // newer.gif, added after this backup, is the photo the import leaves without a day.
        addPhoto(2, QStringLiteral("newer.gif"));
        CloseAllSlots();
        // The extended entry and the 3 May memo make the loss question list one entry day and one
        // memo day.
        WriteFileBytes(entry(2024, 5, 10), "{\\rtf1\\ansi changed later, and extended}");
        WriteFileBytes(RecordFilePath(QStringLiteral("付箋メモ.dat")),
                       memoFile({{2024, 5, 1, QStringLiteral("live 1")}, {2024, 5, 3, QStringLiteral("written later")}}));
        ASSERT_TRUE(QFileInfo::exists(path(QStringLiteral("Photo/PT2024/newer.gif"))));
    }
    void addPhoto(int slot, const QString& name)
    {
        // The source folder lies beside the drive folder, outside the program folder; dropping the
        // file on an image slot stores it under Photo/PT2024 for the clock's day, 15 May.
        const QString source = QFileInfo(drive).absolutePath() + QStringLiteral("/ソース/") + name;
        QDir().mkpath(QFileInfo(source).absolutePath());
        ASSERT_TRUE(QFile::copy(TestDataPath(QStringLiteral("pictures/small.gif")), source));
        form1().Image1_OLEDragDrop(slot, source);
    }
    static QString lossQuestion()
    {
        // The expected loss question for this fixture lists one entry day, one memo day and one
        // photo.
        return Lines({QStringLiteral("インポートすると、バックアップの後に変えた次のデータが"),
                      QStringLiteral("バックアップの時点の内容に戻ります。"),
                      QStringLiteral("バックアップより新しい日記： 1日分（2024/05/10）"),
                      QStringLiteral("内容の違う付箋メモ： 1日分（2024/05/03）"),
                      QStringLiteral("日付から外れる画像： 1枚（2024/05/15）"),
                      QStringLiteral("外れた画像のファイルは Photo/ に残し、未登録画像の削除でも削除しません。"),
                      QStringLiteral("それでもインポートしますか？")});
    }
};

TEST_F(ImportOverNewerDataTest, ImportAsksWhatItTurnsBackAndNoChangesNothing)
{
    const DataTree before = dataOf(programFolder());
    // {No} answers only the loss question, so no report follows and four boxes are shown.
    importFrom(copy(), {Msg::No});
    ASSERT_EQ(boxes->shown().size(), 4u);
    EXPECT_EQ(lastBox().text, lossQuestion());
    // No is the button Enter presses.
    EXPECT_EQ(lastBox().style, Msg::YesNo | Msg::Exclamation | Msg::DefaultButton2);
    // The whole data tree must be byte-for-byte what it was before the import.
    EXPECT_EQ(dataOf(programFolder()), before);
    EXPECT_FALSE(QFileInfo::exists(path(DataSwapFolderName())));
    EXPECT_FALSE(form3().Label5->isVisibleTo(&form3()));
}

TEST_F(ImportOverNewerDataTest, PhotoLeftWithoutADayIsKeptAndNeverOfferedByTheCleanUp)
{
    importFrom(copy());
    ASSERT_EQ(boxes->shown().size(), 5u);
    EXPECT_EQ(boxes->shown()[3].text, lossQuestion());
    EXPECT_TRUE(lastBox().text.endsWith(
        Lines({QStringLiteral("日付から外れた画像 1枚は、Photo/ に残しています（Photo/PT2024/newer.gif）。"
                              "一覧は DataCabinet/インポート前の画像.csv にあります。")})))
        << lastBox().text.toStdString();
    // The entry returns to the text of the second backup, not to the first backup's text.
    EXPECT_EQ(ReadFileBytes(entry(2024, 5, 10)), QByteArray("{\\rtf1\\ansi changed later}"));
    // The list is CP932-encoded, with one CRLF line holding the photo's path under Photo and its
    // date.
    EXPECT_EQ(ReadFileBytes(path(QStringLiteral("DataCabinet/インポート前の画像.csv"))),
              Cp932Encode(QStringLiteral("\"PT2024\\newer.gif\",\"2024/05/15\"\r\n")));

    // The clean-up offers what no record reaches, but not the photo the
    // import left without a day, and says where that one is.
    WriteFileBytes(path(QStringLiteral("Photo/misc/x.jpg")), "unused");
    const QStringList kept = {QStringLiteral("インポートで日付から外れた画像 1件は、削除の対象にしていません。"),
                              path(QStringLiteral("Photo/PT2024/newer.gif")),
                              QStringLiteral("一覧は DataCabinet/インポート前の画像.csv にあります。")};
    boxes->clearShown();
    ShowWindowMaximised(form3());
    // Yes confirms the deletion and OK closes the result; Command20 runs the clean-up.
    boxes->answer(Msg::Yes);
    boxes->answer(Msg::OK);
    QTest::mouseClick(form3().Command20, Qt::LeftButton);
    ASSERT_EQ(boxes->shown().size(), 2u);
    EXPECT_EQ(boxes->shown()[0].text,
              Lines({QStringLiteral("日記データベースに登録されていない画像が"), QStringLiteral("1件　ありました。"),
                     QStringLiteral("システムとしては不要なデータです。"), QStringLiteral("この画像を削除するとディスクの空容量が増えます。"),
                     kept[0], kept[1], kept[2], QStringLiteral("実行しますか？")}));
    // Only the unused file is deleted; both photos under PT2024 stay.
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("Photo/misc/x.jpg"))));
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("Photo/PT2024/newer.gif"))));
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("Photo/PT2024/older.gif"))));

    // With nothing else unused, it says the store is sound, and still why
    // that photo stays.
    boxes->clearShown();
    // The second run finds nothing to delete, so a single OK closes its box.
    boxes->answer(Msg::OK);
    QTest::mouseClick(form3().Command20, Qt::LeftButton);
    ASSERT_EQ(boxes->shown().size(), 1u);
    EXPECT_EQ(lastBox().text, Lines({QStringLiteral("日記データベースに未登録の画像はありません。"), QStringLiteral("システムは正常です。"),
                                     QStringLiteral("処理を終了します。"), kept[0], kept[1], kept[2]}));
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("Photo/PT2024/newer.gif"))));
}

TEST_F(ImportOverNewerDataTest, RecordFilesTheBackupLacksAreNoLoss)
{
    // Without them in the backup the program folder's memos and photo records stay.
    for (const char* name : {"DataCabinet/付箋メモ.dat", "DataCabinet/添付画像.dat"}) ASSERT_TRUE(QFile::remove(copy(QString::fromUtf8(name))));
    importFrom(copy(), {Msg::No});
    ASSERT_EQ(boxes->shown().size(), 4u);
    EXPECT_EQ(lastBox().text, Lines({QStringLiteral("インポートすると、バックアップの後に変えた次のデータが"),
                                     QStringLiteral("バックアップの時点の内容に戻ります。"),
                                     QStringLiteral("バックアップより新しい日記： 1日分（2024/05/10）"),
                                     QStringLiteral("それでもインポートしますか？")}));
}
