// A modified entry is saved whenever the user leaves the page: tabs, the
// side menu, quitting and closing the frame.
#include <QCoreApplication>
#include <QFile>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "core/MDIForm1.h"
#include "platform/Cp932.h"
#include "core/PageTabs.h"
#include "maintenance/QuickButtons.h"
#include "tests/diary/EntryTestFixture.h"

class LeavingThePageTest : public EntryTest {
protected:
    void modify(const QString& text)
    {
        insertText(text);
        ASSERT_TRUE(EntryIsModified());
    }
    QByteArray todayText() { return ReadFileBytes(entryPath(2024, 5, 15, ".txt")); }
};

TEST_F(LeavingThePageTest, TabsSaveFirst)
{
    gQuickButton.set({1, 1}, QStringLiteral("天気予報"));
    gQuickButton.set({1, 2}, QStringLiteral("https://example.org/?a=1&b=2"));
    modify(QStringLiteral("一覧の前に"));
    SelectMenuTab(PageTabEntryList);
    EXPECT_TRUE(todayText().contains(Cp932Encode(QStringLiteral("一覧の前に"))));
    EXPECT_FALSE(EntryIsModified());

    SelectMenuTab(PageTabDiary);
    modify(QStringLiteral("天気の前に"));
    SelectMenuTab(PageTabQuickLink1);
    EXPECT_TRUE(todayText().contains(Cp932Encode(QStringLiteral("天気の前に"))));
    ASSERT_EQ(shell->opened.size(), 1u);
    EXPECT_EQ(shell->opened[0].toString(QUrl::FullyEncoded), QStringLiteral("https://example.org/?a=1&b=2"));
    EXPECT_EQ(gCurrentPage, PageTabDiary);
}

TEST_F(LeavingThePageTest, SideMenuButtonsSaveFirst)
{
    for (int button : {SideMenuDiary, SideMenuSettings}) {
        const QString text = QStringLiteral("ボタン") + QString::number(button);
        modify(text);
        mdiForm1().Picture3_Click(button);
        EXPECT_TRUE(todayText().contains(Cp932Encode(text))) << button;
    }
}

TEST_F(LeavingThePageTest, QuitSavesAndUnloadsEveryWindow)
{
    modify(QStringLiteral("終了前の一言"));
    mdiForm1().Picture3_Click(SideMenuQuit);
    EXPECT_TRUE(todayText().contains(Cp932Encode(QStringLiteral("終了前の一言"))));
    EXPECT_FALSE(MDIForm1Exists());
}

TEST_F(LeavingThePageTest, ClosingTheFrameSavesWithoutAskingAboutSettings)
{
    gSettingsChangeCount = 2;
    modify(QStringLiteral("閉じる前の一言"));
    mdiForm1().close();
    EXPECT_TRUE(todayText().contains(Cp932Encode(QStringLiteral("閉じる前の一言"))));
    EXPECT_FALSE(MDIForm1Exists());
    EXPECT_TRUE(boxes->shown().empty());
}

TEST_F(LeavingThePageTest, ClosingDuringASaveWaitsForTheSaveToFinish)
{
    modify(QStringLiteral("保存中に閉じる"));
    bool saveWasRunning = false;
    bool closedDuringSave = false;
    // The close arrives while the save's notice blinks.
    QTimer::singleShot(0, &mdiForm1(), [&] {
        saveWasRunning = EntrySaveInProgress();
        mdiForm1().close();
        closedDuringSave = !MDIForm1Exists();
    });
    ASSERT_TRUE(SaveDiaryEntry());
    EXPECT_TRUE(saveWasRunning);
    EXPECT_FALSE(closedDuringSave);
    EXPECT_TRUE(todayText().contains(Cp932Encode(QStringLiteral("保存中に閉じる"))));
    for (int i = 0; i < 50 && MDIForm1Exists(); ++i) QTest::qWait(20);
    EXPECT_FALSE(MDIForm1Exists());
}

TEST_F(LeavingThePageTest, QuitByAClickOnTheButtonEndsCleanly)
{
    modify(QStringLiteral("クリックで終了"));
    ShowWindowMaximised(mdiForm1());
    // The windows are removed while the click is still being handled.
    QTest::mouseClick(mdiForm1().Picture3[SideMenuQuit], Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(MDIForm1Exists());
    EXPECT_TRUE(todayText().contains(Cp932Encode(QStringLiteral("クリックで終了"))));
}
