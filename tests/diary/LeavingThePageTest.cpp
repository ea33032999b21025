// A modified entry is saved whenever the user leaves the page: tabs, the
// side menu, quitting and closing the frame; when it cannot be, the user
// stays (or, quitting, chooses to end without it).
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QLineEdit>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QTimer>
#include <cerrno>
#include <functional>
#include <gtest/gtest.h>

#include "app/MDIForm1.h"
#include "app/PageTabs.h"
#include "app/StartUp.h"
#include "core/Form70.h"
#include "core/Messages.h"
#include "core/RecordFiles.h"
#include "core/SettingsTable.h"
#include "core/SettingsWindow.h"
#include "core/TextRoutines.h"
#include "daytexts/Form71.h"
#include "diary/Calendar.h"
#include "diary/Form1.h"
#include "diary/Form2.h"
#include "maintenance/Form3.h"
#include "maintenance/QuickButtons.h"
#include "platform/Cp932.h"
#include "platform/Twips.h"
#include "tests/support/KeyboardInput.h"
#include "tests/support/PointerInput.h"
#include "tests/diary/CalendarTestFixture.h"
#include "tests/diary/EntryTestFixture.h"

// Tests that leaving the diary page by a page tab, a side-menu button, quitting or closing the
// frame first writes the modified entry, and that a failed write keeps the user where they were.
// LeavingThePageTest types text with modify and reads the 2024/05/15 entry back with todayText,
// searching it for the Cp932 bytes of what was typed. FailedSaveTest makes every later write fail
// with ENOSPC and checks the boxes recorder, whose answers are queued before the action that shows
// each box. TypedInputTest covers the memo panel and a settings-grid cell, reading the
// fixed-length memo records back to compare.
class LeavingThePageTest : public EntryTest {
protected:
    void modify(const QString& text)
    {
        // The ASSERT below ends only this helper, not the calling test, so a test goes on after a
        // failed check here.
        insertText(text);
        ASSERT_TRUE(EntryIsModified());
    }
    // The entry's ".txt" file for 2024/05/15, the day the fixture opens; callers look in it for
    // Cp932-encoded text.
    QByteArray todayText() { return ReadFileBytes(entryPath(2024, 5, 15, ".txt")); }
};

TEST_F(LeavingThePageTest, TabsSaveFirst)
{
    // Button {1, 2} holds the address the first web-page tab opens; the query's "&" must come
    // through unchanged, as the check at the end compares the fully encoded form.
    gQuickButton.set({1, 1}, QStringLiteral("天気予報"));
    gQuickButton.set({1, 2}, QStringLiteral("https://example.org/?a=1&b=2"));
    ShowWindowMaximised(mdiForm1());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&mdiForm1()));
    modify(QStringLiteral("一覧の前に"));
    // Clicking the list tab's caption saves first, so afterwards the file holds the text and the
    // entry no longer counts as modified.
    QTest::mouseClick(page->Label1[PageTabEntryList], Qt::LeftButton);
    EXPECT_TRUE(todayText().contains(Cp932Encode(QStringLiteral("一覧の前に"))));
    EXPECT_FALSE(EntryIsModified());

    // Back on the diary page, so the second edit is made and saved from there.
    SelectMenuTab(PageTabDiary);
    ShowWindowMaximised(*page);
    modify(QStringLiteral("天気の前に"));
    // One click on the caption is one tab selection: the page opens once.
    QTest::mouseClick(page->Label1[PageTabQuickLink1], Qt::LeftButton);
    EXPECT_TRUE(todayText().contains(Cp932Encode(QStringLiteral("天気の前に"))));
    // Exactly one address opened, and a web-page tab leaves the current page on the diary.
    ASSERT_EQ(shell->opened.size(), 1u);
    EXPECT_EQ(shell->opened[0].toString(QUrl::FullyEncoded), QStringLiteral("https://example.org/?a=1&b=2"));
    EXPECT_EQ(gCurrentPage, PageTabDiary);
}

TEST_F(LeavingThePageTest, SideMenuButtonsSaveFirst)
{
    // Each button's text carries its number, so each pass checks its own save and not text an
    // earlier pass already wrote.
    for (int button : {SideMenuDiary, SideMenuSettings}) {
        const QString text = QStringLiteral("ボタン") + QString::number(button);
        modify(text);
        // Calls the click handler directly, without showing the frame.
        mdiForm1().Picture3_Click(button);
        EXPECT_TRUE(todayText().contains(Cp932Encode(text))) << button;
    }
}

TEST_F(LeavingThePageTest, QuitSavesAndUnloadsEveryWindow)
{
    modify(QStringLiteral("終了前の一言"));
    // Quit both saves and removes the frame, so MDIForm1Exists is false straight after.
    mdiForm1().Picture3_Click(SideMenuQuit);
    EXPECT_TRUE(todayText().contains(Cp932Encode(QStringLiteral("終了前の一言"))));
    EXPECT_FALSE(MDIForm1Exists());
}

TEST_F(LeavingThePageTest, ClosingTheFrameSavesWithoutAskingAboutSettings)
{
    // Settings counted as changed; closing the frame must still save the entry and show no box at
    // all.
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
    // Waits up to 50 × 20 ms = 1 s for the close put off during the save to finish once the save
    // has returned.
    for (int i = 0; i < 50 && MDIForm1Exists(); ++i) QTest::qWait(20);
    EXPECT_FALSE(MDIForm1Exists());
}

TEST_F(LeavingThePageTest, QuitByAClickOnTheButtonEndsCleanly)
{
    modify(QStringLiteral("クリックで終了"));
    ShowWindowMaximised(mdiForm1());
    // The windows are removed while the click is still being handled.
    QTest::mouseClick(mdiForm1().Picture3[SideMenuQuit], Qt::LeftButton);
    // The frame's deletion is deferred; flushing DeferredDelete events makes MDIForm1Exists report
    // the end of the click's handling.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(MDIForm1Exists());
    EXPECT_TRUE(todayText().contains(Cp932Encode(QStringLiteral("クリックで終了"))));
}

// The disk is full: the open entry cannot be written. Whatever the user does
// to leave it, one box says so and the typed text stays in the editor.
class FailedSaveTest : public LeavingThePageTest {
protected:
    // Order matters: the frame is shown and events processed, text is typed, and only then do
    // writes fail, so the typing succeeds and every save after it fails.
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
        // Exactly one new box, so a second box, such as a retry or another warning, fails the
        // check.
        ASSERT_EQ(boxes->shown().size(), before + 1);
        const MessageBoxRequest& box = boxes->shown().back();
        EXPECT_EQ(box.style, style);
        EXPECT_TRUE(box.text.contains(QStringLiteral("日記を保存できませんでした。")));
        EXPECT_TRUE(box.text.contains(entryPath(2024, 5, 15))) << box.text.toStdString();
        // The reason text for ENOSPC with no path, which the failure box must contain.
        EXPECT_TRUE(box.text.contains(FileErrorReason(QString(), ENOSPC))) << box.text.toStdString();
        EXPECT_TRUE(box.text.contains(SaveAgainAdvice()));
    }
    void expectTextKept()
    {
        // endsWith, since the editor holds the entry's earlier text before the typed sentence.
        EXPECT_TRUE(editor->text().endsWith(kTyped));
        EXPECT_TRUE(EntryIsModified());
        // The two date labels still show the 15th, so the open day did not change.
        EXPECT_EQ(page->Label9[1]->text() + page->Label9[2]->text(), QStringLiteral("2024年05月15日"));
        // Neither the entry file without an extension nor its ".txt" file was created.
        EXPECT_FALSE(QFileInfo::exists(entryPath(2024, 5, 15)));
        EXPECT_FALSE(QFileInfo::exists(entryPath(2024, 5, 15, ".txt")));
    }
    // Leaving the program: No keeps everything, Yes ends without the entry.
    void quitTwice(const std::function<void()>& quit)
    {
        // Yes/No with the second button (No) as default; No keeps the program running.
        const int ask = Msg::YesNo | Msg::Exclamation | Msg::DefaultButton2;
        // First pass: No is answered, the frame and diary window stay, one box, the text is kept.
        boxes->answer(Msg::No);
        quit();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_TRUE(MDIForm1Exists());
        expectOneFailureBox(0, ask);
        EXPECT_TRUE(boxes->shown().back().text.contains(QStringLiteral("保存しないで終了しますか？")));
        expectTextKept();
        EXPECT_TRUE(mdiForm1().isVisible());
        EXPECT_TRUE(IsWindowShown(form1()));

        // Second pass: Yes ends the program; still one new box (before = 1), and no entry file is
        // left behind.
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
    // Settings bytes captured before any way runs, so later ways can prove the settings file was
    // not rewritten.
    const QByteArray settings = ReadFileBytes(path(QStringLiteral("DataCabinet/ユーザー設定.dat")));
    const auto click = [](QWidget* w) { QTest::mouseClick(w, Qt::LeftButton); };
    // k > 0 means the date has a calendar cell; ASSERT_GT here ends only the lambda.
    const auto clickDay = [](const char* date, Qt::KeyboardModifiers keys) {
        const int k = CalendarCellOfDate(QString::fromLatin1(date));
        ASSERT_GT(k, 0);
        ClickCalendarCell(gCalendarCellPos[k].Row, gCalendarCellPos[k].Col, Qt::LeftButton, keys);
    };
    // One way off the day: leave tries it, stayed checks that its effect did not happen.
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
             // The diary tab keeps its colour and the list tab its own, so the tab highlight did
             // not move.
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
             // A birthday is entered and OK clicked; the panel must stay shown and the settings
             // file unchanged.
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
    // Precondition for the birthday way: its panel must be showing for Picture4 to be clicked.
    ASSERT_FALSE(page->Picture3->isHidden()) << "the birthday panel shows while no birthday is stored";
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        // For a way that asks first, Yes is queued for its question and before counts that box;
        // with 3 boxes shown, before is 4 and the failure box must be the 5th. OK then answers the
        // failure box.
        if (way.asksFirst) boxes->answer(Msg::Yes);
        const size_t before = boxes->shown().size() + (way.asksFirst ? 1 : 0);
        boxes->answer(Msg::OK);
        // All ways run in turn against the same open day, with writes still failing from SetUp.
        way.leave();
        expectOneFailureBox(before, Msg::Exclamation);
        expectTextKept();
        way.stayed();
    }
}

// What is typed but not yet stored elsewhere on the page survives leaving
// it: the open memo panel and an open settings cell.
class TypedInputTest : public LeavingThePageTest {
protected:
    void SetUp() override
    {
        LeavingThePageTest::SetUp();
        // The birthday panel is hidden for every test here.
        showPage();
    }
    void showPage()
    {
        ShowWindowMaximised(mdiForm1());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&mdiForm1()));
        QCoreApplication::processEvents();
        // The birthday panel of a first start is closed, as a user may do.
        page->Picture3->hide();
    }
    static void shiftClickDay(const char* date)
    {
        // ASSERT_GT here returns only from this helper.
        const int k = CalendarCellOfDate(QString::fromLatin1(date));
        ASSERT_GT(k, 0);
        ClickCalendarCell(gCalendarCellPos[k].Row, gCalendarCellPos[k].Col, Qt::LeftButton, Qt::ShiftModifier);
    }
    // Shift+click on the day, then typing into its memo without 保存.
    void typeMemo(const char* date, const QString& text)
    {
        // Shift+click opens the memo panel; the text is typed but 保存 is not clicked.
        shiftClickDay(date);
        ASSERT_TRUE(page->Picture6->isVisible());
        TypeText(page->Text5, text);
        ASSERT_EQ(page->Text5->toPlainText(), text);
    }
    // Shift+click on a day whose memo is stored, typing nothing. The memo
    // file's time is set back, so that any write of it shows.
    void openMemoUntouched(const char* date, const QString& stored)
    {
        shiftClickDay(date);
        ASSERT_TRUE(page->Picture6->isVisible());
        ASSERT_EQ(page->Text5->toPlainText(), stored);
        // QFileDevice::setFileTime works only on an open file, so it is opened read-only just to
        // set its time.
        QFile file(memoPath());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        ASSERT_TRUE(file.setFileTime(kLongAgo, QFileDevice::FileModificationTime));
    }
    // True when the file's modification time is no longer the one openMemoUntouched set.
    bool memoFileWritten() const { return QFileInfo(memoPath()).lastModified() != kLongAgo; }
    static inline const QDateTime kLongAgo = QDateTime::fromSecsSinceEpoch(946684800);
    QString memoPath() const { return path(QStringLiteral("DataCabinet/付箋メモ.dat")); }
    // The memo file's text for the day, empty when it holds none.
    QString storedMemo(const char* date) const
    {
        // Dereferences the parse result, so the date must be valid.
        const QDate d = *ParseDateText(QString::fromLatin1(date));
        const QByteArray file = ReadFileBytes(memoPath());
        // Reads whole records only, so a trailing partial record is skipped; the first record for
        // the day wins.
        for (int at = 0; at + kMemoRecordLength <= file.size(); at += kMemoRecordLength) {
            MemoRecord r;
            DecodeRecord(file.mid(at, kMemoRecordLength), r);
            // TrimFixedString strips the field's padding before the comparison.
            if (QDate(r.Year, r.Month, r.Day) == d) return TrimFixedString(r.Text);
        }
        return {};
    }
};

TEST_F(TypedInputTest, OpenMemoIsStoredOnEveryWayOffThePage)
{
    const auto click = [](QWidget* w) { ClickAt(w); };
    struct Way {
        const char* name;
        const char* date;
        std::function<void()> leave;
    };
    // Each way uses its own date, so memos stored by earlier ways do not match a later one.
    const Way ways[] = {
        {"the page tab of the list", "2024/05/20", [&] { click(page->Label1[PageTabEntryList]); }},
        {"the side menu's settings", "2024/05/21", [&] { click(mdiForm1().Picture3[SideMenuSettings]); }},
        {"the side menu's diary", "2024/05/22", [&] { click(mdiForm1().Picture3[SideMenuDiary]); }},
        {"the birthday's OK with its reload", "2024/05/23",
         [&] {
             page->Picture3->show();
             page->Picture3->raise();
             page->Text1[1]->setText(QStringLiteral("1948"));
             page->Text1[2]->setText(QStringLiteral("11"));
             page->Text1[3]->setText(QStringLiteral("16"));
             click(page->Picture4);
         }},
        // With the birthday stored, the numerology window opens.
        {"the page tab of numerology", "2024/05/24", [&] { click(page->Label1[PageTabNumerology]); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        const QString text = QStringLiteral("メモ ") + QString::fromLatin1(way.date);
        // Each pass returns to the diary page through the side menu before typing.
        mdiForm1().Picture3_Click(SideMenuDiary);
        ShowWindowMaximised(*page);
        typeMemo(way.date, text);
        way.leave();
        // Leaving stored the typed memo and closed its panel.
        EXPECT_EQ(storedMemo(way.date), text);
        EXPECT_TRUE(page->Picture6->isHidden());

        // Opened again with nothing typed, the memo file is not written.
        mdiForm1().Picture3_Click(SideMenuDiary);
        ShowWindowMaximised(*page);
        // Same day opened again and left with nothing typed; the file time proves no write.
        openMemoUntouched(way.date, text);
        way.leave();
        EXPECT_FALSE(memoFileWritten());
        EXPECT_EQ(storedMemo(way.date), text);
    }
    // No way showed any box, in either pass.
    EXPECT_TRUE(boxes->shown().empty());
}

TEST_F(TypedInputTest, OpenMemoIsStoredWhenTheProgramEnds)
{
    struct Way {
        const char* name;
        const char* date;
        std::function<void()> quit;
    };
    const Way ways[] = {
        {"終了", "2024/05/20", [] { ClickAt(mdiForm1().Picture3[SideMenuQuit]); }},
        {"the frame's close", "2024/05/21", [] { mdiForm1().close(); }},
    };
    // Starts the program again only after a quit removed the frame; page must point at the new
    // diary window, as the old one was deleted.
    const auto start = [this] {
        if (MDIForm1Exists()) return;
        StartApplication();
        page = &form1();
        showPage();
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        // fromUtf8, since a way's name may be Japanese.
        const QString text = QStringLiteral("終わる前のメモ ") + QString::fromUtf8(way.name);
        start();
        typeMemo(way.date, text);
        way.quit();
        // Flushes deferred deletes so MDIForm1Exists sees the quit complete.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(MDIForm1Exists());
        EXPECT_EQ(storedMemo(way.date), text);

        // Opened again with nothing typed, the memo file is not written.
        start();
        openMemoUntouched(way.date, text);
        way.quit();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(MDIForm1Exists());
        EXPECT_FALSE(memoFileWritten());
    }
}

TEST_F(TypedInputTest, MemoThatCannotBeStoredAsksBeforeTheProgramEnds)
{
    typeMemo("2024/05/21", QStringLiteral("書けないメモ"));
    // The memo file cannot be opened for writing: a folder stands in its place.
    QFile::remove(memoPath());
    ASSERT_TRUE(QDir().mkpath(memoPath()));
    // No keeps the program running; the panel stays open with the typed memo.
    boxes->answer(Msg::No);
    ClickAt(mdiForm1().Picture3[SideMenuQuit]);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(MDIForm1Exists());
    ASSERT_EQ(boxes->shown().size(), 1u);
    const MessageBoxRequest& box = boxes->shown().back();
    EXPECT_EQ(box.style, Msg::YesNo | Msg::Exclamation | Msg::DefaultButton2);
    EXPECT_TRUE(box.text.startsWith(QStringLiteral("付箋メモを保存できませんでした。"))) << box.text.toStdString();
    EXPECT_TRUE(box.text.contains(QStringLiteral("保存しないで終了しますか？")));
    EXPECT_TRUE(page->Picture6->isVisible());
    EXPECT_EQ(page->Text5->toPlainText(), QStringLiteral("書けないメモ"));

    // Yes on the close ends the program; the close shows the second box in all.
    boxes->answer(Msg::Yes);
    mdiForm1().close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(MDIForm1Exists());
    EXPECT_EQ(boxes->shown().size(), 2u);
}

TEST_F(TypedInputTest, MemoThatCannotBeReadIsNotEditableAndNothingIsWrittenOverIt)
{
    // Stores a memo through 保存 and keeps the file's bytes to compare after the failed read.
    typeMemo("2024/05/21", QStringLiteral("牛乳を買う"));
    ClickAt(page->Command8);
    ASSERT_EQ(storedMemo("2024/05/21"), QStringLiteral("牛乳を買う"));
    const QByteArray stored = ReadFileBytes(memoPath());
    // The memo file cannot be opened: a folder stands in its place.
    ASSERT_TRUE(QFile::rename(memoPath(), memoPath() + QStringLiteral(".aside")));
    ASSERT_TRUE(QDir().mkpath(memoPath()));
    boxes->answer(Msg::OK);
    // Opening the day shows one OK box naming the memo file.
    shiftClickDay("2024/05/21");
    ASSERT_EQ(boxes->shown().size(), 1u);
    const MessageBoxRequest& box = boxes->shown().back();
    EXPECT_EQ(box.style, Msg::Exclamation);
    EXPECT_TRUE(box.text.startsWith(QStringLiteral("この日の付箋メモを読み込めませんでした。"))) << box.text.toStdString();
    EXPECT_TRUE(box.text.contains(memoPath())) << box.text.toStdString();
    EXPECT_TRUE(box.text.contains(QStringLiteral("この日の付箋メモには書き込めないようにしています。")));
    ASSERT_TRUE(page->Picture6->isVisible());
    // The panel opens empty with the failure as placeholder and 保存 disabled.
    EXPECT_EQ(page->Text5->placeholderText(), QStringLiteral("この日の付箋メモを読み込めませんでした。"));
    EXPECT_TRUE(page->Text5->toPlainText().isEmpty());
    EXPECT_FALSE(page->Command8->isEnabled());

    // The file is readable again; what is typed and 保存 cannot replace the memo that was not read.
    ASSERT_TRUE(QDir().rmdir(memoPath()));
    ASSERT_TRUE(QFile::rename(memoPath() + QStringLiteral(".aside"), memoPath()));
    ClickAt(page->Text5);
    TypeText(page->Text5, QStringLiteral("新しい"));
    // Typing is ignored: the memo stays empty.
    EXPECT_TRUE(page->Text5->toPlainText().isEmpty());
    ClickAt(page->Command8);
    ClickAt(page->Label1[PageTabEntryList]);
    // Neither 保存 nor leaving the page wrote over the file, and no further box appeared.
    EXPECT_EQ(ReadFileBytes(memoPath()), stored);
    EXPECT_EQ(boxes->shown().size(), 1u);

    // Opened again, it shows and takes typing as before.
    mdiForm1().Picture3_Click(SideMenuDiary);
    ShowWindowMaximised(*page);
    shiftClickDay("2024/05/21");
    EXPECT_EQ(page->Text5->toPlainText(), QStringLiteral("牛乳を買う"));
    EXPECT_TRUE(page->Text5->placeholderText().isEmpty());
    EXPECT_TRUE(page->Command8->isEnabled());
    TypeText(page->Text5, QStringLiteral("と卵"));
    const QString typed = page->Text5->toPlainText();
    EXPECT_TRUE(typed.contains(QStringLiteral("と卵"))) << typed.toStdString();
    ClickAt(page->Command8);
    EXPECT_EQ(storedMemo("2024/05/21"), typed);
}

TEST_F(TypedInputTest, SettingsCellTypedWithoutEnterIsOfferedWhenQuitting)
{
    ClickAt(mdiForm1().Picture3[SideMenuSettings]);
    ShowUserSettingsWindow();
    FlexGrid& g = *form70().VSFlexGrid1;
    // The middle of row 1 in column kColShown, converted from the grid's twips to pixels.
    const QPoint cell(TwipsToPx(g.cellLeft(kColShown) + g.colWidth(kColShown) / 2),
                      TwipsToPx(g.cellTop(1) + g.rowHeight(1) / 2));
    ClickAt(&g, cell);
    // A click then a double-click opens the cell's editor.
    DoubleClickAt(&g, cell);
    QLineEdit* typing = nullptr;
    // The last visible line edit inside the grid is the cell editor.
    for (QLineEdit* e : g.findChildren<QLineEdit*>())
        if (e->isVisible()) typing = e;
    ASSERT_NE(typing, nullptr);
    typing->selectAll();
    TypeText(typing, QStringLiteral("２０"));
    // The edit is not committed without Enter, so nothing counts as changed yet.
    EXPECT_EQ(gSettingsChangeCount, 0) << "not finished yet";

    boxes->answer(Msg::Yes);  // データは修正されています。
    boxes->answer(Msg::Yes);  // the save's own question
    boxes->answer(Msg::OK);   // saved
    ClickAt(mdiForm1().Picture3[SideMenuQuit]);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // At least the first two boxes must have been shown by the quit.
    ASSERT_GE(boxes->shown().size(), 2u);
    EXPECT_EQ(boxes->shown()[0].text, ComposeMessage({QStringLiteral("データは修正されています。"),
                                                       QStringLiteral("保存を実行しますか?")}));
    // The first 20 bytes of the settings file are "20" padded with spaces, so the full-width "２０"
    // typed in the cell was stored as ASCII.
    EXPECT_EQ(ReadFileBytes(path(QStringLiteral("DataCabinet/ユーザー設定.dat"))).left(20),
              QByteArray("20").leftJustified(20, ' '));
    EXPECT_FALSE(MDIForm1Exists());
}
