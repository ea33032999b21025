/*
 * Exercises the start-up sequence against the DiaryTest fixture's doubles: queued message-box
 * answers, a settable clock and computer name, scripted random values, and waits that advance the
 * clock. The tests cover the single-instance lock, the developer-mode switch with its window
 * placement, and the folders, files and period globals written on a first start. They also check
 * that today is read only once. A last test loads Qt's translations and searches Qt's non-native
 * dialogs for Japanese texts.
 */
#include <QAbstractButton>
#include <QColorDialog>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLockFile>
#include <QSysInfo>
#include <gtest/gtest.h>

#include "core/AppStart.h"
#include "core/AppWindows.h"
#include "core/DayIndex.h"
#include "core/MDIForm1.h"
#include "core/SharedState.h"
#include "core/SingleInstance.h"
#include "core/StartUp.h"
#include "diary/Form1.h"
#include "tests/support/TestDoubles.h"

// An empty subclass, so these tests run with DiaryTest's set-up and tear-down under their own
// suite name.
class StartUpTest : public DiaryTest {};

TEST_F(StartUpTest, SecondInstanceIsToldAndEnds)
{
    // tryLock(0) returns at once instead of waiting for the lock to be freed.
    QLockFile other(path(QStringLiteral("towatsuzuri.lock")));
    ASSERT_TRUE(other.tryLock(0));
    // The same process holding the lock through another object stands for a
    // second running instance.
    boxes->answer(Msg::OK);
    // The queued OK answers the one notice. The two missing data files show that the check throws
    // before anything is written.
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
    // QLockFile's file holds the process id, application name and host name on separate lines. A
    // lock whose process is not running on this host counts as stale and may be taken over.
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    // A process id that is not running, on this machine.
    lock.write(QByteArray("2147480000\n") + QCoreApplication::applicationName().toUtf8() + "\n" +
               QSysInfo::machineHostName().toUtf8() + "\n");
    lock.close();
    EXPECT_TRUE(AcquireSingleInstanceLock(programFolder()));
    // A reload in the same process keeps its own lock.
    EXPECT_TRUE(AcquireSingleInstanceLock(programFolder()));
}

// Developer mode needs an exact, case-sensitive name match: either the first case's name with no
// ini, or a name set in the developer ini. It shows two extra controls and moves the main window
// from 90,75 to 33000,2500 twips.
TEST_F(StartUpTest, DeveloperModeFollowsTheComputerName)
{
    struct Case { QString computer; QString configured; bool on; };
    const Case cases[] = {
        {QStringLiteral("MIRUN-DESKA"), {}, true},
        {QStringLiteral("mirun-deska"), {}, false},
        {QStringLiteral("TEST-PC"), {}, false},
        {QStringLiteral("MY-PC"), QStringLiteral("MY-PC"), true},
    };
    for (const Case& c : cases) {
        QDir().mkpath(path(QStringLiteral("DataCabinet")));
        // Removed each round so a name configured by the previous case cannot switch this one on.
        QFile::remove(path(QStringLiteral("DataCabinet/開発者設定.ini")));
        if (!c.configured.isEmpty())
            WriteFileBytes(path(QStringLiteral("DataCabinet/開発者設定.ini")),
                           "[General]\nDeveloperMachineName=" + c.configured.toUtf8() + "\n");
        // Rebuilding the windows and clearing the flag make each round's checks depend only on
        // this round's start-up.
        DestroyAllWindows();
        gDeveloperMode = false;
        system->name = c.computer;
        CheckSingleInstanceAndLayout();
        EXPECT_EQ(gDeveloperMode, c.on) << c.computer.toStdString();
        EXPECT_EQ(form1().Label11->isVisibleTo(&form1()), c.on);
        EXPECT_EQ(form1().Command6->isVisibleTo(&form1()), c.on);
        EXPECT_EQ(mdiForm1().leftTwips(), c.on ? 33000 : 90);
        EXPECT_EQ(mdiForm1().topTwips(), c.on ? 2500 : 75);
        EXPECT_EQ(gComputerName, c.computer);
    }
}

// Any StartupFailure is swallowed. The folders, the photo path with its trailing slash and the
// title must be in place even when a later step fails.
TEST_F(StartUpTest, FirstStartCreatesTheDataFoldersAndNeverCrashes)
{
    // Whatever later steps meet, the sequence ends in an orderly way.
    try {
        StartApplication();
    } catch (const StartupFailure&) {
    }
    EXPECT_TRUE(QDir(path(QStringLiteral("DataCabinet"))).exists());
    EXPECT_TRUE(QDir(path(QStringLiteral("Database"))).exists());
    EXPECT_EQ(gPhotoFolder, programFolder() + QStringLiteral("Photo/"));
    EXPECT_EQ(mdiForm1().windowTitle(), QStringLiteral("トワツヅリ"));
}

TEST_F(StartUpTest, FirstStartWritesTheSettingsAndTheDiaryRecords)
{
    clock->set(QDateTime(QDate(2026, 12, 16), QTime(9, 0)));
    StartApplication();
    // The settings file is 17 × 40 = 680 bytes. The diary file's 57288 bytes are 4092 slots (11 ×
    // 372) of 14 bytes each.
    EXPECT_EQ(QFileInfo(path(QStringLiteral("DataCabinet/ユーザー設定.dat"))).size(), 17 * 40);
    // One record per calendar slot of 2026..2036: 11 years of 372.
    EXPECT_EQ(QFileInfo(path(QStringLiteral("DataCabinet/日記.dat"))).size(), 57288);
    // The period runs from 1 January of the clock's year to 31 December ten years on, both as text
    // and as years.
    EXPECT_EQ(gPeriodStart, QStringLiteral("2026/01/01"));
    EXPECT_EQ(gPeriodEnd, QStringLiteral("2036/12/31"));
    EXPECT_EQ(gStartYear, 2026);
    EXPECT_EQ(gEndYear, 2036);
    EXPECT_EQ(gToday.DateText, QStringLiteral("2026/12/16"));
    // Slots give every month 31 days: (12 − 1) × 31 + 16 = 357 for 16 December.
    EXPECT_EQ(gDayIndex(2026, 12, 16, 2), 11 * 31 + 16);
    EXPECT_EQ(gEntryChangeCount, -1);
    EXPECT_EQ(form1().Text3[2]->text(), QStringLiteral("この日の日記は登録されていません。"));
    EXPECT_EQ(form1().Label2[1]->text(), QStringLiteral("2026"));
    EXPECT_EQ(form1().Label2[2]->text(), QStringLiteral("12"));
    EXPECT_TRUE(IsWindowShown(form1()));
}

// Random values at both ends and the middle of [0, 1) must each give a non-empty first advice.
// Each start also seeds the random double, so three starts seed it at least three times.
TEST_F(StartUpTest, FirstAdviceIsNeverIndexZero)
{
    for (double r : {0.0, 0.999999, 0.5}) {
        random->values = {r};
        StartApplication();
        EXPECT_FALSE(form1().Label17->text().isEmpty()) << r;
    }
    EXPECT_GE(random->seeds, 3);
}

TEST_F(StartUpTest, TodayIsReadOnceAcrossMidnight)
{
    // Ten milliseconds before the new year; the date taken at start-up must still be 31 December.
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

// Qt's own dialogs, as the colour and folder choices open them.
TEST(QtTranslationsTest, QtsDialogsSpeakJapanese)
{
    // Every later check depends on the translations, so the test stops here if they cannot be
    // installed.
    ASSERT_TRUE(InstallQtTranslations());
    auto texts = [](QDialog& dialog) {
        QStringList all;
        for (const QAbstractButton* b : dialog.findChildren<QAbstractButton*>()) all << b->text();
        for (const QLabel* l : dialog.findChildren<QLabel*>()) all << l->text();
        return all.join(u'\n');
    };
    QColorDialog colours;
    // Non-native, so the dialog is built from Qt widgets whose buttons and labels findChildren can
    // reach.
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
