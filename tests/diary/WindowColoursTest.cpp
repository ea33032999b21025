/*
 * Checks, by reading pixels on screen, that entry list cells and a set of buttons are painted in
 * their expected colours. The list test maximises the list window inside the main window and
 * scrolls late February into view. It then reads one point near each cell's lower right corner.
 * The button test reads a point on each button's face and allows a small difference in each
 * channel.
 */
#include <QCoreApplication>
#include <QPushButton>

#include "app/MDIForm1.h"
#include "diary/Form1.h"
#include "diary/Form2.h"
#include "diary/Form5.h"
#include "diary/Form7.h"
#include "tests/diary/EntryListFixture.h"
#include "tests/support/PointerInput.h"

namespace {

// True when each of the red, green and blue channels differs by at most tolerance; alpha is
// ignored. For example (180, 200, 255) is near (192, 192, 255) at tolerance 24, since the
// differences are 12, 8 and 0.
bool near(const QColor& seen, const QColor& wanted, int tolerance)
{
    return std::abs(seen.red() - wanted.red()) <= tolerance && std::abs(seen.green() - wanted.green()) <= tolerance &&
           std::abs(seen.blue() - wanted.blue()) <= tolerance;
}

}  // namespace

class WindowColoursTest : public EntryListTest {
protected:
    // Inside the cell's lower right corner, clear of its text and grid lines.
    QPoint besideText(int row, int col)
    {
        FlexGrid& g = grid();
        // Cell edges are in twips and are turned into pixels; stepping 5 pixels back from the
        // right and bottom edges keeps the point inside the cell.
        return {TwipsToPx(g.cellLeft(col) + g.colWidth(col)) - 5, TwipsToPx(g.cellTop(row) + g.rowHeight(row)) - 5};
    }
};

TEST_F(WindowColoursTest, ListCellsShowTheWindowColourBesideTheHeadersAndTheGreyLeapDays)
{
    mdiForm1().setGeometryTwips(90, 75, 15000, 10100);
    mdiForm1().show();
    FillEntryList();
    ShowWindowMaximised(form2());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&mdiForm1()));
    // With the 27 February row on top, the 29 February row and the two rows after it are on screen
    // to be sampled.
    grid().setTopRow(EntryListRow(2, 27));
    // Lets the scroll repaint before any pixel is read.
    QCoreApplication::processEvents();
    const int feb29 = EntryListRow(2, 29);
    struct Case {
        int row, col;
        QColor colour;
    };
    // The fourth case's column has no 29 February, so its cell takes the grey; the next column's
    // year has one and stays white.
    const Case cases[] = {
        {0, 1, QColor(94, 71, 53)},         // year header
        {feb29, 0, QColor(94, 71, 53)},     // day header
        {feb29, 1, QColor(240, 240, 240)},  // 2019 has no 29 February
        {feb29, 2, QColor(255, 255, 255)},  // 2020 has
        {feb29 + 1, 1, QColor(255, 255, 255)},
        {feb29 + 2, 5, QColor(255, 255, 255)},
    };
    // Each failure prints the row and column, so the cell that failed can be found.
    for (const Case& c : cases)
        EXPECT_EQ(ColourOnScreen(&grid(), besideText(c.row, c.col)), c.colour) << c.row << "," << c.col;
}

TEST_F(WindowColoursTest, ButtonsShowTheirOwnColour)
{
    Form1& page = form1();
    const QColor violet(192, 192, 255), magenta(255, 0, 255);
    const std::pair<QPushButton*, QColor> cases[] = {
        {form2().全検索, violet},  {form2().再表示2, violet}, {form2().Command1, violet},
        {form2().Command2, violet}, {form7().Command1, violet}, {form5().Command1, violet},
        {form5().Command3, violet}, {page.Command8, violet},     {page.Command9, violet},
        {page.Command6, magenta},
    };
    for (const auto& [button, colour] : cases) {
        // Beside the caption, half way down, where the face shows.
        const QColor seen = ColourOnScreen(button, QPoint(button->width() / 8, button->height() / 2));
        EXPECT_TRUE(near(seen, colour, 24)) << button->text().toStdString() << ": " << seen.name().toStdString();
    }
}
