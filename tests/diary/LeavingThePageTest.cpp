// A modified entry is saved whenever the user leaves the page: tabs, the
// side menu, quitting and closing the frame; when it cannot be, the user
// stays (or, quitting, chooses to end without it).
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QTimer>
#include <cerrno>
#include <functional>
#include <gtest/gtest.h>

#include "app/MDIForm1.h"
#include "app/PageTabs.h"
#include "core/Messages.h"
#include "core/SettingsTable.h"
#include "daytexts/Form71.h"
#include "diary/Calendar.h"
#include "diary/Form1.h"
#include "diary/Form2.h"
#include "maintenance/Form3.h"
#include "maintenance/QuickButtons.h"
#include "platform/Cp932.h"
#include "tests/diary/CalendarTestFixture.h"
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
    ShowWindowMaximised(mdiForm1());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&mdiForm1()));
    modify(QStringLiteral("一覧の前に"));
    QTest::mouseClick(page->Label1[PageTabEntryList], Qt::LeftButton);
    EXPECT_TRUE(todayText().contains(Cp932Encode(QStringLiteral("一覧の前に"))));
    EXPECT_FALSE(EntryIsModified());

    SelectMenuTab(PageTabDiary);
    ShowWindowMaximised(*page);
    modify(QStringLiteral("天気の前に"));
    // One click on the caption is one tab selection: the page opens once.
    QTest::mouseClick(page->Label1[PageTabQuickLink1], Qt::LeftButton);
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

// The disk is full: the open entry cannot be written. Whatever the user does
// to leave it, one box says so and the typed text stays in the editor.
class FailedSaveTest : public LeavingThePageTest {
protected:
    void SetUp() override
    {
        LeavingThePageTest::SetUp();
        ShowWindowMaximised(mdiForm1());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&mdiForm1()));
        QCoreApplication::processEvents();
        modify(kTyped);
        files->failWrites(ENOSPC);
    }
    // The boxes shown since `before`: exactly one, the failed save's.
    void expectOneFailureBox(size_t before, int style)
    {
        ASSERT_EQ(boxes->shown().size(), before + 1);
        const MessageBoxRequest& box = boxes->shown().back();
        EXPECT_EQ(box.style, style);
        EXPECT_TRUE(box.text.contains(QStringLiteral("日記を保存できませんでした。")));
        EXPECT_TRUE(box.text.contains(entryPath(2024, 5, 15))) << box.text.toStdString();
        EXPECT_TRUE(box.text.contains(FileErrorReason(QString(), ENOSPC))) << box.text.toStdString();
        EXPECT_TRUE(box.text.contains(SaveAgainAdvice()));
    }
    void expectTextKept()
    {
        EXPECT_TRUE(editor->text().endsWith(kTyped));
        EXPECT_TRUE(EntryIsModified());
        EXPECT_EQ(page->Label9[1]->text() + page->Label9[2]->text(), QStringLiteral("2024年05月15日"));
        EXPECT_FALSE(QFileInfo::exists(entryPath(2024, 5, 15)));
        EXPECT_FALSE(QFileInfo::exists(entryPath(2024, 5, 15, ".txt")));
    }
    // Leaving the program: No keeps everything, Yes ends without the entry.
    void quitTwice(const std::function<void()>& quit)
    {
        const int ask = Msg::YesNo | Msg::Exclamation | Msg::DefaultButton2;
        boxes->answer(Msg::No);
        quit();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_TRUE(MDIForm1Exists());
        expectOneFailureBox(0, ask);
        EXPECT_TRUE(boxes->shown().back().text.contains(QStringLiteral("保存しないで終了しますか？")));
        expectTextKept();
        EXPECT_TRUE(mdiForm1().isVisible());
        EXPECT_TRUE(IsWindowShown(form1()));

        boxes->answer(Msg::Yes);
        quit();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(MDIForm1Exists());
        expectOneFailureBox(1, ask);
        EXPECT_FALSE(QFileInfo::exists(entryPath(2024, 5, 15)));
    }
    static inline const QString kTyped = QStringLiteral("失われてはならない一文");
};

TEST_F(FailedSaveTest, QuitAsksOnceAndStaysUnlessTheUserDropsTheEntry)
{
    quitTwice([] { QTest::mouseClick(mdiForm1().Picture3[SideMenuQuit], Qt::LeftButton); });
}

TEST_F(FailedSaveTest, ClosingTheFrameAsksOnceAndStaysUnlessTheUserDropsTheEntry)
{
    quitTwice([] { mdiForm1().close(); });
}

TEST_F(FailedSaveTest, EveryOtherWayOffTheDayStaysWithOneBox)
{
    const QByteArray settings = ReadFileBytes(path(QStringLiteral("DataCabinet/ユーザー設定.dat")));
    const auto click = [](QWidget* w) { QTest::mouseClick(w, Qt::LeftButton); };
    const auto clickDay = [](const char* date, Qt::KeyboardModifiers keys) {
        const int k = CalendarCellOfDate(QString::fromLatin1(date));
        ASSERT_GT(k, 0);
        ClickCalendarCell(gCalendarCellPos[k].Row, gCalendarCellPos[k].Col, Qt::LeftButton, keys);
    };
    struct Way {
        const char* name;
        std::function<void()> leave;
        std::function<void()> stayed;
        bool asksFirst = false;  // the settings save asks before it saves
    };
    const Way ways[] = {
        {"a click on another day", [&] { clickDay("2024/05/20", {}); },
         [&] { EXPECT_EQ(gSelectedCell, CalendarCellOfDate(QStringLiteral("2024/05/15"))); }},
        {"a Shift+click for another day's memo", [&] { clickDay("2024/05/21", Qt::ShiftModifier); },
         [&] { EXPECT_TRUE(page->Picture6->isHidden()); }},
        {"the page tab of the list", [&] { click(page->Label1[PageTabEntryList]); },
         [&] {
             EXPECT_EQ(gCurrentPage, PageTabDiary);
             EXPECT_FALSE(IsWindowShown(form2()));
             EXPECT_EQ(page->Picture1[PageTabDiary]->palette().color(QPalette::Window), QColor(169, 28, 8));
             EXPECT_EQ(page->Picture1[PageTabEntryList]->palette().color(QPalette::Window), QColor(208, 208, 208));
         }},
        {"the page tab of numerology", [&] { click(page->Label1[PageTabNumerology]); },
         [&] { EXPECT_FALSE(IsWindowShown(form71())); }},
        {"a web-page tab", [&] { click(page->Label1[PageTabQuickLink1]); },
         [&] { EXPECT_TRUE(shell->opened.empty()); }},
        {"the side menu's settings", [&] { click(mdiForm1().Picture3[SideMenuSettings]); },
         [&] { EXPECT_FALSE(IsWindowShown(form3())); }},
        {"the side menu's diary", [&] { click(mdiForm1().Picture3[SideMenuDiary]); },
         [&] { EXPECT_EQ(gSideMenuSelected, SideMenuDiary); }},
        {"the birthday's OK",
         [&] {
             page->Text1[1]->setText(QStringLiteral("1948"));
             page->Text1[2]->setText(QStringLiteral("11"));
             page->Text1[3]->setText(QStringLiteral("16"));
             click(page->Picture4);
         },
         [&] {
             EXPECT_FALSE(page->Picture3->isHidden());
             EXPECT_EQ(ReadFileBytes(path(QStringLiteral("DataCabinet/ユーザー設定.dat"))), settings);
         }},
        {"the settings save with its reload", [&] { EXPECT_FALSE(ユーザー設定保存()); },
         [&] { EXPECT_EQ(ReadFileBytes(path(QStringLiteral("DataCabinet/ユーザー設定.dat"))), settings); }, true},
        // The arrows move the calendar only; the open day stays open.
        {"the month arrow", [&] { click(page->Label22[1]); },
         [&] { EXPECT_EQ(page->Label2[2]->text(), QStringLiteral("6")); }},
    };
    ASSERT_FALSE(page->Picture3->isHidden()) << "the birthday panel shows while no birthday is stored";
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        if (way.asksFirst) boxes->answer(Msg::Yes);
        const size_t before = boxes->shown().size() + (way.asksFirst ? 1 : 0);
        boxes->answer(Msg::OK);
        way.leave();
        expectOneFailureBox(before, Msg::Exclamation);
        expectTextKept();
        way.stayed();
    }
}
