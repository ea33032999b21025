/*
 * Drives a shown FlexGrid through real Qt mouse and key events and checks its addressing, sizing,
 * callbacks, editing, sorting, colours and scrolling. The GridTest fixture builds a 6x5 grid with
 * one fixed row and one fixed column, fills every cell with its "row,col" text, and records each
 * callback into vectors. Each test then compares what the grid reported with what the simulated
 * user did. Sizes are in twips, 15 to a pixel here, converted with TwipsToPx and PxToTwips. The
 * helpers send each event to whichever widget lies under the grid point.
 */
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>
#include <vector>

#include "platform/Controls.h"
#include "platform/FlexGrid.h"
#include "platform/Twips.h"

namespace {

constexpr int kBlue = 0xFF0000;  // colour numbers carry red in the low byte

// One recorded callback with its name and two numbers: row and column for enter and edit, or the
// resized row and column for resize, with -1 on the axis not resized.
struct Event {
    std::string kind;
    int a = 0, b = 0;
    bool operator==(const Event&) const = default;
};
// Lets gtest print Event values when a vector comparison fails.
std::ostream& operator<<(std::ostream& os, const Event& e) { return os << e.kind << "(" << e.a << "," << e.b << ")"; }

// A shown grid of 6 rows x 5 columns with a fixed row and column, every size
// a whole number of pixels, and every event recorded.
class GridTest : public ::testing::Test {
protected:
    // The grid must be shown and exposed before any test body runs, because clicks, grabs and
    // childAt need laid-out widgets; a failed ASSERT here skips the body.
    void SetUp() override
    {
        grid.resize(600, 400);
        grid.setRows(6);
        grid.setCols(5);
        grid.setFixedRows(1);
        grid.setFixedCols(1);
        grid.setAllColWidths(1500);  // 100 px
        grid.setAllRowHeights(450);  // 30 px
        grid.setAllowUserResizing(true, true);
        for (int r = 0; r < 6; ++r)
            for (int c = 0; c < 5; ++c) grid.setText(r, c, QStringLiteral("%1,%2").arg(r).arg(c));
        // Records the cell under the pointer and the current cell at the moment of mouse-down, so
        // tests can tell that mouse-down comes before the current cell moves.
        grid.onMouseDown = [this](const MouseArgs& m) {
            downs.push_back(m);
            rowColAtDown.push_back({grid.mouseRow(), grid.mouseCol()});
            currentAtDown.push_back({grid.currentRow(), grid.currentCol()});
        };
        grid.onMouseMove = [this](const MouseArgs& m) { moves.push_back(m); };
        grid.onEnterCell = [this] { events.push_back({"enter", grid.currentRow(), grid.currentCol()}); };
        grid.onAfterEdit = [this](int r, int c) { events.push_back({"edit", r, c}); };
        grid.onAfterUserResize = [this](int r, int c) { events.push_back({"resize", r, c}); };
        grid.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    }

    // Centre of a cell in grid pixels.
    QPoint centre(int row, int col) const
    {
        // Half the size in twips is added to the cell's left or top before converting. For
        // example, column 2 starts at 1500+1500 = 3000 twips, so its centre is 3750/15 = 250 px.
        return {TwipsToPx(grid.cellLeft(col) + grid.colWidth(col) / 2), TwipsToPx(grid.cellTop(row) + grid.rowHeight(row) / 2)};
    }
    // QTest delivers an event to the widget named, not to whatever lies under the point, so events
    // go to the innermost child there, or to the grid when there is none.
    QWidget* partAt(QPoint p) const
    {
        QWidget* w = grid.childAt(p);
        return w ? w : const_cast<FlexGrid*>(&grid);
    }
    void click(QPoint p, Qt::MouseButton b = Qt::LeftButton, Qt::KeyboardModifiers m = {})
    {
        QWidget* w = partAt(p);
        QTest::mouseClick(w, b, m, w->mapFrom(&grid, p));
    }
    void doubleClick(QPoint p)
    {
        QWidget* w = partAt(p);
        const QPoint local = w->mapFrom(&grid, p);
        // A real double click arrives as press, release, double-click, release; mouseDClick alone
        // would lack the first press and release.
        QTest::mousePress(w, Qt::LeftButton, {}, local);
        QTest::mouseRelease(w, Qt::LeftButton, {}, local);
        QTest::mouseDClick(w, Qt::LeftButton, {}, local);
        QTest::mouseRelease(w, Qt::LeftButton, {}, local);
    }
    void move(QPoint p, Qt::MouseButtons held = {}, Qt::KeyboardModifiers m = {})
    {
        QWidget* w = partAt(p);
        const QPoint local = w->mapFrom(&grid, p);
        // QTest's move cannot carry held buttons or modifiers, so the move event is built and sent
        // by hand.
        QMouseEvent e(QEvent::MouseMove, local, w->mapToGlobal(local), Qt::NoButton, held, m);
        QApplication::sendEvent(w, &e);
    }
    // Drags from one grid point to another with the left button, as a user resizing a header.
    void drag(QPoint from, QPoint to)
    {
        QWidget* w = partAt(from);
        QTest::mousePress(w, Qt::LeftButton, {}, w->mapFrom(&grid, from));
        // Four moves all go to the widget pressed on, as a grabbed drag does; from x 299 to 339
        // the steps land at 309, 319, 329 and 339.
        for (int step = 1; step <= 4; ++step) {
            const QPoint p = from + (to - from) * step / 4;
            const QPoint local = w->mapFrom(&grid, p);
            QMouseEvent e(QEvent::MouseMove, local, w->mapToGlobal(local), Qt::NoButton, Qt::LeftButton, {});
            QApplication::sendEvent(w, &e);
        }
        QTest::mouseRelease(w, Qt::LeftButton, {}, w->mapFrom(&grid, to));
    }
    // One click on a cell of a list column opens its drop-down editor.
    QComboBox* openListEditor(int row, int col)
    {
        // Deleting it first keeps findChild from returning the old combo box instead of the new
        // one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // an editor closed before
        click(centre(row, col));
        return grid.findChild<QComboBox*>();
    }
    // Text as an input method delivers it, for characters beyond ASCII.
    static void type(QWidget* w, const QString& text)
    {
        // Key code 0 with only the text, and no release event.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, text);
        QApplication::sendEvent(w, &press);
    }
    // Reads a pixel of a fresh rendering, so colours are checked as drawn rather than as stored.
    QColor pixel(QPoint p) { return grid.grab().toImage().pixelColor(p); }

    FlexGrid grid;
    std::vector<MouseArgs> downs, moves;
    // One entry for each mouse-down, in step with downs.
    std::vector<std::pair<int, int>> rowColAtDown, currentAtDown;
    std::vector<Event> events;
};

// Changing the fixed counts must not shift the data: cell (0,0) keeps its text, and the first row
// and column keep their sizes whether or not they are fixed.
TEST_F(GridTest, FixedCellsAreAddressableLikeAnyOtherAndSurviveChangingTheFixedCounts)
{
    struct Case { int fixedRows, fixedCols; };
    for (const Case c : {Case{0, 0}, Case{1, 0}, Case{0, 1}, Case{1, 1}}) {
        grid.setFixedRows(c.fixedRows);
        grid.setFixedCols(c.fixedCols);
        SCOPED_TRACE(testing::Message() << c.fixedRows << "/" << c.fixedCols);
        EXPECT_EQ(grid.rows(), 6);
        EXPECT_EQ(grid.cols(), 5);
        EXPECT_EQ(grid.text(0, 0), "0,0");
        EXPECT_EQ(grid.text(0, 3), "0,3");
        EXPECT_EQ(grid.text(4, 0), "4,0");
        EXPECT_EQ(grid.text(5, 4), "5,4");
        EXPECT_EQ(grid.colWidth(0), 1500);
        EXPECT_EQ(grid.rowHeight(0), 450);
    }
}

// Out-of-range writes are dropped without growing the grid; out-of-range reads give empty text or
// a width of 0.
TEST_F(GridTest, ReadsOutsideTheGridAreEmptyAndWritesOutsideAreRefused)
{
    grid.setText(6, 0, "x");
    grid.setText(-1, 2, "x");
    grid.setCellBackColor({9, 9}, kBlue);
    EXPECT_EQ(grid.text(6, 0), "");
    EXPECT_EQ(grid.text(0, -1), "");
    EXPECT_EQ(grid.rows(), 6);
    EXPECT_EQ(grid.colWidth(7), 0);
}

// Sizes are snapped to whole pixels: 710 twips is stored as 47 px = 705 twips, and 453 as 450. A
// hidden column has width 0 and gets 705 back when shown.
TEST_F(GridTest, SizesAreTwipsOfWholePixelsSoThatSumsAreCellPositions)
{
    grid.setFixedRows(0);
    grid.setFixedCols(0);
    grid.setColWidth(1, 710);  // 47.3 px
    grid.setRowHeight(2, 453);  // 30.2 px
    EXPECT_EQ(grid.colWidth(1), 705);
    EXPECT_EQ(grid.rowHeight(2), 450);
    EXPECT_EQ(grid.cellLeft(2), grid.colWidth(0) + grid.colWidth(1));
    EXPECT_EQ(grid.cellTop(3), grid.rowHeight(0) + grid.rowHeight(1) + grid.rowHeight(2));
    grid.setColHidden(1, true);
    EXPECT_EQ(grid.colWidth(1), 0);
    EXPECT_EQ(grid.cellLeft(2), grid.colWidth(0));
    grid.setColHidden(1, false);
    EXPECT_EQ(grid.colWidth(1), 705);
}

TEST_F(GridTest, MouseRowAndColumnNameTheCellUnderThePointerAndMinusOneOutside)
{
    grid.setRows(4);
    grid.setCols(3);
    struct Case { QPoint at; int row, col; };
    // {right+20, 50}: y 50 lies in row 1 (30..60 px), so the row is 1 and the column is -1.
    const int right = TwipsToPx(grid.cellLeft(2) + grid.colWidth(2)), bottom = TwipsToPx(grid.cellTop(3) + grid.rowHeight(3));
    const std::vector<Case> cases = {
        {centre(2, 1), 2, 1},          {centre(0, 2), 0, 2},  // header row
        {centre(3, 0), 3, 0},          {centre(0, 0), 0, 0},  // header column and corner
        {{right + 20, 50}, 1, -1},     {{50, bottom + 20}, -1, 0},
        {{right + 20, bottom + 20}, -1, -1},
    };
    for (const Case& c : cases) {
        move(c.at);
        EXPECT_EQ(grid.mouseRow(), c.row) << c.at.x() << "," << c.at.y();
        EXPECT_EQ(grid.mouseCol(), c.col) << c.at.x() << "," << c.at.y();
    }
}

// Each click starts from current cell (1,1), which the handler must still see at mouse-down; only
// afterwards does the cell move to (3,2). The coordinates come back in twips.
TEST_F(GridTest, MouseDownCarriesButtonShiftAndTwipsAndComesBeforeTheCurrentCellMoves)
{
    struct Case { Qt::MouseButton button; Qt::KeyboardModifiers mods; int code, shift; };
    const std::vector<Case> cases = {
        {Qt::LeftButton, {}, MouseButton::Left, 0},
        {Qt::LeftButton, Qt::ShiftModifier, MouseButton::Left, ShiftState::Shift},
        {Qt::RightButton, Qt::ShiftModifier | Qt::ControlModifier, MouseButton::Right, ShiftState::Shift | ShiftState::Ctrl},
    };
    const QPoint at = centre(3, 2);
    for (const Case& c : cases) {
        downs.clear();
        currentAtDown.clear();
        grid.setCurrentCell(1, 1);
        click(at, c.button, c.mods);
        ASSERT_EQ(downs.size(), 1u);
        EXPECT_EQ(downs[0].button, c.code);
        EXPECT_EQ(downs[0].shift, c.shift);
        EXPECT_EQ(downs[0].x, PxToTwips(at.x()));
        EXPECT_EQ(downs[0].y, PxToTwips(at.y()));
        EXPECT_EQ(rowColAtDown.back(), std::make_pair(3, 2));
        EXPECT_EQ(currentAtDown[0], std::make_pair(1, 1));
        EXPECT_EQ(grid.currentRow(), 3);
        EXPECT_EQ(grid.currentCol(), 2);
    }
}

// A move with the left button held and Shift pressed reports both, and updates mouseRow and
// mouseCol.
TEST_F(GridTest, MouseMoveReportsHeldButtonShiftAndPosition)
{
    move(centre(2, 3), Qt::LeftButton, Qt::ShiftModifier);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].button, MouseButton::Left);
    EXPECT_EQ(moves[0].shift, ShiftState::Shift);
    EXPECT_EQ(moves[0].x, PxToTwips(centre(2, 3).x()));
    EXPECT_EQ(moves[0].y, PxToTwips(centre(2, 3).y()));
    EXPECT_EQ(grid.mouseRow(), 2);
    EXPECT_EQ(grid.mouseCol(), 3);
}

// Setting the cell, resizing, sorting and clearing by code raise no enter-cell. A second click on
// the same cell raises none either; Down then raises one for row 5.
TEST_F(GridTest, EnterCellFiresForTheUserOnlyOncePerMove)
{
    grid.setCurrentCell(2, 2);
    grid.setRows(8);
    grid.sort(true);
    grid.clear();
    EXPECT_TRUE(events.empty());
    click(centre(4, 3));
    click(centre(4, 3));
    QTest::keyClick(grid.childAt(centre(4, 3)), Qt::Key_Down);
    EXPECT_EQ(events, (std::vector<Event>{{"enter", 4, 3}, {"enter", 5, 3}}));
}

// Header, corner and header-column clicks report their row and column at mouse-down, but they
// leave the current cell where it was and raise no enter-cell.
TEST_F(GridTest, HeaderAndCornerClicksReportRowZeroAndLeaveTheCurrentCell)
{
    grid.setCurrentCell(2, 2);
    click(centre(0, 3));
    click(centre(0, 0));
    click(centre(4, 0));
    ASSERT_EQ(rowColAtDown.size(), 3u);
    EXPECT_EQ(rowColAtDown[0], std::make_pair(0, 3));
    EXPECT_EQ(rowColAtDown[1], std::make_pair(0, 0));
    EXPECT_EQ(rowColAtDown[2], std::make_pair(4, 0));
    EXPECT_EQ(grid.currentRow(), 2);
    EXPECT_EQ(grid.currentCol(), 2);
    EXPECT_TRUE(events.empty());
}

// A fresh grid with one fixed row starts at (1,0). Clear keeps the current cell, and shrinking
// clamps it to the last row and column, (2,1) in a 3x2 grid.
TEST_F(GridTest, CurrentCellStaysValidThroughClearsAndShrinking)
{
    FlexGrid fresh;
    fresh.setRows(3);
    fresh.setCols(3);
    fresh.setFixedRows(1);
    EXPECT_EQ(fresh.currentRow(), 1);
    EXPECT_EQ(fresh.currentCol(), 0);

    grid.setCurrentCell(5, 4);
    grid.clear();
    EXPECT_EQ(grid.text(5, 4), "");
    EXPECT_EQ(grid.text(0, 1), "");
    EXPECT_EQ(grid.currentRow(), 5);
    EXPECT_EQ(grid.currentCol(), 4);
    grid.setRows(3);
    grid.setCols(2);
    EXPECT_EQ(grid.currentRow(), 2);
    EXPECT_EQ(grid.currentCol(), 1);
    // The shrunk grid still takes clicks on its cells.
    click(centre(1, 1));
    // The click raises enter because the current cell moves from (2,1) to (1,1).
    EXPECT_EQ(events, (std::vector<Event>{{"enter", 1, 1}}));
}

// Texts kept in a fill's store read back as set, through a clear and a
// refill that writes into the memory the first fill's texts left, a text
// still held from the first fill, later writes and a resized grid.
TEST_F(GridTest, TextsOfAFillReadBackThroughRefillsAndResizes)
{
    // Each fill writes its texts through the TextStore that fillTexts hands over, with a new word
    // each time, so a stale read would show the wrong word.
    const auto fill = [this](const QString& word) {
        grid.fillTexts([&](TextStore& texts) {
            for (int r = 0; r < grid.rows(); ++r)
                for (int c = 0; c < grid.cols(); ++c)
                    grid.setText(r, c, texts.keep(QStringLiteral("%1%2-%3").arg(word).arg(r).arg(c)));
        });
    };
    const auto expectAll = [this](const QString& word) {
        for (int r = 0; r < grid.rows(); ++r)
            for (int c = 0; c < grid.cols(); ++c) EXPECT_EQ(grid.text(r, c), QStringLiteral("%1%2-%3").arg(word).arg(r).arg(c));
    };
    fill(QStringLiteral("朝"));
    expectAll(QStringLiteral("朝"));
    const QString held = grid.text(2, 3);

    grid.clear();
    fill(QStringLiteral("夜"));
    expectAll(QStringLiteral("夜"));
    EXPECT_EQ(held, QStringLiteral("朝2-3"));

    grid.clear();
    fill(QStringLiteral("昼"));
    grid.setText(1, 1, QStringLiteral("書き直し"));
    // Adding rows and dropping columns keeps both the rewritten text and the stored texts; the new
    // rows 6..8 start empty.
    grid.setRows(9);
    grid.setCols(3);
    EXPECT_EQ(grid.text(1, 1), QStringLiteral("書き直し"));
    EXPECT_EQ(grid.text(5, 2), QStringLiteral("昼5-2"));
    EXPECT_EQ(grid.text(0, 2), QStringLiteral("昼0-2"));
    EXPECT_EQ(grid.text(8, 2), "");
    EXPECT_EQ(held, QStringLiteral("朝2-3"));
}

// Return commits the edit and raises one after-edit. Escape drops the typed text and raises none,
// and setText by code never raises one. Each double click also raises enter for its new cell.
TEST_F(GridTest, TypedEditsRaiseAfterEditOnceAndCodeWritesNever)
{
    grid.setEditable(true);
    grid.setText(2, 2, "by code");
    doubleClick(centre(2, 2));
    auto* editor = grid.findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, "typed");
    QTest::keyClick(editor, Qt::Key_Return);
    // Lets any queued work from closing the editor finish before the text is read.
    QApplication::processEvents();
    EXPECT_EQ(grid.text(2, 2), "typed");

    doubleClick(centre(3, 2));
    editor = grid.findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, "dropped");
    QTest::keyClick(editor, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(grid.text(3, 2), "3,2");

    EXPECT_EQ(events, (std::vector<Event>{{"enter", 2, 2}, {"edit", 2, 2}, {"enter", 3, 2}}));
}

// Without setEditable, the double click opens no line editor and the typed keys leave the text
// unchanged.
TEST_F(GridTest, EditingOffLeavesCellsAlone)
{
    doubleClick(centre(2, 2));
    QTest::keyClicks(grid.childAt(centre(2, 2)), "abc");
    EXPECT_EQ(grid.findChild<QLineEdit*>(), nullptr);
    EXPECT_EQ(grid.text(2, 2), "2,2");
}

// A plain list "a|b|c" gives a non-editable combo with three items; choosing "b" stores it and
// raises one after-edit.
TEST_F(GridTest, ChoosingFromAColumnsDropDownStoresTheItem)
{
    grid.setEditable(true);
    grid.setColComboList(3, "a|b|c");
    QComboBox* combo = openListEditor(2, 3);
    ASSERT_NE(combo, nullptr);
    EXPECT_FALSE(combo->isEditable());
    ASSERT_EQ(combo->count(), 3);
    EXPECT_EQ(combo->itemText(1), "b");

    QTest::mouseClick(combo, Qt::LeftButton);  // opens the list
    QAbstractItemView* list = combo->view();
    ASSERT_TRUE(list->isVisible());
    // The list ignores a release that follows its opening too closely, as a person's would not.
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(1, 0)).center());
    EXPECT_EQ(grid.text(2, 3), "b");
    EXPECT_EQ(events, (std::vector<Event>{{"enter", 2, 3}, {"edit", 2, 3}}));
}

// A leading bar makes the combo editable, and the empty first and last pieces are dropped, which
// leaves two items.
TEST_F(GridTest, AListBeginningWithABarAlsoTakesTypedText)
{
    grid.setEditable(true);
    grid.setColComboList(4, QStringLiteral("|日本語|英語|"));
    QComboBox* combo = openListEditor(1, 4);
    ASSERT_NE(combo, nullptr);
    ASSERT_TRUE(combo->isEditable());
    ASSERT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->itemText(0), QStringLiteral("日本語"));
    EXPECT_EQ(combo->itemText(1), QStringLiteral("英語"));
    combo->lineEdit()->selectAll();
    type(combo->lineEdit(), QStringLiteral("その他"));
    QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(grid.text(1, 4), QStringLiteral("その他"));
    EXPECT_EQ(combo->count(), 2);  // typed text does not join the list
    EXPECT_EQ(events, (std::vector<Event>{{"enter", 1, 4}, {"edit", 1, 4}}));

    // A typed beginning of a listed entry stays as typed, also letter by letter.
    for (const bool oneByOne : {false, true}) {
        combo = openListEditor(2, 4);
        ASSERT_NE(combo, nullptr);
        combo->lineEdit()->selectAll();
        if (oneByOne)
            for (const QChar c : QStringLiteral("日本")) type(combo->lineEdit(), QString(c));
        else
            type(combo->lineEdit(), QStringLiteral("日本"));
        QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(grid.text(2, 4), QStringLiteral("日本")) << oneByOne;
    }
}

// Arrow keys change the closed combo's selection, but the cell keeps "x" until Return commits; two
// Downs from "x" land on "z".
TEST_F(GridTest, ArrowKeysOnAClosedDropDownWaitForEnter)
{
    grid.setEditable(true);
    grid.setColComboList(2, "x|y|z");
    grid.setText(3, 2, "x");
    QComboBox* combo = openListEditor(3, 2);
    ASSERT_NE(combo, nullptr);
    QTest::keyClick(combo, Qt::Key_Down);
    QTest::keyClick(combo, Qt::Key_Down);
    EXPECT_EQ(grid.text(3, 2), "x");
    QTest::keyClick(combo, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(grid.text(3, 2), "z");
    EXPECT_EQ(events, (std::vector<Event>{{"enter", 3, 2}, {"edit", 3, 2}}));
}

// Numbers sort by value, so -1 comes first and 9.5 falls between 9 and 10. Empty keys come first
// when ascending, and date texts sort in date order. Columns 0 and 3 travel with the key, showing
// that whole rows move.
TEST_F(GridTest, SortMovesWholeDataRowsComparingNumbersByValue)
{
    grid.setRows(6);
    struct Case { std::vector<QString> keys; bool ascending; std::vector<QString> expected; };
    const std::vector<Case> cases = {
        {{"10", "9", "100", "9.5", "-1"}, true, {"-1", "9", "9.5", "10", "100"}},
        {{"10", "9", "100", "9.5", "-1"}, false, {"100", "10", "9.5", "9", "-1"}},
        {{"b", "", "A", "a", "c"}, true, {"", "A", "a", "b", "c"}},  // equal keys keep their order
        {{"2020/05/03", "1999/12/31", "2020/01/01", "", "2200/01/01"}, true,
         {"", "1999/12/31", "2020/01/01", "2020/05/03", "2200/01/01"}},
    };
    for (const Case& c : cases) {
        for (int r = 1; r <= 5; ++r) {
            grid.setText(r, 2, c.keys[r - 1]);
            grid.setText(r, 3, "row of " + c.keys[r - 1]);
            grid.setText(r, 0, QString::number(r));
        }
        // The sort key is the current column.
        grid.setCurrentCol(2);
        grid.sort(c.ascending);
        for (int r = 1; r <= 5; ++r) {
            EXPECT_EQ(grid.text(r, 2), c.expected[r - 1]) << r;
            EXPECT_EQ(grid.text(r, 3), "row of " + c.expected[r - 1]);
        }
        EXPECT_EQ(grid.text(0, 2), "0,2");  // the header row stays
    }
}

// Sorting by fixed column 0 brings key "1" (formerly row 2) to row 1, with its "2,1" text and its
// blue cells from columns 1 to 4.
TEST_F(GridTest, SortByTheFixedColumnAndRowColoursTravelWithTheirRows)
{
    grid.setRows(4);
    grid.setText(1, 0, "3");
    grid.setText(2, 0, "1");
    grid.setText(3, 0, "2");
    grid.setCellBackColor({2, 1, 2, 4}, kBlue);
    grid.setCurrentCol(0);
    grid.sort(true);
    EXPECT_EQ(grid.text(1, 0), "1");
    EXPECT_EQ(grid.text(1, 1), "2,1");
    EXPECT_EQ(grid.cellBackColor(1, 3), kBlue);
    EXPECT_NE(grid.cellBackColor(2, 3), kBlue);
}

// A 40 px drag adds 40*15 twips, and a 20 px row drag adds 300. Each drag raises one
// after-user-resize, while size changes made by code raise nothing.
TEST_F(GridTest, DraggingAColumnOrRowBorderRaisesAfterUserResizeOnce)
{
    // Just left of column 2's right edge and halfway down the header row: x = 4500/15 - 1 = 299, y
    // = 15.
    const QPoint colBorder(TwipsToPx(grid.cellLeft(2) + grid.colWidth(2)) - 1, TwipsToPx(grid.rowHeight(0)) / 2);
    drag(colBorder, colBorder + QPoint(40, 0));
    EXPECT_EQ(grid.colWidth(2), 1500 + 40 * 15);

    const QPoint rowBorder(TwipsToPx(grid.colWidth(0)) / 2, TwipsToPx(grid.cellTop(3) + grid.rowHeight(3)) - 1);
    drag(rowBorder, rowBorder + QPoint(0, 20));
    EXPECT_EQ(grid.rowHeight(3), 450 + 20 * 15);

    grid.setColWidth(2, 900);
    grid.setAllRowHeights(600);
    EXPECT_EQ(events, (std::vector<Event>{{"resize", -1, 2}, {"resize", 3, -1}}));
}

TEST_F(GridTest, WithoutUserResizingADragChangesNothing)
{
    grid.setAllowUserResizing(false, false);
    const QPoint colBorder(TwipsToPx(grid.cellLeft(2) + grid.colWidth(2)) - 1, TwipsToPx(grid.rowHeight(0)) / 2);
    drag(colBorder, colBorder + QPoint(40, 0));
    EXPECT_EQ(grid.colWidth(2), 1500);
    EXPECT_TRUE(events.empty());
}

// The back colour fills data cells and the fixed colour fills headers unless a cell colour
// overrides them. A range whose corners are given in reverse, {3,2,2,1}, still covers
// (2,1)..(3,2). Texts are emptied where pixels are read so glyphs do not cover them.
TEST_F(GridTest, CellColoursReadBackAndShowOnScreen)
{
    grid.setBackColor(NumberFromColor(QColor(250, 250, 250)));
    grid.setBackColorFixed(NumberFromColor(QColor(94, 71, 53)));
    const int cyan = NumberFromColor(QColor(0, 255, 255));
    grid.setCellBackColor({3, 2, 2, 1}, cyan);  // corners in either order
    grid.setCellForeColor({0, 1}, 0xFFFFFF);
    grid.setCellFontSize({2, 2}, 6);
    EXPECT_EQ(grid.cellBackColor(2, 1), cyan);
    EXPECT_EQ(grid.cellBackColor(3, 2), cyan);
    EXPECT_EQ(grid.cellBackColor(4, 2), NumberFromColor(QColor(250, 250, 250)));
    EXPECT_EQ(grid.cellBackColor(0, 3), NumberFromColor(QColor(94, 71, 53)));
    EXPECT_EQ(grid.cellForeColor(0, 1), 0xFFFFFF);
    EXPECT_EQ(grid.cellFontSize(2, 2), 6.0);

    grid.setText(2, 1, "");
    grid.setText(0, 4, "");
    EXPECT_EQ(pixel(centre(2, 1)), QColor(0, 255, 255));
    EXPECT_EQ(pixel(centre(4, 3)), QColor(250, 250, 250));
    EXPECT_EQ(pixel(centre(0, 4)), QColor(94, 71, 53));
    // 30 px right of the corner's centre is x 80, still inside the 100 px corner cell.
    EXPECT_EQ(pixel(centre(0, 0) + QPoint(30, 0)), QColor(94, 71, 53));
}

// Hidden rows and columns take no space: row 3 starts where row 1 ends, and column 1 starts at 0.
// Unhiding them all puts column 1 back at 1500.
TEST_F(GridTest, HiddenRowsAndColumnsGiveTheirPlaceToTheNext)
{
    grid.setRowHidden(2, true);
    grid.setColHidden(0, true);
    EXPECT_TRUE(grid.isRowHidden(2));
    move(centre(3, 1));
    EXPECT_EQ(grid.mouseRow(), 3);
    EXPECT_EQ(grid.mouseCol(), 1);
    EXPECT_EQ(grid.cellTop(3), grid.cellTop(1) + grid.rowHeight(1));
    EXPECT_EQ(grid.cellLeft(1), 0);
    grid.setAllRowsHidden(false);
    grid.setAllColsHidden(false);
    EXPECT_FALSE(grid.isRowHidden(2));
    EXPECT_EQ(grid.cellLeft(1), 1500);
}

// Fitting columns 2..3 with no extra makes column 2 at least as wide as its long text; a second
// call adds exactly 300 twips to that width.
TEST_F(GridTest, AutoSizeFitsTheWidestTextPlusTheExtra)
{
    grid.setText(3, 2, "a much longer text than the others");
    grid.autoSizeCols(2, 3, 0);
    const int fitted = grid.colWidth(2);
    EXPECT_GT(fitted, grid.colWidth(3));
    EXPECT_GE(TwipsToPx(fitted), QFontMetrics(grid.font()).horizontalAdvance("a much longer text than the others"));
    grid.autoSizeCols(2, 2, 300);
    EXPECT_EQ(grid.colWidth(2), fitted + 300);
}

// With merging on, equal texts in rows 1..3 of column 1 draw as one cell, so no blue line
// separates rows 2 and 3 there. Column 2's empty cells keep their line, and a different text in
// row 2 brings column 1's line back.
TEST_F(GridTest, MergedColumnDrawsEqualNeighboursAsOneCell)
{
    grid.setGridColor(kBlue);
    for (int r = 1; r <= 3; ++r) grid.setText(r, 1, QStringLiteral("カレンダー"));
    grid.setText(2, 2, "");
    grid.setText(3, 2, "");
    grid.setMergeCol(1, true);
    grid.setMergeCol(2, true);  // empty texts never merge
    // One pixel above the top of row 3, where the line between rows 2 and 3 is drawn.
    const int lineY = TwipsToPx(grid.cellTop(3)) - 1;
    const int x1 = TwipsToPx(grid.cellLeft(1)) + 5, x2 = TwipsToPx(grid.cellLeft(2)) + 5;
    EXPECT_NE(pixel({x1, lineY}), QColor(0, 0, 255));
    EXPECT_EQ(pixel({x2, lineY}), QColor(0, 0, 255));
    grid.setText(2, 1, "other");
    EXPECT_EQ(pixel({x1, lineY}), QColor(0, 0, 255));
}

// A top row set while the grid is hidden must still apply once it is shown; row 41 then lies at
// its centre.
TEST_F(GridTest, TopRowScrollsAlsoWhenSetWhileHidden)
{
    grid.setRows(60);
    grid.hide();
    grid.setTopRow(40);
    grid.show();
    QApplication::processEvents();
    EXPECT_EQ(grid.topRow(), 40);
    move(centre(41, 2));
    EXPECT_EQ(grid.mouseRow(), 41);
    move(centre(0, 2));  // the header row stays in view above the scrolled rows
    EXPECT_EQ(grid.mouseRow(), 0);
    grid.setTopRow(10);
    EXPECT_EQ(grid.topRow(), 10);
}

// A child placed in twips at grid coordinates maps to those pixels, and a click on the covering
// Shape still reaches cell (3,2).
TEST_F(GridTest, ChildControlsSitInGridCoordinatesAndLetClicksThrough)
{
    grid.setFixedRows(0);
    grid.setFixedCols(0);
    auto* frame = new Shape;
    const int x = grid.cellLeft(2), y = grid.cellTop(3);
    grid.placeChild(frame, x - 40, y - 40, grid.colWidth(2) + 100, grid.rowHeight(3) + 20);
    frame->show();
    EXPECT_EQ(frame->mapTo(&grid, QPoint(0, 0)), QPoint(TwipsToPx(x - 40), TwipsToPx(y - 40)));
    click(centre(3, 2));
    ASSERT_EQ(rowColAtDown.size(), 1u);
    EXPECT_EQ(rowColAtDown[0], std::make_pair(3, 2));
}

}  // namespace

namespace {

// The settings window decides the list in its mouse-down and editing in its
// enter-cell; both must already apply to the click that raised them.
TEST_F(GridTest, ListAndEditingChosenDuringTheClickApplyToThatClick)
{
    // Replacing the handlers means nothing is recorded; column 4 gets its list only when the click
    // is on row 2.
    grid.onMouseDown = [this](const MouseArgs&) {
        grid.setColComboList(4, grid.mouseRow() == 2 ? QStringLiteral("|日本語|英語|") : QString());
    };
    // Editing turns on only when a cell of column 4 is entered.
    grid.onEnterCell = [this] { grid.setEditable(grid.mouseCol() == 4); };
    click(centre(3, 3));
    EXPECT_FALSE(grid.isEditable());
    // This one click must open the editable combo already holding the list chosen during it.
    click(centre(2, 4));
    EXPECT_TRUE(grid.isEditable());
    QComboBox* combo = grid.findChild<QComboBox*>();
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->itemText(1), QStringLiteral("英語"));
}

}  // namespace
