/*
 * Tests the entry list window Form2 and the read-only day viewer Form7. SetUp shows the MDI frame
 * with the filled list maximised in it. clickCell scrolls to a cell and clicks the widget at its
 * centre. A Shift + left click on a real day opens the viewer with the day's saved rich text, its
 * date label and a fixed background; a missing or unreadable file gives an empty text. The
 * remaining cases check the layouts in twips, the column-width reset button, the hover help bands,
 * the pointer help and the back button.
 */
#include "app/MDIForm1.h"
#include "diary/Form2.h"
#include "diary/Form7.h"

#include <QMouseEvent>

#include "app/PageTabs.h"
#include "diary/Form1.h"
#include "tests/diary/EntryListFixture.h"

namespace {

class EntryViewerTest : public EntryListTest {
protected:
    void SetUp() override
    {
        EntryListTest::SetUp();
        // The frame is sized in twips and shown, the list is filled and maximised, and events are
        // processed so the geometry has settled before any click.
        mdiForm1().setGeometryTwips(90, 75, 15000, 10100);
        mdiForm1().show();
        FillEntryList();
        ShowWindowMaximised(form2());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&mdiForm1()));
        QCoreApplication::processEvents();
    }

    // A day's rich text as the editor saves it.
    void writeEntryRtf(int y, int m, int d, const QString& text)
    {
        // The file is saved through a RichTextBox, so it is in the editor's own RTF form; the
        // folder is created first.
        RichTextBox editor;
        editor.setText(text);
        const QString file = DayEntryFilePath(y, m, d);
        QDir().mkpath(QFileInfo(file).path());
        ASSERT_TRUE(editor.saveRtf(file));
    }

    void clickCell(int row, int col, Qt::KeyboardModifiers keys, Qt::MouseButton button = Qt::LeftButton)
    {
        // Scrolls the row to the top, except for header row 0, so the cell is on screen. The cell
        // centre is computed in twips from its left and top plus half its size, then converted to
        // pixels.
        if (row > 0) grid().setTopRow(row);
        QCoreApplication::processEvents();
        const QPoint p(TwipsToPx(grid().cellLeft(col) + grid().colWidth(col) / 2),
                       TwipsToPx(grid().cellTop(row) + grid().rowHeight(row) / 2));
        // The click goes to the child widget under that point, at the point mapped into that
        // widget's coordinates.
        QWidget* part = grid().childAt(p);
        ASSERT_NE(part, nullptr);
        QTest::mouseClick(part, button, keys, part->mapFrom(&grid(), p));
    }
    bool viewerShown() { return IsWindowShown(form7()); }
};

TEST_F(EntryViewerTest, ShiftClickShowsTheDaysRichTextWithTheEntryBackground)
{
    writeEntryRtf(2019, 5, 9, QStringLiteral("公園を散歩した。\r\n二行目"));
    writeEntryRtf(2020, 2, 29, QStringLiteral("閏日"));
    struct Case { int row, col; const char* label; const char* text; };
    // Row 60 in the 2020 column is 29 February, the leap day.
    const Case cases[] = {{EntryListRow(5, 9), 1, "2019年05月09日", "公園を散歩した。\r\n二行目"},
                          {60, 2, "2020年02月29日", "閏日"}};
    for (const Case& c : cases) {
        // The background is set to 0 before each click, so 13093375 afterwards shows that the
        // viewer set it.
        form7().RichTextBox1->setBackColor(0);
        clickCell(c.row, c.col, Qt::ShiftModifier);
        ASSERT_TRUE(viewerShown()) << c.label;
        EXPECT_EQ(form7().Label1->text(), QString::fromUtf8(c.label));
        EXPECT_EQ(form7().RichTextBox1->text(), QString::fromUtf8(c.text));
        EXPECT_EQ(form7().RichTextBox1->backColor(), 13093375);
    }
}

TEST_F(EntryViewerTest, DayWithoutAReadableEntryShowsItsDateWithAnEmptyText)
{
    writeEntryRtf(2019, 5, 9, QStringLiteral("前の日"));
    // Day 10 has no file, and day 11 holds bytes that are not rich text.
    const QString broken = DayEntryFilePath(2019, 5, 11);
    WriteFileBytes(broken, "not rich text");
    clickCell(EntryListRow(5, 9), 1, Qt::ShiftModifier);
    // Set after a good day is shown. Both later clicks keep 255, empty the text and still update
    // the date label.
    form7().RichTextBox1->setBackColor(255);
    for (int day : {10, 11}) {
        clickCell(EntryListRow(5, day), 1, Qt::ShiftModifier);
        EXPECT_EQ(form7().Label1->text(), QStringLiteral("2019年05月%1日").arg(day));
        EXPECT_EQ(form7().RichTextBox1->text(), QString()) << day;
        EXPECT_EQ(form7().RichTextBox1->backColor(), 255);
    }
}

TEST_F(EntryViewerTest, OnlyShiftAloneWithTheLeftButtonOnAnExistingDayOpensTheViewer)
{
    writeEntryRtf(2019, 5, 9, QStringLiteral("日記"));
    struct Case { const char* name; int row, col; Qt::KeyboardModifiers keys; Qt::MouseButton button; };
    // Each case changes one thing from a valid Shift + left click. Row 0 and column 0 are headers,
    // and row 60 in the 2019 column is not a real date.
    const Case cases[] = {
        {"plain click", EntryListRow(5, 9), 1, Qt::NoModifier, Qt::LeftButton},
        {"Shift+Ctrl", EntryListRow(5, 9), 1, Qt::ShiftModifier | Qt::ControlModifier, Qt::LeftButton},
        {"Shift+Alt", EntryListRow(5, 9), 1, Qt::ShiftModifier | Qt::AltModifier, Qt::LeftButton},
        {"right button", EntryListRow(5, 9), 1, Qt::ShiftModifier, Qt::RightButton},
        {"year header", 0, 1, Qt::ShiftModifier, Qt::LeftButton},
        {"day header", EntryListRow(5, 9), 0, Qt::ShiftModifier, Qt::LeftButton},
        {"29 February 2019", 60, 1, Qt::ShiftModifier, Qt::LeftButton},
    };
    for (const Case& c : cases) {
        clickCell(c.row, c.col, c.keys, c.button);
        EXPECT_FALSE(viewerShown()) << c.name;
    }
}

TEST_F(EntryViewerTest, ViewerStaysBesideTheListUntilItsBackButton)
{
    writeEntryRtf(2019, 5, 9, QStringLiteral("日記"));
    clickCell(EntryListRow(5, 9), 1, Qt::ShiftModifier);
    ASSERT_TRUE(viewerShown());
    EXPECT_TRUE(IsWindowShown(form2()));
    // The viewer is read-only and the list stays shown beside it until Command1 is clicked.
    EXPECT_TRUE(form7().RichTextBox1->isReadOnly());
    form7().Command1_Click();
    EXPECT_FALSE(viewerShown());
}

TEST_F(EntryViewerTest, ViewerLayoutFollowsItsSize)
{
    Form7& v = form7();
    // Resizes, flushes posted events, then sends an explicit resize so the handler sees the new
    // size. Worked: a 9000 × 6000 twip window gives the button at 7400, a text width of 8360 and a
    // text height of 4640.
    v.resize(TwipsToPx(9000), TwipsToPx(6000));
    QCoreApplication::sendPostedEvents();
    QResizeEvent resize(v.size(), v.size());
    QCoreApplication::sendEvent(&v, &resize);
    EXPECT_EQ(v.Command1->x(), TwipsToPx(9000 - 1600));
    EXPECT_EQ(v.RichTextBox1->width(), TwipsToPx(9000 - 240 - 400));
    EXPECT_EQ(v.RichTextBox1->height(), TwipsToPx(6000 - 660 - 700));
}

TEST_F(EntryViewerTest, ListLayoutFollowsTheWindowAndKeepsTheQuitButtonAtTheFrameEdge)
{
    Form2& w = form2();
    QResizeEvent resize(w.size(), w.size());
    QCoreApplication::sendEvent(&w, &resize);
    // The grid is the window less 660 twips wide and less 720 + 700 twips high. The quit button
    // sits 1600 twips in from the frame's right edge.
    EXPECT_EQ(w.VSFlexGrid1->width(), TwipsToPx(PxToTwips(w.width()) - 660));
    EXPECT_EQ(w.VSFlexGrid1->height(), TwipsToPx(PxToTwips(w.height()) - 720 - 700));
    EXPECT_EQ(mdiForm1().Picture3[3]->x(), TwipsToPx(mdiForm1().widthTwips() - 1600));
}

TEST_F(EntryViewerTest, ColumnWidthResetIsOfferedAfterTheUserWidensAColumn)
{
    Form2& w = form2();
    // A row resize (5, -1) does not enable the reset button; a column resize (-1, 3) does.
    w.VSFlexGrid1_AfterUserResize(5, -1);
    EXPECT_FALSE(w.Command1->isEnabled());
    w.VSFlexGrid1_AfterUserResize(-1, 3);
    ASSERT_TRUE(w.Command1->isEnabled());
    grid().setColWidth(3, 4500);
    w.Command1_Click();
    // The reset sets all 11 year columns to 2400 and day column 0 to 900, then disables the button
    // again.
    for (int c = 1; c <= 11; ++c) EXPECT_EQ(grid().colWidth(c), 2400) << c;
    EXPECT_EQ(grid().colWidth(0), 900);
    EXPECT_FALSE(w.Command1->isEnabled());
    EXPECT_TRUE(grid().isVisibleTo(&w));
}

TEST_F(EntryViewerTest, GridHelpAlternatesInBandsDownTheList)
{
    const QString resize = QStringLiteral("  入力された日記の全データです。列幅,行高さは変更可能です。");
    const QString shift = QStringLiteral("  入力された日記の全データです。Shift+クリックで大きい表示になります。");
    struct Case { double y; const QString* text; };
    // The cases pin the band borders with fractional y on each side of 750 and 1250. 300 is still
    // in the resize text, while 500 is already in the Shift text.
    const Case cases[] = {{0, &resize},     {299, &resize}, {300, &resize}, {500, &shift},  {750, &shift},
                          {750.5, &shift},  {751, &resize}, {999, &resize}, {1000, &shift}, {1250.5, &shift},
                          {1251.5, &resize}, {1249.5, &shift}};
    for (const Case& c : cases) EXPECT_EQ(EntryListHoverText(c.y), *c.text) << c.y;
}

TEST_F(EntryViewerTest, PointerHelpOfTheListsControls)
{
    Form2& w = form2();
    struct Case { QWidget* control; const char* text; };
    const Case cases[] = {{w.Command1, "列幅を初期値に戻します。"},
                          {w.Command2, "日記/暦のページに戻ります。"},
                          {w.検索箱, "検索するキーワードを入力してください。"},
                          {w.再表示2, "検索結果を破棄して全表示画面に戻ります。"},
                          {w.全検索, "入力したキーワードで検索を開始します。"}};
    for (const Case& c : cases) {
        // The move is sent to the control's centre, with its global position mapped as well.
        const QPointF at = c.control->rect().center();
        QMouseEvent move(QEvent::MouseMove, at, c.control->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(c.control, &move);
        EXPECT_EQ(mdiForm1().Label1->text(), QString::fromUtf8(c.text));
    }
}

TEST_F(EntryViewerTest, BackButtonReturnsToTheDiaryPage)
{
    form2().Command2_Click();
    EXPECT_FALSE(IsWindowShown(form2()));
    EXPECT_TRUE(IsWindowShown(form1()));
    // The current page must also switch to the diary tab.
    EXPECT_EQ(gCurrentPage, PageTabDiary);
}

}  // namespace
