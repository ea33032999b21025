/*
 * Checks the diary page's month calendar: how day sizes follow from the grid size, how any grid
 * row and column map to a cell index, where the selection and today frames sit, and what filling a
 * month writes into the 42 cells. Cells k = 1..42 run Sunday to Saturday over six weeks.
 * gCalendarCellPos gives each cell's day-number row and column, and the row below it holds the
 * day's marks. Most tests use the CalendarTest fixture: they set gDayIndex, gAnniversaryText or
 * the clock, call FillCalendarMonth or LayoutCalendarGrid, then read the grid and
 * gCalendarCellDates back.
 */
#include <gtest/gtest.h>

#include "diary/Form1.h"
#include "platform/Controls.h"
#include "tests/diary/CalendarTestFixture.h"

namespace {
// Background of a day's marks row when the day has a memo; otherwise that row keeps the day's own
// background.
constexpr int kCyan = 16776960;  // palette 11 as a colour number
}

// Every case fits column = (width − 685) / 7 and row = (height − 2215) / 6, rounded half to even.
// For example, 5662 gives 4977 / 7 = 711, and 4936 gives 2721 / 6 = 453.5, which rounds to 454.
TEST(CalendarGeometry, DaySizesComeFromTheGridSizeWithHalvesToEven)
{
    struct Case { int width, height, col, row; };
    const Case cases[] = {
        {5655, 4935, 710, 453},  // the designed size: 710, 453.33
        {5662, 4936, 711, 454},  // 453.5 goes up to the even 454
        {5655, 4930, 710, 452},  // 452.5 goes down to the even 452
        {7055, 6135, 910, 653},
    };
    for (const Case& c : cases) {
        // Takes twip sizes only, so no window or fixture is needed.
        const CalendarGeometry g = CalendarGeometryFor(c.width, c.height);
        EXPECT_EQ(g.dayColWidth, c.col) << c.width;
        EXPECT_EQ(g.dayRowHeight, c.row) << c.height;
    }
}

TEST(CalendarGeometry, CellIndexRuleTruncatesTowardZero)
{
    const int rows[] = {0, 1, 2, 19, 20};
    const int cols[] = {0, 1, 13, 14};
    // Every entry fits index = 7 × ((row − 2) / 3) + col / 2 + 1 with C++ truncating division. Row
    // 19, column 14 gives 7 × 5 + 7 + 1 = 43; rows 0..2 share week 0, so the caption and spacer
    // rows count as the first week.
    const int expected[5][4] = {{1, 1, 7, 8}, {1, 1, 7, 8}, {1, 1, 7, 8}, {36, 36, 42, 43}, {43, 43, 49, 50}};
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(CalendarCellIndex(rows[r], cols[c]), expected[r][c]) << rows[r] << "," << cols[c];
    // Outside the cells the grid reports -1: below row 20, and right of column 14.
    EXPECT_EQ(CalendarCellIndex(-1, 14), 1);
    // Truncation maps negative inputs back into the first cells: (−1 − 2) / 3 = −1 and 14 / 2 = 7
    // give −7 + 7 + 1 = 1, while (3 − 2) / 3 = 0 and −1 / 2 = 0 also give 1.
    EXPECT_EQ(CalendarCellIndex(3, -1), 1);
}

TEST(CalendarGeometry, FramesOfTheFirstCellAtTheDesignedSize)
{
    // Offsets from the cell: the selection frame starts 40 left and above and is 100 wider and 20
    // taller; the today frame starts 20 right and below and is 30 narrower and 100 shorter.
    const QRect cell1(80, 490, 710, 733);
    EXPECT_EQ(SelectionFrameRect(cell1), QRect(40, 450, 810, 753));
    EXPECT_EQ(TodayFrameRect(cell1), QRect(100, 510, 680, 633));
}

TEST_F(CalendarTest, LayoutNumbersTheCellsAndColoursTheDayColumns)
{
    struct Pos { int k, row, col; };
    // Every position fits row = 3 + 3 × ((k − 1) / 7) and column = 1 + 2 × ((k − 1) % 7). Cell 36
    // starts the sixth week, at row 18, column 1.
    for (const Pos& p : {Pos{1, 3, 1}, Pos{7, 3, 13}, Pos{8, 6, 1}, Pos{36, 18, 1}, Pos{42, 18, 13}}) {
        EXPECT_EQ(gCalendarCellPos[p.k].Row, p.row) << p.k;
        EXPECT_EQ(gCalendarCellPos[p.k].Col, p.col) << p.k;
    }
    // Rows 0..20: a caption row, a spacer, then six weeks of three rows each. Columns 0..14: day
    // columns at odd numbers, spacers at even ones.
    EXPECT_EQ(grid().rows(), 21);
    EXPECT_EQ(grid().cols(), 15);
    // Sizes read back as whole pixels of the computed twips.
    EXPECT_EQ(grid().colWidth(1), PxToTwips(TwipsToPx(710)));
    EXPECT_EQ(grid().rowHeight(3), PxToTwips(TwipsToPx(453)));
    EXPECT_EQ(grid().rowHeight(1), PxToTwips(TwipsToPx(330)));
    EXPECT_EQ(grid().rowHeight(4), PxToTwips(TwipsToPx(200)));
    EXPECT_EQ(grid().colWidth(14), PxToTwips(TwipsToPx(80)));
    const char* captions[] = {"日", "月", "火", "水", "木", "金", "土"};
    // Sunday, weekday and Saturday backgrounds, matching the fixture's setting rows 6, 8 and 7.
    const int backs[] = {13093375, 15527148, 15527148, 15527148, 15527148, 15527148, 15980231};
    for (int w = 0; w < 7; ++w) {
        const int c = 2 * w + 1;
        EXPECT_EQ(grid().text(1, c), QString::fromUtf8(captions[w]));
        // Rows 1, 3, 4, 18 and 19 cover the caption, the first week's day and marks rows, and the
        // sixth week, so the whole column is coloured.
        for (int r : {1, 3, 4, 18, 19}) EXPECT_EQ(grid().cellBackColor(r, c), backs[w]) << r << "," << c;
        EXPECT_NE(grid().cellBackColor(2, c), backs[w]) << "spacer row keeps the grid's colour";
    }
}

TEST_F(CalendarTest, EnglishCaptionsWhenTheWeekdaySettingIsTwo)
{
    // Setting row 11 picks the caption language; the fixture's default is "1".
    gSettingValues[11] = QStringLiteral("2");
    // Layout must run again because captions are written only when the grid is laid out.
    LayoutCalendarGrid();
    const char* captions[] = {"SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT"};
    for (int w = 0; w < 7; ++w) EXPECT_EQ(grid().text(1, 2 * w + 1), QString::fromUtf8(captions[w]));
}

TEST_F(CalendarTest, MonthsStartOnTheSundayOnOrBeforeTheFirstAndShow42Days)
{
    struct Case { int year, month; int firstCell; const char* cell1; const char* cell42; };
    // firstCell is the first's Qt dayOfWeek % 7 + 1. For example, 2019/05/01 is a Wednesday (3),
    // so it sits in cell 4 and cell 1 is the Sunday three days earlier.
    const Case cases[] = {
        {2015, 2, 1, "2015/02/01", "2015/03/14"},   // starts on a Sunday
        {2019, 5, 4, "2019/04/28", "2019/06/08"},   // Wednesday
        {2024, 2, 5, "2024/01/28", "2024/03/09"},   // Thursday, leap year
        {2029, 12, 7, "2029/11/25", "2030/01/05"},  // the period's last December, Saturday
        {2019, 6, 7, "2019/05/26", "2019/07/06"},
    };
    for (const Case& c : cases) {
        FillCalendarMonth(c.year, c.month);
        EXPECT_EQ(gCalendarCellDates[1], QString::fromUtf8(c.cell1)) << c.year << "/" << c.month;
        EXPECT_EQ(gCalendarCellDates[42], QString::fromUtf8(c.cell42)) << c.year << "/" << c.month;
        EXPECT_EQ(gCalendarCellDates[c.firstCell], QDate(c.year, c.month, 1).toString("yyyy/MM/dd"));
        const QDate start = QDate::fromString(QString::fromUtf8(c.cell1), "yyyy/MM/dd");
        // Walks all 42 cells as consecutive days from cell 1, so gaps or repeats across month ends
        // fail here.
        for (int k = 1; k <= 42; ++k) {
            const QDate d = start.addDays(k - 1);
            ASSERT_EQ(gCalendarCellDates[k], d.toString("yyyy/MM/dd")) << k;
            EXPECT_EQ(grid().text(rowOf(k), colOf(k)), QString::number(d.day())) << k;
            const bool inMonth = d.month() == c.month;
            // The sizes are the fixture's setting rows 1 and 2, for days of the shown month and
            // for leading or trailing days.
            EXPECT_EQ(grid().cellFontSize(rowOf(k), colOf(k)), inMonth ? 15.0 : 9.0) << k;
        }
    }
}

TEST_F(CalendarTest, DayTextColoursFollowTheWeekday)
{
    FillCalendarMonth(2019, 5);
    // Cells 1, 8 and 36 are Sundays, 2, 11 and 40 weekdays, and 7, 14 and 42 Saturdays. The
    // expected colours are the fixture's setting rows 3, 5 and 4.
    for (int k : {1, 8, 36}) EXPECT_EQ(grid().cellForeColor(rowOf(k), colOf(k)), 255) << k;
    for (int k : {2, 11, 40}) EXPECT_EQ(grid().cellForeColor(rowOf(k), colOf(k)), 0) << k;
    for (int k : {7, 14, 42}) EXPECT_EQ(grid().cellForeColor(rowOf(k), colOf(k)), 16711680) << k;
}

TEST_F(CalendarTest, MarksAndMemoColourComeFromTheIndex)
{
    struct Case { QDate day; int entry, photo, memo; const char* anniversary; const char* marks; bool cyan; };
    // □ marks a non-zero entry-file count and ■ a non-zero photo count; ★ marks anniversary text
    // that is not blank. The marks always come in that order. Only a positive memo count makes the
    // marks row cyan, so −4 (an emptied memo) does not.
    const Case cases[] = {
        {{2019, 5, 1}, 1, 3, 0, "父の誕生日", "□■★", false},
        {{2019, 5, 2}, 0, 7, 0, "", "■", false},
        {{2019, 5, 3}, 1, 0, 4, "", "□", true},
        {{2019, 5, 4}, 0, 0, -4, "", "", false},      // an emptied memo
        {{2019, 5, 5}, 0, 0, 0, "  ", "", false},     // a blank anniversary text
        {{2019, 4, 30}, 1, 0, 0, "", "□", false},     // a leading day
        {{2019, 6, 8}, 0, 0, 2, "結婚記念日", "★", true},  // a trailing day
    };
    for (const Case& c : cases) {
        const int y = c.day.year(), m = c.day.month(), d = c.day.day();
        gDayIndex.set({y, m, d, DayKindEntryFile}, c.entry);
        gDayIndex.set({y, m, d, DayKindPhotoRecord}, c.photo);
        gDayIndex.set({y, m, d, DayKindMemoRecord}, c.memo);
        gAnniversaryText.set({y, m, d}, QString::fromUtf8(c.anniversary));
    }
    FillCalendarMonth(2019, 5);
    for (const Case& c : cases) {
        // Returns the cell showing the date; the leading and trailing cases prove days outside the
        // month are found too.
        const int k = CalendarCellOfDate(c.day.toString("yyyy/MM/dd"));
        ASSERT_GT(k, 0);
        EXPECT_EQ(marksOf(k), QString::fromUtf8(c.marks)) << k;
        const int dayBack = grid().cellBackColor(rowOf(k), colOf(k));
        EXPECT_EQ(grid().cellBackColor(rowOf(k) + 1, colOf(k)), c.cyan ? kCyan : dayBack) << k;
        // The marks row uses a 6-point font whether or not it has marks.
        EXPECT_EQ(grid().cellFontSize(rowOf(k) + 1, colOf(k)), 6.0);
    }
}

TEST_F(CalendarTest, RefillPutsAppendedMarksBackInOrderAndRefreshRedrawsOneDay)
{
    FillCalendarMonth(2019, 5);
    const int k = CalendarCellOfDate("2019/05/10");
    // Text written straight into the marks row, in the wrong order, to check that filling replaces
    // it.
    grid().setText(rowOf(k) + 1, colOf(k), QStringLiteral("■□"));
    gDayIndex.set({2019, 5, 10, DayKindEntryFile}, 1);
    gDayIndex.set({2019, 5, 10, DayKindPhotoRecord}, 2);
    FillCalendarMonth(2019, 5);
    // The refill rebuilds the marks from gDayIndex alone, so the hand-written order is gone.
    EXPECT_EQ(marksOf(k), QStringLiteral("□■"));

    gDayIndex.set({2019, 5, 10, DayKindPhotoRecord}, 0);
    gDayIndex.set({2019, 5, 10, DayKindMemoRecord}, 9);
    // Redraws only that day's cell from the current index: the photo mark goes and the positive
    // memo count turns the marks row cyan.
    RefreshCalendarDay("2019/05/10");
    EXPECT_EQ(marksOf(k), QStringLiteral("□"));
    EXPECT_EQ(grid().cellBackColor(rowOf(k) + 1, colOf(k)), kCyan);
    gDayIndex.set({2019, 5, 10, DayKindMemoRecord}, -9);
    // A negative memo count turns the marks row back to the day cell's own background.
    RefreshCalendarDay("2019/05/10");
    EXPECT_EQ(grid().cellBackColor(rowOf(k) + 1, colOf(k)), grid().cellBackColor(rowOf(k), colOf(k)));

    // A day the calendar does not show changes nothing on screen.
    QStringList before;
    for (int j = 1; j <= 42; ++j) before << marksOf(j);
    gDayIndex.set({2019, 7, 20, DayKindEntryFile}, 1);
    RefreshCalendarDay("2019/07/20");
    // 0 means the date is not among the 42 shown cells.
    EXPECT_EQ(CalendarCellOfDate("2019/07/20"), 0);
    // Every cell's marks are compared with the snapshot, so no cell took the July day's mark.
    for (int j = 1; j <= 42; ++j) EXPECT_EQ(marksOf(j), before[j - 1]) << j;
}

TEST_F(CalendarTest, LastDecemberAndMonthsBeyondTheIndexFillWithoutFailing)
{
    gDayIndex.set({2030, 1, 2, DayKindEntryFile}, 1);  // the index reaches a year past the period
    FillCalendarMonth(2029, 12);
    // A trailing day in the next year still reads its mark from the index.
    EXPECT_EQ(marksOf(CalendarCellOfDate("2030/01/02")), QStringLiteral("□"));
    EXPECT_EQ(marksOf(CalendarCellOfDate("2030/01/05")), QString());
    // 2045 lies beyond anything the fixture sized, yet dates still fill and every cell's marks
    // stay empty.
    FillCalendarMonth(2045, 3);
    EXPECT_EQ(gCalendarCellDates[1], QStringLiteral("2045/02/26"));
    for (int k = 1; k <= 42; ++k) EXPECT_EQ(marksOf(k), QString()) << k;
}

TEST_F(CalendarTest, TodayFrameOnlyForTheCurrentMonth)
{
    struct Case { QDate today; int year, month; bool shown; };
    // The frame needs today to fall in the shown month itself; a leading or trailing cell that
    // shows today is not enough.
    const Case cases[] = {
        {{2019, 5, 15}, 2019, 5, true},
        {{2019, 5, 15}, 2019, 6, false},
        {{2019, 6, 2}, 2019, 5, false},  // today is one of May's trailing days
        {{2019, 4, 28}, 2019, 5, false}, // or one of its leading days
        {{2019, 6, 2}, 2019, 6, true},
    };
    for (const Case& c : cases) {
        setToday(c.today.year(), c.today.month(), c.today.day());
        FillCalendarMonth(c.year, c.month);
        EXPECT_EQ(form1().Shape4->isVisibleTo(&grid()), c.shown) << c.today.toString().toStdString();
        const int k = CalendarCellOfDate(c.today.toString("yyyy/MM/dd"));
        // When today has a cell, the grid's current cell moves there even if the frame stays
        // hidden.
        if (k > 0) {
            EXPECT_EQ(grid().currentRow(), rowOf(k));
            EXPECT_EQ(grid().currentCol(), colOf(k));
        }
    }
}

TEST_F(CalendarTest, FramesSitOnTheirCellsAtEverySize)
{
    struct Size { int width, height; };
    // The designed size, a larger one and a smaller one, to catch offsets that hold at only one
    // size.
    for (const Size s : {Size{5655, 4935}, Size{7200, 6300}, Size{4500, 4200}}) {
        PlaceTwips(&grid(), 180, 1980, s.width, s.height);
        LayoutCalendarGrid();
        for (int k : {1, 7, 19, 36, 42}) {
            const int r = rowOf(k), c = colOf(k);
            // The day's cells in pixels, as the grid reports them.
            const QRect cell(TwipsToPx(grid().cellLeft(c)), TwipsToPx(grid().cellTop(r)), TwipsToPx(grid().colWidth(c)),
                             TwipsToPx(grid().rowHeight(r) + grid().rowHeight(r + 1)));
            // Today is set away from most tested cells, so only the selection frame is placed for
            // the day.
            setToday(2019, 5, 1);
            FillCalendarMonth(2019, 5);
            PlaceSelectionFrame(k);
            const QRect selection = form1().Shape3->geometry();
            EXPECT_TRUE(form1().Shape3->isVisibleTo(&grid()));
            EXPECT_TRUE(selection.contains(cell)) << k << " at " << s.width;
            // One pixel of slack allows for rounding twips to pixels.
            EXPECT_NEAR(selection.left(), cell.left() - 3, 1) << k;
            EXPECT_NEAR(selection.top(), cell.top() - 3, 1) << k;
            EXPECT_NEAR(selection.right(), cell.right() + 4, 1) << k;
            const QDate day = QDate::fromString(gCalendarCellDates[k], "yyyy/MM/dd");
            // Making the cell's own date today and refilling places the today frame on that cell.
            setToday(day.year(), day.month(), day.day());
            FillCalendarMonth(2019, 5);
            const QRect today = form1().Shape4->geometry();
            // The today frame may reach 80 twips below the marks row but otherwise stays inside
            // the day.
            EXPECT_TRUE(cell.adjusted(0, 0, 0, TwipsToPx(80)).contains(today)) << k;
            EXPECT_NEAR(today.left(), cell.left() + 1, 1) << k;
        }
    }
}

TEST_F(CalendarTest, SelectionFrameHidesOnZeroAndIgnoresOtherValues)
{
    FillCalendarMonth(2019, 5);
    PlaceSelectionFrame(10);
    const QRect at10 = form1().Shape3->geometry();
    // Values outside 0..42 leave the frame where it was and still visible.
    for (int bad : {-1, 43, 100}) {
        PlaceSelectionFrame(bad);
        EXPECT_EQ(form1().Shape3->geometry(), at10);
        EXPECT_TRUE(form1().Shape3->isVisibleTo(&grid()));
    }
    // Zero hides the frame.
    PlaceSelectionFrame(0);
    EXPECT_FALSE(form1().Shape3->isVisibleTo(&grid()));
    EXPECT_EQ(form1().Shape3->borderColor(), QColor(0, 183, 240));
    EXPECT_EQ(form1().Shape4->borderColor(), QColor(255, 255, 0));
    EXPECT_EQ(form1().Shape3->borderWidth(), 4);
}

TEST_F(CalendarTest, HoverReportsTheMarksReadFromTheGrid)
{
    FillCalendarMonth(2019, 5);
    struct Case { const char* marks; bool memo; const char* help; };
    // Help comes from the marks text and from whether the marks row has the cyan memo background.
    // Every combination of the three marks, with and without a memo, has its own text. No marks
    // and no memo give an empty help line.
    const Case cases[] = {
        {"□", false, "日記が登録されています。クリックで表示します。"},
        {"■", false, "写真が登録されています。"},
        {"■□", false, "日記と写真が登録されています。クリックで表示します。"},
        {"★", false, "記念日が登録されています。クリックで右上に表示します。"},
        {"□★", false, "日記と記念日が登録されています。"},
        {"■★", false, "写真と記念日が登録されています。"},
        {"□■★", false, "日記と写真および記念日が登録されています。"},
        {"", true, "メモが登録されています。Shift＋クリックで表示します。"},
        {"□", true, "日記とメモが登録されています。メモはShift＋クリックで表示します。"},
        {"■", true, "写真とメモが登録されています。メモはShift＋クリックで表示します。"},
        {"□■", true, "日記と写真およびメモが登録されています。メモはShift＋クリックで表示します。"},
        {"★", true, "記念日とメモが登録されています。メモはShift＋クリックで表示します。"},
        {"□★", true, "日記と記念日およびメモが登録されています。メモはShift＋クリックで表示します。"},
        {"■★", true, "写真と記念日およびメモが登録されています。メモはShift＋クリックで表示します。"},
        {"□■★", true, "日記と写真,記念日およびメモが登録されています。"},
        {"", false, ""},
    };
    const int k = 17;
    for (const Case& c : cases) {
        // A prior text is set first, so the last case shows that a day with nothing clears the
        // line rather than leaving it.
        ShowMouseHelp(QStringLiteral("前の表示"));
        grid().setText(rowOf(k) + 1, colOf(k), QString::fromUtf8(c.marks));
        // 15527148 is the weekday background, because cell 17 is a Tuesday.
        grid().setCellBackColor({rowOf(k) + 1, colOf(k)}, c.memo ? kCyan : 15527148);
        hoverCell(rowOf(k), colOf(k));
        EXPECT_EQ(mouseHelp(), QString::fromUtf8(c.help)) << c.marks << c.memo;
    }
}

// Hovering uses the same row-and-column rule as CalendarCellIndex, so captions and spacers report
// a nearby day. An index above 42 reports nothing and leaves the line unchanged.
TEST_F(CalendarTest, HoverOverCaptionsAndSpacersFollowsTheCellRule)
{
    FillCalendarMonth(2019, 5);
    grid().setText(rowOf(7) + 1, colOf(7), QStringLiteral("□"));    // Saturday of week 1
    grid().setText(rowOf(15) + 1, colOf(15), QStringLiteral("■"));  // Sunday of week 3
    ShowMouseHelp(QStringLiteral("前の表示"));
    hoverCell(1, 13);  // the caption "土"
    EXPECT_EQ(mouseHelp(), QStringLiteral("日記が登録されています。クリックで表示します。"));
    // Row 7, column 14 gives 7 × ((7 − 2) / 3) + 14 / 2 + 1 = 15, which is week 3's Sunday.
    hoverCell(7, 14);  // the rightmost spacer of week 2: week 3's Sunday
    EXPECT_EQ(mouseHelp(), QStringLiteral("写真が登録されています。"));
    hoverCell(20, 5);  // below the sixth week: nothing, the line keeps its text
    EXPECT_EQ(mouseHelp(), QStringLiteral("写真が登録されています。"));
    // Row 17, column 14 gives 7 × 5 + 7 + 1 = 43, beyond the last cell.
    hoverCell(17, 14);  // the sixth week's right spacer: nothing
    EXPECT_EQ(mouseHelp(), QStringLiteral("写真が登録されています。"));
}
