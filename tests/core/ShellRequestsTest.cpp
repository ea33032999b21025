/*
 * Tests record, through a recording double, what the settings code asks of the shell above it, and
 * in which order. Saving first asks the shell to save the open diary entry and stops if that
 * fails; a changed period start adds a rebuild request before the settings-saved request. Loading
 * the settings hands up the stored birthday, and the back button hands the screen back. Calling
 * the shell with none installed ends the process with a message.
 */
#include <QDir>
#include <gtest/gtest.h>

#include "core/AppWindows.h"
#include "core/Form70.h"
#include "core/Messages.h"
#include "core/SettingsTable.h"
#include "core/SettingsWindow.h"
#include "core/SharedState.h"
#include "core/ShellRequests.h"
#include "platform/FlexGrid.h"
#include "tests/support/ShellRequestsDouble.h"
#include "tests/support/TestDoubles.h"

namespace {

// The settings window and its save with the shell's part recorded: what
// they leave to the layers above them, and in which order.
class SettingsShellRequestsTest : public DiaryTest {
protected:
    void SetUp() override
    {
        DiaryTest::SetUp();
        QDir().mkpath(path(QStringLiteral("DataCabinet")));
        gRunToday = QDate(2024, 5, 15);
        // Loading also sends requests up to the shell, so the log is cleared after it and each
        // test sees only its own requests.
        LoadSettingsGrid();  // the first run: 2024/01/01 .. 2034/12/31
        gPeriodStart = gSettingValues[9];
        gSettingsChangeCount = 0;
        shellPart.requests.clear();
    }
    FlexGrid& grid() { return *form70().VSFlexGrid1; }
    QByteArray settingsFile() { return ReadFileBytes(path(QStringLiteral("DataCabinet/ユーザー設定.dat"))); }
    RecordingShellRequests shellPart;
};

TEST_F(SettingsShellRequestsTest, SaveWritesTheOpenEntryFirstAndLeavesTheReloadToTheShell)
{
    struct Case {
        bool entrySaved;
        const char* periodStart;
        bool written;
        QStringList requests;
    };
    const Case cases[] = {
        // The open entry cannot be kept: nothing is written, nothing reloaded.
        {false, "2024/01/01", false, {QStringLiteral("saveOpenEntry")}},
        {true, "2024/01/01", true, {QStringLiteral("saveOpenEntry"), QStringLiteral("settingsSaved")}},
        // A new period lays the diary file out again before the reload.
        {true, "2026/01/01", true,
         {QStringLiteral("saveOpenEntry"), QStringLiteral("diaryFileRebuilt"), QStringLiteral("settingsSaved")}},
    };
    // Row 2 gets a new number in every case, so a save that writes always changes the file's
    // bytes.
    int changed = 20;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.periodStart + std::string(c.entrySaved ? " saved" : " not saved"));
        shellPart.requests.clear();
        shellPart.entrySaved = c.entrySaved;
        grid().setText(9, kColStored, QString::fromLatin1(c.periodStart));
        grid().setText(2, kColStored, QString::number(++changed));
        const QByteArray before = settingsFile();
        boxes->answer(Msg::Yes);
        // The request list shows the order: the open entry is saved before anything is written.
        EXPECT_EQ(ユーザー設定保存(), c.written);
        EXPECT_EQ(shellPart.requests, c.requests);
        EXPECT_EQ(settingsFile() != before, c.written);
        // Later cases compare their period start with this value, so it is set back to the
        // original start after each save.
        gPeriodStart = QStringLiteral("2024/01/01");
    }
}

TEST_F(SettingsShellRequestsTest, TheStoredBirthdayIsHandedUpWhenTheSettingsAreRead)
{
    grid().setText(17, kColStored, QStringLiteral("1990/07/07"));
    boxes->answer(Msg::Yes);
    ASSERT_TRUE(ユーザー設定保存());
    shellPart.requests.clear();
    // The birthday saved above is read back, and the only request the load makes is to hand it up.
    LoadSettingsGrid();
    EXPECT_EQ(shellPart.requests, QStringList{QStringLiteral("birthdayRead 1990/07/07")});
}

TEST_F(SettingsShellRequestsTest, BackButtonHandsTheScreenBackToTheShell)
{
    ShowUserSettingsWindow();
    shellPart.requests.clear();
    form70().Command3_Click();
    EXPECT_FALSE(IsWindowShown(form70()));
    EXPECT_EQ(shellPart.requests, QStringList{QStringLiteral("settingsClosed")});
}

TEST(ShellRequestsDeathTest, ARequestBeforeAShellIsInstalledStopsWithAMessage)
{
    // The threadsafe style starts a fresh run of the test binary for the dying statement instead
    // of forking the current process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            InstallShellRequests(nullptr);
            TheShell().hidePageNotice();
        },
        "no shell is installed");
}

}  // namespace
