/*
 * End-to-end tests for how a day's entry is stored and shown. Each entry is saved as an RTF file
 * plus a plain CP932 text copy, under a folder for its year. The tests cover reopening an entry as
 * it was written, skipping writes for unchanged or emptied entries, the saved notice and its
 * blink, and failures from read-only folders or unreadable files. They also cover entries too
 * large for the RTF reader, which open as text only, and the title-line styling. Days are switched
 * through the fixture's openDay, which saves the open entry before loading the next day.
 * Message-box answers are queued in advance and the boxes shown are read back afterwards.
 */
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "diary/Form1.h"
#include "diary/Form6.h"
#include "core/RecordFiles.h"
#include "core/SettingsTable.h"
#include "platform/Cp932.h"
#include "platform/Rtf.h"
#include "tests/diary/EntryTestFixture.h"

namespace {

// The format of the character at the 0-based position of the CR LF text.
RtfRunFormat FormatAt(RichTextBox* editor, int position)
{
    // Selects a single character, so each format query describes that character alone.
    editor->select(position, 1);
    // Font size is doubled into half-points (20 pt gives 40). When the selection has no single
    // colour, the colour reads as -2.
    return RtfRunFormat{editor->selFontName().value_or(QString()),
                        static_cast<int>(editor->selFontSize().value_or(0) * 2), editor->selColor().value_or(-2),
                        editor->selBold().value_or(false)};
}

}  // namespace

TEST_F(EntryTest, AnEntryComesBackAsItWasWritten)
{
    insertText(QStringLiteral("散歩の日\nabc 青い空"));
    // The selection starts at 10: "散歩の日" is 4 characters, CR LF is 2 more, and "abc " is 4 more.
    editor->select(10, 3);  // "青い空" after the CR LF
    editor->setSelColor(16711680);
    editor->setSelBold(true);
    editor->setSelFontName(QStringLiteral("ＭＳ Ｐゴシック"));
    editor->setSelFontSize(20);
    // Moving to the 16th saves the 15th and leaves the editor empty for a day with no entry.
    ASSERT_TRUE(openDay(2024, 5, 16));
    EXPECT_TRUE(QFileInfo::exists(entryPath(2024, 5, 15)));
    EXPECT_TRUE(QFileInfo::exists(entryPath(2024, 5, 15, ".txt")));
    const QByteArray written = ReadFileBytes(entryPath(2024, 5, 15));
    EXPECT_TRUE(editor->text().isEmpty());

    ASSERT_TRUE(openDay(2024, 5, 15));
    EXPECT_EQ(editor->text(), QStringLiteral("散歩の日\r\nabc 青い空"));
    // The reloaded RTF must match the written bytes exactly, so a load followed by a read changes
    // nothing.
    EXPECT_EQ(editor->rtf(), written);
    const RtfRunFormat title = FormatAt(editor, 0);
    EXPECT_EQ(title.colour, 255);
    EXPECT_EQ(title.halfPoints, 28);
    const RtfRunFormat sky = FormatAt(editor, 10);
    EXPECT_EQ(sky, (RtfRunFormat{QStringLiteral("ＭＳ Ｐゴシック"), 40, 16711680, true}));
    // Position 6 is the "a" of "abc", which sits outside the bold selection.
    EXPECT_FALSE(FormatAt(editor, 6).bold);
    EXPECT_FALSE(EntryIsModified());
    EXPECT_FALSE(page->Text3[1]->isVisibleTo(page));
}

TEST_F(EntryTest, ADayOfOneDigitIsStoredUnderItsTwoDigitName)
{
    ASSERT_TRUE(openDay(2019, 5, 9));
    insertText(QStringLiteral("九日"));
    ASSERT_TRUE(openDay(2019, 5, 10));
    // Day 9 is stored as "09" in the file name, and the year folder holds nothing but the two
    // files for it.
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("Database/RT2019/T20190509.rtf"))).isFile());
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("Database/RT2019/T20190509.txt"))).isFile());
    EXPECT_EQ(QDir(path(QStringLiteral("Database/RT2019"))).entryList(QDir::Files),
              (QStringList{QStringLiteral("T20190509.rtf"), QStringLiteral("T20190509.txt")}));
}

TEST_F(EntryTest, PlainTextCopyIsCp932WithCrLfAndNoBom)
{
    insertText(QStringLiteral("日記\nabc ①\n😀"));
    ASSERT_TRUE(SaveDiaryEntry());
    // The emoji has no CP932 form and becomes "?". Line breaks are CR LF and the file starts
    // directly with the text bytes.
    EXPECT_EQ(ReadFileBytes(entryPath(2024, 5, 15, ".txt")),
              QByteArray("\x93\xfa\x8b\x4c\r\nabc \x87\x40\r\n?"));
}

TEST_F(EntryTest, AnUnchangedDayWritesNothingAndShowsNoNotice)
{
    // A day without an entry, and a stored entry loaded and left as it is.
    const QByteArray stored = "{\\rtf1\\ansi stored\\par\n}";
    // No save notice blink should run, so the total wait time must stay where it was.
    const qint64 waitedBefore = waits->waitedMs();
    WriteFileBytes(entryPath(2024, 5, 20), stored);
    ASSERT_TRUE(openDay(2024, 5, 16));
    ASSERT_TRUE(openDay(2024, 5, 20));
    EXPECT_EQ(editor->text(), QStringLiteral("stored"));
    ASSERT_TRUE(openDay(2024, 5, 21));
    EXPECT_EQ(ReadFileBytes(entryPath(2024, 5, 20)), stored);
    // The start-up day (15th) and the 16th were never typed in, so neither has a file.
    EXPECT_FALSE(QFileInfo::exists(entryPath(2024, 5, 15)));
    EXPECT_FALSE(QFileInfo::exists(entryPath(2024, 5, 16)));
    EXPECT_FALSE(QFileInfo::exists(entryPath(2024, 5, 20, ".txt")));
    EXPECT_EQ(waits->waitedMs(), waitedBefore);
}

TEST_F(EntryTest, AModifiedButEmptiedEntryIsNotWritten)
{
    insertText(QStringLiteral("x"));
    // Clearing the editor still counts as a change, yet an empty entry is not written when the day
    // changes.
    editor->clear();
    EXPECT_TRUE(EntryIsModified());
    ASSERT_TRUE(openDay(2024, 5, 16));
    EXPECT_FALSE(QFileInfo::exists(entryPath(2024, 5, 15)));
}

TEST_F(EntryTest, TheFirstChangeAfterLoadSaveDiscardOrStartUpIsSaved)
{
    struct Case {
        const char* after;
        std::function<void()> prepare;
    };
    // Each case prepares one of the states after which the change counter resets. The paste that
    // follows must then count as a change and be saved.
    const Case cases[] = {
        {"start-up", [] {}},
        {"save", [this] {
             insertText(QStringLiteral("first"));
             ASSERT_TRUE(SaveDiaryEntry());
         }},
        {"load of an entry", [this] {
             insertText(QStringLiteral("first"));
             ASSERT_TRUE(openDay(2024, 5, 16));
             ASSERT_TRUE(openDay(2024, 5, 15));
         }},
        {"discard", [this] {
             boxes->answer(Msg::Yes);
             page->Command4_Click();
         }},
        {"an empty day after an empty day", [this] { ASSERT_TRUE(openDay(2024, 5, 15)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.after);
        // Restarts the application and removes the 15th's file, so each case begins from the same
        // empty start-up day.
        DestroyAllWindows();
        QFile::remove(entryPath(2024, 5, 15));
        StartApplication();
        page = &form1();
        editor = page->RichTextBox1;
        c.prepare();
        EXPECT_FALSE(EntryIsModified());
        // The label's prefix shows the change counter: -1 before any change, and 0 after the first
        // change below.
        EXPECT_EQ(page->Label11->text().left(6), QStringLiteral("Ed=-1 "));
        // One paste is one change notification.
        QApplication::clipboard()->setText(QStringLiteral("貼り付け"));
        editor->paste();
        EXPECT_TRUE(EntryIsModified());
        EXPECT_EQ(page->Label11->text().left(5), QStringLiteral("Ed=0 "));
        ASSERT_TRUE(openDay(2024, 5, 17));
        EXPECT_TRUE(Cp932Decode(ReadFileBytes(entryPath(2024, 5, 15, ".txt"))).contains(QStringLiteral("貼り付け")));
    }
}

TEST_F(EntryTest, ASaveAfterTheCalendarMovedGoesToTheOpenDay)
{
    insertText(QStringLiteral("open day"));
    // A month arrow moves only the shown month.
    gShownDate.DateText = QStringLiteral("2024/07/01");
    gShownDate.Year = 2024;
    gShownDate.Month = 7;
    gShownDate.Day = 1;
    ASSERT_TRUE(SaveDiaryEntry());
    EXPECT_TRUE(QFileInfo::exists(entryPath(2024, 5, 15)));
    EXPECT_FALSE(QFileInfo::exists(entryPath(2024, 7, 1)));
    // After the save, the shown date is set back to the open day.
    EXPECT_EQ(gShownDate.DateText, QStringLiteral("2024/05/15"));
    EXPECT_EQ(gShownDate.Month, 5);
    EXPECT_EQ(gDayIndex(2024, 5, 15, DayKindEntryFile), 1);
    EXPECT_EQ(gDayIndex(2024, 7, 1, DayKindEntryFile), 0);
}

TEST_F(EntryTest, TheSaveWritesBeforeItMarksAndBlinksWithInputHeld)
{
    insertText(QStringLiteral("abc"));
    // Hiding and showing form6 makes sure it is visible, so the test can check that the save hides
    // it.
    HideWindow(form6());
    ShowWindow(form6());
    bool noticeWithFiles = false;
    // Fires during the first wait of the notice blink. It records whether the notice was visible
    // only after both files existed and the day was indexed.
    QTimer::singleShot(0, page, [&] {
        noticeWithFiles = page->Text4->isVisibleTo(page) && QFileInfo::exists(entryPath(2024, 5, 15, ".txt")) &&
                          gDayIndex(2024, 5, 15, DayKindEntryFile) == 1;
    });
    const qint64 waitedBefore = waits->waitedMs();
    const int heldBefore = waits->inputHeldWaits();
    ASSERT_TRUE(SaveDiaryEntry());
    EXPECT_TRUE(noticeWithFiles);
    EXPECT_EQ(page->Text4->text(), QStringLiteral("保存しました。"));
    EXPECT_FALSE(page->Text4->isVisibleTo(page));
    EXPECT_FALSE(IsWindowShown(form6()));
    // The blink waits 1400 ms in total, and at least six of those waits run with input held.
    EXPECT_EQ(waits->waitedMs() - waitedBefore, 1400);
    EXPECT_GE(waits->inputHeldWaits() - heldBefore, 6);
}

TEST_F(EntryTest, ADayChangeDuringTheBlinkCannotRedirectTheSave)
{
    insertText(QStringLiteral("written on the 15th"));
    bool nestedSave = true;
    // Fires during the save's blink. It tries the save, move and load that a calendar click would
    // do, and the nested save must be refused.
    QTimer::singleShot(0, page, [&] {
        // What a calendar click does if it gets through: save, move, load.
        nestedSave = SaveDiaryEntry();
        page->Label9[2]->setText(QStringLiteral("05月20日"));
        gShownDate.DateText = QStringLiteral("2024/05/20");
        SetEntryChangeCount(-1);
        ShowSelectedDayEntry();
        insertText(QStringLiteral("typed on the 20th"));
    });
    ASSERT_TRUE(SaveDiaryEntry());
    EXPECT_FALSE(nestedSave);
    EXPECT_EQ(Cp932Decode(ReadFileBytes(entryPath(2024, 5, 15, ".txt"))), QStringLiteral("written on the 15th"));
    EXPECT_FALSE(QFileInfo::exists(entryPath(2024, 5, 20)));
    // The change made on the 20th is still to be saved.
    EXPECT_TRUE(EntryIsModified());
}

TEST_F(EntryTest, AReadOnlyYearFolderShowsTheErrorAndKeepsEverything)
{
    insertText(QStringLiteral("old text"));
    ASSERT_TRUE(SaveDiaryEntry());
    const QByteArray oldRtf = ReadFileBytes(entryPath(2024, 5, 15));
    const QByteArray oldTxt = ReadFileBytes(entryPath(2024, 5, 15, ".txt"));
    const qint64 waitedBefore = waits->waitedMs();
    // Makes the year folder read-only for the rest of the test; some systems cannot, and the test
    // is skipped there.
    ReadOnlyFolder readOnly(QFileInfo(entryPath(2024, 5, 15)).path());
    if (!readOnly.active()) GTEST_SKIP() << "no way to make a folder read-only here";
    insertText(QStringLiteral(" and new"));
    boxes->answer(Msg::OK);
    // The day change fails because the save fails, so the page stays on the 15th.
    EXPECT_FALSE(openDay(2024, 5, 16));
    ASSERT_EQ(boxes->shown().size(), 1u);
    EXPECT_TRUE(boxes->shown()[0].text.contains(entryPath(2024, 5, 15)));
    EXPECT_EQ(ReadFileBytes(entryPath(2024, 5, 15)), oldRtf);
    EXPECT_EQ(ReadFileBytes(entryPath(2024, 5, 15, ".txt")), oldTxt);
    EXPECT_TRUE(EntryIsModified());
    EXPECT_EQ(editor->text(), QStringLiteral("old text and new"));
    // A failed save shows no saved-notice blink.
    EXPECT_EQ(waits->waitedMs(), waitedBefore);
}

TEST_F(EntryTest, AFailedFirstSaveMarksNothing)
{
    QDir().mkpath(QFileInfo(entryPath(2024, 5, 15)).path());
    ReadOnlyFolder readOnly(QFileInfo(entryPath(2024, 5, 15)).path());
    if (!readOnly.active()) GTEST_SKIP() << "no way to make a folder read-only here";
    insertText(QStringLiteral("new"));
    boxes->answer(Msg::OK);
    EXPECT_FALSE(SaveDiaryEntry());
    // A failed first save must not add the day to the entry index, so the calendar shows no mark
    // for it.
    EXPECT_EQ(gDayIndex(2024, 5, 15, DayKindEntryFile), 0);
    EXPECT_FALSE(QFileInfo::exists(entryPath(2024, 5, 15)));
    EXPECT_TRUE(EntryIsModified());
}

TEST_F(EntryTest, AnUnreadableEntryIsReportedAndKept)
{
    // An RTF group that is opened and never closed.
    const QByteArray broken = "{\\rtf1\\ansi broken";
    WriteFileBytes(entryPath(2024, 5, 16), broken);
    insertText(QStringLiteral("15th"));
    boxes->answer(Msg::OK);
    ASSERT_TRUE(openDay(2024, 5, 16));
    ASSERT_EQ(boxes->shown().size(), 1u);
    EXPECT_TRUE(boxes->shown()[0].text.contains(QStringLiteral("読み込めませんでした")));
    EXPECT_TRUE(boxes->shown()[0].text.contains(entryPath(2024, 5, 16)));
    // The message names the file, says it could not be read, and says the day is kept from being
    // written.
    EXPECT_TRUE(boxes->shown()[0].text.contains(QStringLiteral("書き込めないようにしています")));
    EXPECT_TRUE(editor->text().isEmpty());
    // Typing cannot replace the file that could not be read.
    QTest::keyClicks(editor, QStringLiteral("typed"));
    EXPECT_TRUE(editor->text().isEmpty());
    ASSERT_TRUE(openDay(2024, 5, 17));
    EXPECT_EQ(ReadFileBytes(entryPath(2024, 5, 16)), broken);
    // Another day is written as usual.
    QTest::keyClicks(editor, QStringLiteral("17th"));
    EXPECT_EQ(editor->text(), QStringLiteral("17th"));
}

// A crafted entry: 30,000 runs, each in a font size of its own.
TEST_F(EntryTest, AnEntryPastTheReadersBoundsOpensAsTextWithANoticeAndLosesNothing)
{
    QByteArray crafted = "{\\rtf1\\ansi\\ansicpg932{\\fonttbl{\\f0\\fcharset128 A;}}";
    QString text;
    for (int i = 0; i < 30000; ++i) {
        // Each run gets its own \fs size, so the run count grows past what the reader accepts.
        crafted += "\\fs" + QByteArray::number(2 + i) + " \\'93\\'fa" + QByteArray::number(i) + ' ';
        text += QStringLiteral("日%1 ").arg(i);
    }
    crafted += '}';
    WriteFileBytes(entryPath(2024, 5, 16), crafted);
    boxes->answer(Msg::OK);
    ASSERT_TRUE(openDay(2024, 5, 16));
    ASSERT_EQ(boxes->shown().size(), 1u);
    const QString notice = boxes->shown()[0].text;
    // The notice says the entry is shown as text only and that only the first part of it is shown.
    EXPECT_TRUE(notice.contains(QStringLiteral("文字だけを表示しています"))) << notice.toStdString();
    EXPECT_TRUE(notice.contains(QStringLiteral("先頭の部分だけ"))) << notice.toStdString();
    EXPECT_TRUE(notice.contains(entryPath(2024, 5, 16)));
    // The editor still shows the whole text, including the part beyond what the reader accepted.
    EXPECT_EQ(editor->text(), text);
    EXPECT_FALSE(EntryIsModified());

    // Left unchanged, the file stays as it was.
    ASSERT_TRUE(openDay(2024, 5, 17));
    // An entry opened as text and left unchanged is not rewritten, so the original bytes survive.
    EXPECT_EQ(ReadFileBytes(entryPath(2024, 5, 16)), crafted);

    // Edited and saved: the text is all there, the part not shown included.
    boxes->answer(Msg::OK);
    ASSERT_TRUE(openDay(2024, 5, 16));
    editor->setSelStart(0);
    editor->insertPlainText(QStringLiteral("追記"));
    ASSERT_TRUE(openDay(2024, 5, 17));
    EXPECT_EQ(Cp932Decode(ReadFileBytes(entryPath(2024, 5, 16, ".txt"))), QStringLiteral("追記") + text);
    QTextDocument saved;
    const RtfResult reread = ReadRtf(ReadFileBytes(entryPath(2024, 5, 16)), saved);
    // Reading the saved RTF again hits the bounds once more. The part left unshown comes back in
    // unshownText, and together the two give the full text.
    EXPECT_EQ(saved.toPlainText() + reread.unshownText, QStringLiteral("追記") + text);
}

// A 5 MB paste: 60,000 lines from the clipboard with Ctrl+V.
TEST_F(EntryTest, ALargePasteShowsAsTextWithANoticeAndASaveKeepsAllOfIt)
{
    insertText(QStringLiteral("朝の記録\n夜の記録"));
    // Position 4 is right after "朝の記録", so the paste goes before the line break.
    editor->setSelStart(4);
    QStringList lines;
    for (int i = 0; i < 60000; ++i) lines << QStringLiteral("%1行目：貼り付けた長い文章の一行です。Pasted text line.").arg(i);
    QApplication::clipboard()->setText(lines.join(QLatin1Char('\n')));
    boxes->answer(Msg::OK);
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);

    ASSERT_EQ(boxes->shown().size(), 1u);
    const QString notice = boxes->shown()[0].text;
    EXPECT_TRUE(notice.contains(QStringLiteral("貼り付けた文章の量が多いため、この日の日記は文字だけを表示しています。")))
        << notice.toStdString();
    EXPECT_TRUE(notice.contains(QStringLiteral("先頭の部分だけ"))) << notice.toStdString();
    // The paste is stored with CR LF between its lines and sits between the two existing lines.
    const QString expected = QStringLiteral("朝の記録") + lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n夜の記録");
    EXPECT_EQ(editor->text(), expected);
    EXPECT_TRUE(EntryIsModified());

    ASSERT_TRUE(openDay(2024, 5, 16));
    EXPECT_EQ(ReadFileBytes(entryPath(2024, 5, 15, ".txt")), Cp932Encode(expected));
    // The saved entry is itself past the reader's bounds, so reopening it shows the text-only
    // notice again.
    boxes->answer(Msg::OK);  // opened again: the file is past the bounds too
    ASSERT_TRUE(openDay(2024, 5, 15));
    EXPECT_EQ(editor->text(), expected);
}

// Today's entry is the first the editor ever shows: its text still takes the
// standard typing format, not the toolkit's default font.
TEST_F(EntryTest, AnEntryOpenedAsTextAtTheStartTakesTheStandardTypingFormat)
{
    CloseAllSlots();
    DestroyAllWindows();
    QByteArray rtf = "{\\rtf1\\ansi ";
    // One paragraph more than kRtfMaxParagraphs, so today's entry opens as text only at start-up.
    for (int i = 0; i < kRtfMaxParagraphs + 1; ++i) rtf += "l" + QByteArray::number(i) + "\\par\r\n";
    WriteFileBytes(entryPath(2024, 5, 15), rtf + '}');
    // Queued before start-up, because the start-up load of today's entry is what shows the notice.
    boxes->answer(Msg::OK);  // the text-only notice
    StartApplication();
    page = &form1();
    editor = page->RichTextBox1;
    ASSERT_EQ(boxes->shown().size(), 1u);
    ASSERT_FALSE(page->Combo1->currentText().isEmpty());
    editor->selectAll();
    EXPECT_EQ(editor->selFontName().value_or(QString()), page->Combo1->currentText());
    EXPECT_EQ(editor->selFontSize(), SettingFontSize(SettingRow::EntryTextSize));
    // The colour must equal the value of setting 15, the same setting that sets the typing colour
    // in the test below.
    EXPECT_EQ(editor->selColor(), gSettingValues[15].toInt());
}

TEST_F(EntryTest, DaysOutsideTheIndexYearsSaveAndLoad)
{
    ASSERT_TRUE(openDay(2050, 1, 2));
    insertText(QStringLiteral("far away"));
    ASSERT_TRUE(openDay(2050, 1, 3));
    EXPECT_TRUE(QFileInfo::exists(entryPath(2050, 1, 2)));
    // The 2050 day is outside the index years, so it has no index entry, yet its file is still
    // written and read back.
    EXPECT_EQ(gDayIndex(2050, 1, 2, DayKindEntryFile), 0);
    ASSERT_TRUE(openDay(2050, 1, 2));
    EXPECT_EQ(editor->text(), QStringLiteral("far away"));
    EXPECT_EQ(gPhotoRecNo, 0);
}

TEST_F(EntryTest, AnEmptyDayShowsTheOverlaysAndADayWithEntryHidesThem)
{
    insertText(QStringLiteral("x"));
    ASSERT_TRUE(openDay(2024, 5, 16));
    // Opening a day with no entry shows both overlays: the date, and the line saying no entry is
    // registered.
    EXPECT_TRUE(page->Text3[1]->isVisibleTo(page));
    EXPECT_EQ(page->Text3[1]->text(), QStringLiteral("2024年05月16日"));
    EXPECT_EQ(page->Text3[2]->text(), QStringLiteral("この日の日記は登録されていません。"));
    EXPECT_TRUE(page->Text3[2]->isVisibleTo(page));
    // A click in the editor takes both overlays away.
    page->RichTextBox1_Click();
    EXPECT_FALSE(page->Text3[1]->isVisibleTo(page));
    EXPECT_FALSE(page->Text3[2]->isVisibleTo(page));
    // Setting 14 gives the editor's background colour, which is applied when the next day is
    // loaded.
    gSettingValues[14] = QStringLiteral("15527148");
    ASSERT_TRUE(openDay(2024, 5, 15));
    EXPECT_FALSE(page->Text3[2]->isVisibleTo(page));
    EXPECT_EQ(editor->backColor(), 15527148);
}

// A day without an entry on the screen, its overlays over the editor.
class NoEntryOverlayTest : public EntryTest {
protected:
    // Shows the top-level window and waits until it is exposed, so the clicks and keys sent to its
    // window handle reach the widgets under them.
    QWidget* showDayWithoutEntry()
    {
        EXPECT_TRUE(openDay(2024, 5, 16));
        QWidget* top = page->window();
        top->show();
        top->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(top));
        EXPECT_TRUE(page->Text3[2]->isVisible());
        return top;
    }
};

// The click goes to the window at the overlay's point, as a person's does.
TEST_F(NoEntryOverlayTest, AClickOnTheNoEntryOverlayPutsTheCaretInTheEditorForTyping)
{
    QWidget* top = showDayWithoutEntry();
    // The centre of the no-entry overlay, mapped into the top window's coordinates for a
    // window-level click.
    const QPoint at = page->Text3[2]->mapTo(top, page->Text3[2]->rect().center());
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, at);
    EXPECT_FALSE(page->Text3[1]->isVisibleTo(page));
    EXPECT_FALSE(page->Text3[2]->isVisibleTo(page));
    EXPECT_TRUE(editor->hasFocus());
    // The keys go to the window, not to the editor, so they reach the editor only if it really
    // holds the focus.
    for (const char c : {'a', 'b', 'c'}) QTest::keyClick(top->windowHandle(), c);
    EXPECT_EQ(editor->text(), QStringLiteral("abc"));
    EXPECT_TRUE(EntryIsModified());
}

// The caret came to the editor some other way than a click (the Tab key, a
// window brought back): the first key typed takes the overlays away.
TEST_F(NoEntryOverlayTest, TypingWithoutAClickStillTakesTheNoEntryOverlaysAway)
{
    QWidget* top = showDayWithoutEntry();
    // Focus is given directly, with no click on the overlay.
    editor->setFocus();
    QTest::keyClick(top->windowHandle(), 'a');
    EXPECT_EQ(editor->text(), QStringLiteral("a"));
    EXPECT_FALSE(page->Text3[1]->isVisibleTo(page));
    EXPECT_FALSE(page->Text3[2]->isVisibleTo(page));
    // The next empty day shows them again.
    ASSERT_TRUE(openDay(2024, 5, 17));
    EXPECT_TRUE(page->Text3[2]->isVisibleTo(page));
}

TEST_F(EntryTest, TypingIntoAnEmptyEditorUsesTheStandardFormat)
{
    gSettingValues[15] = QStringLiteral("16711680");
    gSettingValues[16] = QStringLiteral("12");
    page->Combo1->addItem(QStringLiteral("ＭＳ 明朝"));
    page->Combo1->setCurrentText(QStringLiteral("ＭＳ 明朝"));
    ASSERT_TRUE(openDay(2024, 5, 16));
    editor->setFocus();
    insertText(QStringLiteral("a"));
    // The standard format comes from the font chosen in Combo1, the colour in setting 15, and the
    // size in setting 16 (12 pt gives 24 half-points); it is not bold.
    EXPECT_EQ(FormatAt(editor, 0), (RtfRunFormat{QStringLiteral("ＭＳ 明朝"), 24, 16711680, false}));
}

TEST_F(EntryTest, TheDayTextsFollowTheShownDay)
{
    ASSERT_TRUE(openDay(2024, 5, 16));
    // The 16th has no family anniversary, so the label shows "未登録".
    EXPECT_EQ(page->Label7->text(), QStringLiteral("未登録"));
    EXPECT_EQ(gShownDate.Month, 5);
    EXPECT_EQ(gShownDate.Day, 16);
}

TEST_F(EntryTest, ClosingThePageSavesAModifiedEntry)
{
    insertText(QStringLiteral("closing"));
    // Closing the page saves the modified entry without any day change.
    page->close();
    EXPECT_EQ(Cp932Decode(ReadFileBytes(entryPath(2024, 5, 15, ".txt"))), QStringLiteral("closing"));
}

TEST_F(EntryTest, TheTitleLineIsStyledOnlyWhenItsBreakLacksTheTitleSize)
{
    struct Case {
        const char* text;
        bool styled;
    };
    // Each case gives the typed text and whether its first character must end up in the title
    // colour (255) and size (14 pt, or 28 half-points).
    const Case cases[] = {
        {"one line only", false},
        {"a\nsecond line", false},
        {"title\nbody", true},
        {"title\n", true},
    };
    gSettingValues[12] = QStringLiteral("255");
    gSettingValues[13] = QStringLiteral("14");
    gSettingValues[16] = QStringLiteral("11");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ASSERT_TRUE(openDay(2024, 5, 16));
        insertText(QString::fromUtf8(c.text));
        ApplyHeadingLineStyle();
        const RtfRunFormat first = FormatAt(editor, 0);
        EXPECT_EQ(first.colour == 255 && first.halfPoints == 28, c.styled);
        // When a second line exists, its first character must not have taken the title size.
        const int lineEnd = static_cast<int>(editor->text().indexOf(QStringLiteral("\r\n")));
        if (lineEnd > 0 && lineEnd + 2 < editor->text().size()) {
            EXPECT_NE(FormatAt(editor, lineEnd + 2).halfPoints, 28);
        }
        // Cleared so the next case starts from an empty editor; the entry is empty, so the 16th is
        // not written.
        editor->clear();
    }
}

TEST_F(EntryTest, TheTitleSizeDoesNotLeakIntoTheNextLineTyped)
{
    gSettingValues[16] = QStringLiteral("11");
    ASSERT_TRUE(openDay(2024, 5, 16));
    insertText(QStringLiteral("title\n"));
    ApplyHeadingLineStyle();
    insertText(QStringLiteral("x"));
    EXPECT_EQ(editor->text(), QStringLiteral("title\r\nx"));
    // Position 7 is "x", after "title" (5) and CR LF (2); it must carry the entry size of 11 pt
    // (22 half-points), not the title size.
    EXPECT_EQ(FormatAt(editor, 7).halfPoints, 22);
}

TEST_F(EntryTest, AStyledTitleKeepsItsColourWhenTheSettingChanges)
{
    gSettingValues[12] = QStringLiteral("255");
    gSettingValues[13] = QStringLiteral("14");
    insertText(QStringLiteral("title\nbody"));
    ASSERT_TRUE(openDay(2024, 5, 16));
    // The title colour setting changes after the title was styled and saved.
    gSettingValues[12] = QStringLiteral("16711680");
    ASSERT_TRUE(openDay(2024, 5, 15));
    insertText(QStringLiteral(" more"));
    ASSERT_TRUE(openDay(2024, 5, 16));
    ASSERT_TRUE(openDay(2024, 5, 15));
    EXPECT_EQ(editor->text(), QStringLiteral("title\r\nbody more"));
    // The title keeps the colour it was saved with, even after another edit and save.
    EXPECT_EQ(FormatAt(editor, 0).colour, 255);
}

TEST_F(EntryTest, ALoadOfTheOpenDayAgainShowsTheFileAsItIsNow)
{
    insertText(QStringLiteral("最初の文"));
    ASSERT_TRUE(SaveDiaryEntry());
    // Reloads the open day straight from its file, with no change of day.
    LoadShownDayEntryFile();
    EXPECT_EQ(editor->text(), QStringLiteral("最初の文"));
    // Typed text is replaced by the file, as a discard does.
    insertText(QStringLiteral("追記"));
    // The typed addition is thrown away and the file's text is shown.
    LoadShownDayEntryFile();
    EXPECT_EQ(editor->text(), QStringLiteral("最初の文"));
    // A file written by someone else since is read again.
    WriteFileBytes(entryPath(2024, 5, 15), "{\\rtf1\\ansi\\ansicpg932 \\'95\\'ca\\'82\\'cc\\'93\\'fa}");
    LoadShownDayEntryFile();
    EXPECT_EQ(editor->text(), QStringLiteral("別の日"));
    // A load leaves the entry marked as unchanged.
    EXPECT_FALSE(EntryIsModified());
}
