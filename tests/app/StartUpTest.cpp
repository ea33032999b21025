/*
 * Checks the program's start: the single-instance lock, developer mode chosen from the computer
 * name, the folders and data files made on a first start, today read once, and how damaged or
 * unusable files are reported. Most cases run MDIForm1_MDIForm_Load or StartApplication against
 * test doubles for message boxes, the clock, random numbers and the system name, with box answers
 * given before the call. A load that must stop returns 1; one that carries on returns no value.
 * StartUpDataTest adds a fixed clock and a photo in the photo folder, and builds whole diary files
 * in the 11-year layout of 372 slots a year. The last test checks that Qt's own dialogs come up
 * translated.
 */
#include <QAbstractButton>
#include <QColorDialog>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLockFile>
#include <QMap>
#include <QSysInfo>
#include <cerrno>
#include <gtest/gtest.h>

#include "app/AppStart.h"
#include "app/MDIForm1.h"
#include "app/StartUp.h"
#include "core/AppWindows.h"
#include "core/DayIndex.h"
#include "core/Messages.h"
#include "core/RecordFiles.h"
#include "core/SharedState.h"
#include "core/SingleInstance.h"
#include "daytexts/Anniversaries.h"
#include "diary/DayPhotos.h"
#include "diary/Form1.h"
#include "platform/QtSetup.h"
#include "tests/support/TestDoubles.h"

class StartUpTest : public DiaryTest {
protected:
    // The frame's load as the program runs it; the box that ends it is answered.
    std::optional<int> startExpectingOneBox()
    {
        boxes->answer(Msg::OK);
        const auto exitCode = MDIForm1_MDIForm_Load();
        // Exactly one box, the failure or damage notice, and nothing else.
        EXPECT_EQ(boxes->shown().size(), 1u);
        return exitCode;
    }
    // The last box's text, or empty when none was shown, so a failed count still leaves the later
    // checks readable.
    QString onlyBoxText() const { return boxes->shown().empty() ? QString() : boxes->shown().back().text; }
};

// Lock attempts that fail with the system's reason, as on a full disk.
class FailingInstanceLock : public InstanceLockService {
public:
    explicit FailingInstanceLock(int error) : error_(error) {}
    // Every attempt fails with the given errno, so the start must report a write failure rather
    // than another instance.
    InstanceLockAttempt tryLock(const QString&) override { return {InstanceLockAttempt::Failed, error_}; }
    void release() override {}

private:
    int error_;
};

TEST_F(StartUpTest, SecondInstanceIsToldAndEnds)
{
    // Takes the lock file beside the program with no wait, so the check below finds it already
    // held.
    QLockFile other(path(QStringLiteral("towatsuzuri.lock")));
    ASSERT_TRUE(other.tryLock(0));
    // The same process holding the lock through another object stands for a
    // second running instance.
    boxes->answer(Msg::OK);
    // The second instance gets one OK box and the start ends by throwing, before any data file is
    // written.
    EXPECT_THROW(CheckSingleInstanceAndLayout(), SecondInstance);
    ASSERT_EQ(boxes->shown().size(), 1u);
    EXPECT_EQ(boxes->shown()[0].text, QStringLiteral("このアプリケーションは　すでに起動されています。"));
    EXPECT_EQ(boxes->shown()[0].style, Msg::OKOnly);
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("DataCabinet/ユーザー設定.dat"))));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("DataCabinet/日記.dat"))));
}

TEST_F(StartUpTest, LockOfACrashedRunIsTakenOver)
{
    QFile lock(path(QStringLiteral("towatsuzuri.lock")));
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    // A process id that is not running, on this machine.
    lock.write(QByteArray("2147480000\n") + QCoreApplication::applicationName().toUtf8() + "\n" +
               QSysInfo::machineHostName().toUtf8() + "\n");
    lock.close();
    EXPECT_EQ(AcquireSingleInstanceLock(programFolder()).outcome, InstanceLockAttempt::Taken);
    // A reload in the same process keeps its own lock.
    EXPECT_EQ(AcquireSingleInstanceLock(programFolder()).outcome, InstanceLockAttempt::Taken);
}

TEST_F(StartUpTest, DeveloperModeFollowsTheComputerName)
{
    struct Case { QString computer; QString configured; bool on; };
    // The built-in name matches only with its exact case; any other machine counts only when its
    // name is in the developer settings file.
    const Case cases[] = {
        {QStringLiteral("MIRUN-DESKA"), {}, true},
        {QStringLiteral("mirun-deska"), {}, false},
        {QStringLiteral("TEST-PC"), {}, false},
        {QStringLiteral("MY-PC"), QStringLiteral("MY-PC"), true},
    };
    for (const Case& c : cases) {
        QDir().mkpath(path(QStringLiteral("DataCabinet")));
        QFile::remove(path(QStringLiteral("DataCabinet/開発者設定.ini")));
        if (!c.configured.isEmpty())
            WriteFileBytes(path(QStringLiteral("DataCabinet/開発者設定.ini")),
                           "[General]\nDeveloperMachineName=" + c.configured.toUtf8() + "\n");
        // Windows are rebuilt each case, so the layout is set afresh for each name.
        DestroyAllWindows();
        gDeveloperMode = false;
        system->name = c.computer;
        CheckSingleInstanceAndLayout();
        EXPECT_EQ(gDeveloperMode, c.on) << c.computer.toStdString();
        EXPECT_EQ(form1().Label11->isVisibleTo(&form1()), c.on);
        EXPECT_EQ(form1().Command6->isVisibleTo(&form1()), c.on);
        // Developer mode moves the frame to (33000, 2500) twips, which is 2200 and lround(166.67)
        // = 167 px. Otherwise the frame sits at (90, 75) twips, 6 and 5 px.
        EXPECT_EQ(mdiForm1().leftTwips(), c.on ? 33000 : 90);
        EXPECT_EQ(mdiForm1().topTwips(), c.on ? 2500 : 75);
        EXPECT_EQ(gComputerName, c.computer);
    }
}

TEST_F(StartUpTest, FirstStartCreatesTheDataFoldersAndNeverCrashes)
{
    // Whatever later steps meet, the sequence ends in an orderly way.
    try {
        StartApplication();
    } catch (const StartupFailure&) {
    }
    EXPECT_TRUE(QDir(path(QStringLiteral("DataCabinet"))).exists());
    EXPECT_TRUE(QDir(path(QStringLiteral("Database"))).exists());
    // The program folder's Photo/ folder, with a trailing slash.
    EXPECT_EQ(gPhotoFolder, programFolder() + QStringLiteral("Photo/"));
    EXPECT_EQ(mdiForm1().windowTitle(), QStringLiteral("トワツヅリ"));
}

TEST_F(StartUpTest, FirstStartWritesTheSettingsAndTheDiaryRecords)
{
    clock->set(QDateTime(QDate(2026, 12, 16), QTime(9, 0)));
    StartApplication();
    // 17 settings records of 40 bytes each, 680 bytes.
    EXPECT_EQ(QFileInfo(path(QStringLiteral("DataCabinet/ユーザー設定.dat"))).size(), 17 * 40);
    // One record per calendar slot of 2026..2036: 11 years of 372.
    EXPECT_EQ(QFileInfo(path(QStringLiteral("DataCabinet/日記.dat"))).size(), 57288);
    EXPECT_EQ(gPeriodStart, QStringLiteral("2026/01/01"));
    EXPECT_EQ(gPeriodEnd, QStringLiteral("2036/12/31"));
    EXPECT_EQ(gStartYear, 2026);
    EXPECT_EQ(gEndYear, 2036);
    EXPECT_EQ(gToday.DateText, QStringLiteral("2026/12/16"));
    // Today's slot in the first year of the layout: (12-1)*31 + 16 = 357.
    EXPECT_EQ(gDayIndex(2026, 12, 16, DayKindDiaryRecord), 11 * 31 + 16);
    EXPECT_EQ(gEntryChangeCount, -1);
    EXPECT_EQ(form1().Text3[2]->text(), QStringLiteral("この日の日記は登録されていません。"));
    EXPECT_EQ(form1().Label2[1]->text(), QStringLiteral("2026"));
    EXPECT_EQ(form1().Label2[2]->text(), QStringLiteral("12"));
    EXPECT_TRUE(IsWindowShown(form1()));
}

TEST_F(StartUpTest, FirstAdviceIsNeverIndexZero)
{
    // Random values at both ends of the range and in the middle; whichever advice each one picks,
    // the line shown must not be empty.
    for (double r : {0.0, 0.999999, 0.5}) {
        random->values = {r};
        StartApplication();
        EXPECT_FALSE(form1().Label17->text().isEmpty()) << r;
    }
    // At least one seed per start.
    EXPECT_GE(random->seeds, 3);
}

TEST_F(StartUpTest, TodayIsReadOnceAcrossMidnight)
{
    clock->set(QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59, 990)));
    try {
        StartApplication();
    } catch (const StartupFailure&) {
    }
    // The waits of the splash steps moved the clock past midnight.
    EXPECT_EQ(gRunToday, QDate(2024, 12, 31));
    EXPECT_EQ(form1().Label9[1]->text(), QStringLiteral("2024年"));
    EXPECT_EQ(form1().Label9[2]->text(), QStringLiteral("12月31日"));
}

TEST_F(StartUpTest, LockThatCannotBeWrittenIsToldWithItsReasonAndEndsTheStart)
{
    // ENOSPC stands for a full disk. The box must give the lock file's path and the system's
    // reason in Critical style, and no settings file may be made.
    services().instanceLock = std::make_unique<FailingInstanceLock>(ENOSPC);
    EXPECT_EQ(startExpectingOneBox(), 1);
    const QString text = onlyBoxText();
    EXPECT_FALSE(text.contains(QStringLiteral("すでに起動されています"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("ファイル： ") + path(QStringLiteral("towatsuzuri.lock"))));
    EXPECT_TRUE(text.contains(QStringLiteral("理由： ") + FileErrorReason(RoutineErrorFromErrno(ENOSPC))))
        << text.toStdString();
    EXPECT_EQ(boxes->shown().back().style, Msg::OKOnly | Msg::Critical);
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("DataCabinet/ユーザー設定.dat"))));
}

TEST_F(StartUpTest, UnwritableProgramFolderIsNoSecondInstance)
{
    // Makes the program folder read-only for the test's scope; the test is skipped where the file
    // system cannot do that.
    ReadOnlyFolder readOnly(programFolder());
    if (!readOnly.active()) GTEST_SKIP() << "this file system cannot make a folder read-only";
    EXPECT_EQ(startExpectingOneBox(), 1);
    const QString text = onlyBoxText();
    EXPECT_FALSE(text.contains(QStringLiteral("すでに起動されています"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("二重起動を防ぐためのファイルを作成できませんでした。")));
    // Not being let in is the reason, as the system words it.
    const QString reasons[] = {FileErrorReason(RoutineErrorFromErrno(EACCES)), FileErrorReason(RoutineErrorFromErrno(EPERM))};
    EXPECT_TRUE(text.contains(QStringLiteral("理由： ") + reasons[0]) || text.contains(QStringLiteral("理由： ") + reasons[1]))
        << text.toStdString();
    EXPECT_EQ(QDir(programFolder()).entryList(QDir::Files | QDir::Hidden), QStringList()) << "no probe is left";
}

TEST_F(StartUpTest, DataFileThatIsAFolderIsNamedAndEndsTheStartInOrder)
{
    // Each data file in turn is replaced by a folder. The reason must be EISDIR, and the box must
    // name that file.
    for (const char* file : {"DataCabinet/日記.dat", "DataCabinet/ユーザー設定.dat"}) {
        SCOPED_TRACE(file);
        // The start before made the files that come before the failing one.
        for (const char* made : {"DataCabinet/日記.dat", "DataCabinet/ユーザー設定.dat"})
            QFile::remove(path(QString::fromUtf8(made)));
        // A folder in the file's place makes opening it fail.
        QDir().mkpath(path(QString::fromUtf8(file)));
        DestroyAllWindows();
        const size_t before = boxes->shown().size();
        boxes->answer(Msg::OK);
        EXPECT_EQ(MDIForm1_MDIForm_Load(), 1);
        ASSERT_EQ(boxes->shown().size(), before + 1);
        const QString text = boxes->shown().back().text;
        EXPECT_TRUE(text.startsWith(QStringLiteral("トワツヅリを起動できませんでした。")));
        EXPECT_TRUE(text.contains(QStringLiteral("ファイル： ") + path(QString::fromUtf8(file)))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("理由： ") + FileErrorReason(RoutineErrorFromErrno(EISDIR))))
            << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("トワツヅリを終了します。")));
        // Removed so the next case starts without it.
        QDir().rmdir(path(QString::fromUtf8(file)));
    }
}

TEST_F(StartUpTest, ReadOnlyDataFolderOnAFirstStartEndsInOrder)
{
    // The box names the settings file, and no settings file is left behind.
    ReadOnlyFolder readOnly(path(QStringLiteral("DataCabinet")));
    if (!readOnly.active()) GTEST_SKIP() << "this file system cannot make a folder read-only";
    EXPECT_EQ(startExpectingOneBox(), 1);
    const QString text = onlyBoxText();
    EXPECT_TRUE(text.contains(QStringLiteral("ファイル： ") + path(QStringLiteral("DataCabinet/ユーザー設定.dat"))))
        << text.toStdString();
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("DataCabinet/ユーザー設定.dat"))));
}

TEST_F(StartUpTest, DamagedSettingsAreToldAndTheStartGoesOn)
{
    // Settings cut short after record 8: the period and the rest are defaults.
    clock->set(QDateTime(QDate(2026, 3, 2), QTime(9, 0)));
    // Eight records of 40 spaces. The start reports the damage, uses defaults from the clock's
    // year and leaves the file byte for byte as it was.
    QByteArray cut(8 * 40, ' ');
    WriteFileBytes(path(QStringLiteral("DataCabinet/ユーザー設定.dat")), cut);
    EXPECT_EQ(startExpectingOneBox(), std::nullopt);
    EXPECT_TRUE(onlyBoxText().startsWith(QStringLiteral("ユーザー設定のファイルが壊れています。")));
    EXPECT_EQ(gPeriodStart, QStringLiteral("2026/01/01"));
    EXPECT_TRUE(IsWindowShown(form1()));
    EXPECT_EQ(ReadFileBytes(path(QStringLiteral("DataCabinet/ユーザー設定.dat"))), cut);
}

// 日記.dat cut to less than one record: the start says so, keeps it, and
// today shows its photo again through the photo record's back link.
TEST_F(StartUpTest, DamagedDiaryRecordsAreToldKeptAndTodaysPhotoComesBack)
{
    clock->set(QDateTime(QDate(2026, 3, 2), QTime(9, 0)));
    // Month 3, day 2 of the layout's first year: (3-1)*31 + 2 = 64.
    const int today = 2 * 31 + 2;  // 2026/03/02 in the layout from 2026
    PhotoRecord record;
    record.FilePath[1] = QStringLiteral("PT2026\\today.gif");
    record.SelfRecNo = 1;
    record.DiaryRecNo = today;
    WriteFileBytes(path(QStringLiteral("DataCabinet/添付画像.dat")), EncodeRecord(record));
    QDir().mkpath(path(QStringLiteral("Photo/PT2026")));
    ASSERT_TRUE(QFile::copy(TestDataPath(QStringLiteral("pictures/small.gif")), path(QStringLiteral("Photo/PT2026/today.gif"))));
    // Fewer bytes than one record.
    WriteFileBytes(path(QStringLiteral("DataCabinet/日記.dat")), "\x07\xea\x01");

    EXPECT_EQ(startExpectingOneBox(), std::nullopt);
    EXPECT_TRUE(onlyBoxText().startsWith(QStringLiteral("日記.dat が傷んでいました。"))) << onlyBoxText().toStdString();
    // The damaged file is kept under a name carrying the clock's day, and a fresh file of 4092
    // records replaces it.
    EXPECT_EQ(ReadFileBytes(path(QStringLiteral("DataCabinet/日記.dat.damaged-20260302"))), QByteArray("\x07\xea\x01"));
    EXPECT_EQ(ReadFileBytes(path(QStringLiteral("DataCabinet/日記.dat"))).size(), 4092 * kDiaryRecordLength);
    // The photo record's back link (DiaryRecNo 64) restores today's photo even though the diary's
    // own link was lost.
    EXPECT_EQ(gPhotoRecNo, 1);
    EXPECT_EQ(gDayPhotoPaths[1], path(QStringLiteral("Photo/PT2026/today.gif")));
    EXPECT_TRUE(IsWindowShown(form1()));
}

namespace {

// Builds a whole diary file. Record n, with i = n-1, gets year offset i/372, month i%372/31+1 and
// day i%31+1, and its photo link from links or 0. For example, n = 64 gives i = 63, month 3, day
// 2, and n = 41 gives month 2, day 10.
QByteArray diaryLayoutFrom2026(const QMap<int, int>& links)
{
    QByteArray bytes;
    for (int n = 1; n <= 4092; ++n) {
        const int i = n - 1;
        bytes += EncodeRecord(DiaryRecord{2026 + i / 372, i % 372 / 31 + 1, i % 31 + 1, n, links.value(n, 0)});
    }
    return bytes;
}

constexpr int k20260302 = 2 * 31 + 2;  // today's place in the layout from 2026

}  // namespace

class StartUpDataTest : public StartUpTest {
protected:
    void SetUp() override
    {
        StartUpTest::SetUp();
        // A fixed clock, so the layout starts at the clock's year and today is slot 64.
        clock->set(QDateTime(QDate(2026, 3, 2), QTime(9, 0)));
        QDir().mkpath(path(QStringLiteral("Photo/PT2026")));
        ASSERT_TRUE(QFile::copy(TestDataPath(QStringLiteral("pictures/small.gif")),
                                path(QStringLiteral("Photo/PT2026/today.gif"))));
    }
    QByteArray todaysPhotoRecord() const
    {
        PhotoRecord record;
        record.FilePath[1] = QStringLiteral("PT2026\\today.gif");
        record.SelfRecNo = 1;
        record.DiaryRecNo = k20260302;
        return EncodeRecord(record);
    }
    QString data(const QString& name) const { return path(QStringLiteral("DataCabinet/") + name); }
};

// 添付画像.dat lost, as a user may find it: the start tells the photo file,
// leaves 日記.dat as it was, and once the photo file is put back from a
// backup the next start shows today's photo again.
TEST_F(StartUpDataTest, LostPhotoFileIsToldAndABackupOfItShowsTodaysPhotoAgain)
{
    // Today links photo record 1, but no photo file exists yet.
    const QByteArray diary = diaryLayoutFrom2026({{k20260302, 1}});
    WriteFileBytes(data(QStringLiteral("日記.dat")), diary);

    EXPECT_EQ(startExpectingOneBox(), std::nullopt);
    EXPECT_TRUE(onlyBoxText().startsWith(QStringLiteral("写真の登録データ（添付画像.dat）が見つかりません。")))
        << onlyBoxText().toStdString();
    EXPECT_EQ(ReadFileBytes(data(QStringLiteral("日記.dat"))), diary);
    EXPECT_EQ(gPhotoRecNo, 1);
    // The next photo record is 1 and today shows no photos.
    EXPECT_EQ(gDayPhotoCount, 0);
    EXPECT_TRUE(IsWindowShown(form1()));

    // With the photo file put back, the second start shows no box and today's photo comes back,
    // while the diary file stays untouched.
    WriteFileBytes(data(QStringLiteral("添付画像.dat")), todaysPhotoRecord());
    boxes->clearShown();
    StartApplication();
    EXPECT_TRUE(boxes->shown().empty());
    EXPECT_EQ(ReadFileBytes(data(QStringLiteral("日記.dat"))), diary);
    EXPECT_EQ(gDayPhotoPaths[1], path(QStringLiteral("Photo/PT2026/today.gif")));
}

// Another day linking today's photo record: told at start, and that day no
// longer shows today's photo as its own.
TEST_F(StartUpDataTest, DaySharingTodaysPhotoRecordIsToldAndLosesTheLink)
{
    constexpr int k20260210 = 31 + 10;
    // Slots 41 and 64 both link photo record 1, whose back link names 64. So 41 loses its link,
    // and the repaired file equals the one with 64 alone.
    const QByteArray shared = diaryLayoutFrom2026({{k20260210, 1}, {k20260302, 1}});
    WriteFileBytes(data(QStringLiteral("日記.dat")), shared);
    WriteFileBytes(data(QStringLiteral("添付画像.dat")), todaysPhotoRecord());

    EXPECT_EQ(startExpectingOneBox(), std::nullopt);
    EXPECT_TRUE(onlyBoxText().startsWith(QStringLiteral("日記.dat が傷んでいました。"))) << onlyBoxText().toStdString();
    EXPECT_TRUE(onlyBoxText().contains(QStringLiteral("記録 41（2026/02/10）が、記録 64（2026/03/02）と同じ写真の記録 1 を指しています")))
        << onlyBoxText().toStdString();
    EXPECT_EQ(ReadFileBytes(data(QStringLiteral("日記.dat.damaged-20260302"))), shared);
    EXPECT_EQ(ReadFileBytes(data(QStringLiteral("日記.dat"))), diaryLayoutFrom2026({{k20260302, 1}}));
    EXPECT_EQ(gDayIndex(2026, 2, 10, DayKindPhotoRecord), 0);
    EXPECT_EQ(gDayPhotoPaths[1], path(QStringLiteral("Photo/PT2026/today.gif")));
}

// A memo file and an anniversary file cut in their last records: each told
// with a kept copy, neither rewritten, and the whole records still shown.
TEST_F(StartUpDataTest, DamagedMemoAndAnniversaryFilesAreToldAndTheirWholeRecordsShown)
{
    // The second memo is cut to its first 40 bytes, and three stray bytes follow one whole
    // anniversary record.
    const QByteArray memos = EncodeRecord(MemoRecord{2026, 3, 2, QStringLiteral("牛乳を買う")}) +
                             EncodeRecord(MemoRecord{2026, 3, 3, QStringLiteral("郵便局へ行く")}).left(40);
    const QByteArray anniversaries =
        EncodeRecord(AnniversaryRecord{QStringLiteral("花子"), QStringLiteral("誕生日"), QString(), 2026, 3, 2}) +
        QByteArray("\x01\x02\x03", 3);
    WriteFileBytes(data(QStringLiteral("付箋メモ.dat")), memos);
    WriteFileBytes(data(QStringLiteral("記念日データ.dat")), anniversaries);
    // One OK for each damage box, the memo box first.
    boxes->answer(Msg::OK);
    boxes->answer(Msg::OK);
    EXPECT_EQ(MDIForm1_MDIForm_Load(), std::nullopt);

    ASSERT_EQ(boxes->shown().size(), 2u);
    EXPECT_TRUE(boxes->shown()[0].text.startsWith(QStringLiteral("付箋メモのデータ（付箋メモ.dat）が傷んでいます。")));
    EXPECT_TRUE(boxes->shown()[1].text.startsWith(QStringLiteral("家族の記念日のデータ（記念日データ.dat）が傷んでいます。")));
    // Both files are left unchanged and each gets a kept copy, while their whole records still
    // reach the day lookups.
    EXPECT_EQ(ReadFileBytes(data(QStringLiteral("付箋メモ.dat"))), memos);
    EXPECT_EQ(ReadFileBytes(data(QStringLiteral("付箋メモ.dat.damaged-20260302"))), memos);
    EXPECT_EQ(ReadFileBytes(data(QStringLiteral("記念日データ.dat"))), anniversaries);
    EXPECT_EQ(ReadFileBytes(data(QStringLiteral("記念日データ.dat.damaged-20260302"))), anniversaries);
    EXPECT_EQ(gDayIndex(2026, 3, 2, DayKindMemoRecord), 1);
    EXPECT_EQ(gAnniversaryText(2026, 3, 2), QStringLiteral("花子 誕生日 "));
    EXPECT_TRUE(IsWindowShown(form1()));
}

// Qt's own dialogs, as the colour and folder choices open them.
TEST(QtTranslationsTest, QtsDialogsSpeakJapanese)
{
    // Needs the translations installed; non-native dialogs are built so their buttons and labels
    // can be read.
    ASSERT_TRUE(InstallQtTranslations());
    auto texts = [](QDialog& dialog) {
        QStringList all;
        for (const QAbstractButton* b : dialog.findChildren<QAbstractButton*>()) all << b->text();
        for (const QLabel* l : dialog.findChildren<QLabel*>()) all << l->text();
        return all.join(u'\n');
    };
    QColorDialog colours;
    colours.setOption(QColorDialog::DontUseNativeDialog);
    const QString colourTexts = texts(colours);
    EXPECT_TRUE(colourTexts.contains(QStringLiteral("キャンセル"))) << colourTexts.toStdString();
    EXPECT_TRUE(colourTexts.contains(QStringLiteral("基本カラー"))) << colourTexts.toStdString();
    EXPECT_FALSE(colourTexts.contains(QStringLiteral("Cancel"))) << colourTexts.toStdString();

    QFileDialog files;
    files.setOption(QFileDialog::DontUseNativeDialog);
    const QString fileTexts = texts(files);
    EXPECT_FALSE(fileTexts.contains(QStringLiteral("Look in"))) << fileTexts.toStdString();
    EXPECT_FALSE(fileTexts.contains(QStringLiteral("File name"))) << fileTexts.toStdString();
    // The kinds of the listed entries.
    EXPECT_EQ(QCoreApplication::translate("QAbstractFileIconProvider", "Folder"), QStringLiteral("フォルダー"));
    EXPECT_EQ(QCoreApplication::translate("QAbstractFileIconProvider", "%1 File"), QStringLiteral("%1 ファイル"));
}
