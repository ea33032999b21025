/*
 * Checks what clicks and buttons on the diary page's calendar do to the open day and the shown
 * month. It also checks the period refusal notice, the Shift-click memo panel, the month and year
 * arrows, the this-month and next-month buttons, and their hover help. The fixture starts from May
 * 2019 with 2019/05/15 open and selected, and sets gEntryChangeCount to −1. Tests read the shared
 * state afterwards: gSelectedCell, gShownDate, gEntryChangeCount, the year and month labels
 * Label2[1] and Label2[2], and the frames Shape3 and Shape4. Many tests set gEntryChangeCount to 4
 * before acting, so a reset to −1 shows the click went through the day-selection path.
 */
#include <QFileInfo>
#include <QTimer>
#include <gtest/gtest.h>

#include "core/Messages.h"
#include "core/SharedState.h"
#include "daytexts/TextTables.h"
#include "diary/DaySelection.h"
#include "diary/Form1.h"
#include "platform/Controls.h"
#include "tests/diary/CalendarTestFixture.h"

namespace {

// Text colour as the widget's palette holds it, used to check an arrow label's colour after a
// click.
QColor textOf(QWidget* w) { return w->palette().color(QPalette::WindowText); }
QColor faceOf(QPushButton* b) { return b->palette().color(QPalette::Button); }

}  // namespace

// The page as start-up leaves it: May 2019 shown, today (2019/05/15) open
// and selected.
class DaySelectionTest : public CalendarTest {
protected:
    void SetUp() override
    {
        CalendarTest::SetUp();
        // Every month of 2018..2030 gets its own distinct text, so a test can see which month's
        // message Text2 shows.
        gMonthlyMessages.redim({{{2018, 2030}, {1, 12}}});
        for (int y = 2018; y <= 2030; ++y)
            for (int m = 1; m <= 12; ++m) gMonthlyMessages.set({y, m}, QStringLiteral("%1年%2月の言葉").arg(y).arg(m));
        Form1& f = form1();
        // Label2[1] and Label2[2] hold the shown year and month; the arrows and buttons read and
        // write them.
        f.Label2[1]->setText(QStringLiteral("2019"));
        f.Label2[2]->setText(QStringLiteral("5"));
        FillCalendarMonth(2019, 5);
        // Sets only the labels and gShownDate; the calendar already shows May from the fill above.
        openDay(QDate(2019, 5, 15));
        gSelectedCell = CalendarCellOfDate(QStringLiteral("2019/05/15"));
        PlaceSelectionFrame(gSelectedCell);
        gEntryChangeCount = -1;
    }

    // Marks a day open the way the page shows it, without clicking or refilling the calendar.
    void openDay(const QDate& d)
    {
        form1().Label9[1]->setText(d.toString("yyyy年"));
        form1().Label9[2]->setText(d.toString("MM月dd日"));
        gShownDate = DateRecordFor(d);
    }
    QString openDayLabels() { return form1().Label9[1]->text() + form1().Label9[2]->text(); }
    int cellOf(const char* date) { return CalendarCellOfDate(QString::fromUtf8(date)); }
    // Clicks the centre of the date's day-number cell; the date must be among the 42 shown cells.
    void clickDay(const char* date, Qt::MouseButton b = Qt::LeftButton, Qt::KeyboardModifiers keys = {})
    {
        const int k = cellOf(date);
        ASSERT_GT(k, 0) << date;
        clickCell(rowOf(k), colOf(k), b, keys);
    }
    // Writes the labels only; the calendar is not refilled.
    void shownMonthIs(int year, int month)
    {
        form1().Label2[1]->setText(QString::number(year));
        form1().Label2[2]->setText(QString::number(month));
    }
    std::pair<int, int> shownMonth()
    {
        return {form1().Label2[1]->text().toInt(), form1().Label2[2]->text().toInt()};
    }
};

TEST_F(DaySelectionTest, ClickOpensTheDayWithAnyButtonAndKeepsTheShownMonth)
{
    struct Case { int row, col; Qt::MouseButton button; Qt::KeyboardModifiers keys; const char* date; int cell; };
    // Rows and columns that are not day cells map by the cell rule. Row 1, column 5 gives cell 3;
    // column 6 gives 6 / 2 + 1 = 4, the day to its right; column 14 gives 8.
    const Case cases[] = {
        {12, 3, Qt::LeftButton, {}, "2019/05/20", 23},
        {3, 9, Qt::RightButton, {}, "2019/05/02", 5},
        {18, 13, Qt::MiddleButton, {}, "2019/06/08", 42},  // a trailing day
        {3, 1, Qt::LeftButton, Qt::ControlModifier | Qt::ShiftModifier, "2019/04/28", 1},
        {6, 11, Qt::LeftButton, Qt::ShiftModifier, "2019/05/10", 13},
        {1, 5, Qt::LeftButton, {}, "2019/04/30", 3},   // the caption row: week 1's day
        {2, 6, Qt::LeftButton, {}, "2019/05/01", 4},   // a spacer column: the day to its right
        {3, 14, Qt::LeftButton, {}, "2019/05/05", 8},  // the right spacer: next week's Sunday
    };
    for (const Case& c : cases) {
        gEntryChangeCount = 4;
        clickCell(c.row, c.col, c.button, c.keys);
        const QDate d = QDate::fromString(QString::fromUtf8(c.date), "yyyy/MM/dd");
        // The clicked row and column are recorded as they were, not moved to the day cell.
        EXPECT_EQ(gGridMouseRow, c.row);
        EXPECT_EQ(gGridMouseCol, c.col);
        EXPECT_EQ(gSelectedCell, c.cell) << c.date;
        // Any accepted click resets the change count to −1.
        EXPECT_EQ(gEntryChangeCount, -1) << c.date;
        EXPECT_EQ(openDayLabels(), d.toString("yyyy年MM月dd日")) << c.date;
        EXPECT_EQ(form1().Text3[1]->text(), d.toString("yyyy年MM月dd日"));
        EXPECT_EQ(gShownDate.DateText, QString::fromUtf8(c.date));
        EXPECT_EQ(std::tuple(gShownDate.Year, gShownDate.Month, gShownDate.Day),
                  std::tuple(d.year(), d.month(), d.day()));
        // gShownDate's YearMonth is not touched by a click.
        EXPECT_EQ(gShownDate.YearMonth, QStringLiteral("2019/05")) << "left as start-up set it";
        EXPECT_TRUE(form1().Shape3->isVisibleTo(&grid()));
        EXPECT_TRUE(form1().Shape3->geometry().contains(
            QRect(centre(rowOf(c.cell), colOf(c.cell)), QSize(1, 1))));
        // Even a trailing day opens without refilling or changing the shown month.
        EXPECT_EQ(shownMonth(), std::pair(2019, 5));
        EXPECT_EQ(gCalendarCellDates[1], QStringLiteral("2019/04/28"));
        // 240, 240, 240 is the face Command1[1] is expected to have after each click.
        EXPECT_EQ(faceOf(form1().Command1[1]), QColor(240, 240, 240));
    }
}

// The day's holiday, computed for the year of the clicked day, before the
// list's commemorative day.
TEST_F(DaySelectionTest, AClickedDayShowsItsHolidayOrCommemorativeDay)
{
    // Only these two list entries exist. The 5/1 entry is outranked by that day's holiday, so only
    // 5/7 shows a list name.
    gPublicAnniversaries.clear();
    gPublicAnniversaries.set({5, 1}, QStringLiteral("メーデー"));
    gPublicAnniversaries.set({5, 7}, QStringLiteral("記念日"));
    const std::pair<const char*, const char*> cases[] = {
        {"2019/05/01", "天皇の即位の日"}, {"2019/05/02", "国民の休日"}, {"2019/05/06", "振替休日"},
        {"2019/05/07", "記念日"},         {"2019/05/08", ""},
    };
    for (const auto& [date, name] : cases) {
        clickDay(date);
        EXPECT_EQ(form1().Label8->text(), QString::fromUtf8(name)) << date;
    }
}

TEST_F(DaySelectionTest, TopRowAndLeftColumnTakeNoClicks)
{
    const QRect frame = form1().Shape3->geometry();
    const int selected = gSelectedCell;
    // Clicks in row 0 or column 0 are ignored entirely, so the count stays 4 and nothing moves.
    for (auto [row, col] : {std::pair(0, 5), std::pair(0, 0), std::pair(9, 0), std::pair(20, 0)}) {
        gEntryChangeCount = 4;
        clickCell(row, col);
        EXPECT_EQ(gEntryChangeCount, 4) << row << "," << col;
        EXPECT_EQ(gSelectedCell, selected);
        EXPECT_EQ(openDayLabels(), QStringLiteral("2019年05月15日"));
        EXPECT_EQ(form1().Shape3->geometry(), frame);
    }
}

TEST_F(DaySelectionTest, ClicksBeyondTheSixthWeekSaveAndResetButOpenNothing)
{
    const QRect frame = form1().Shape3->geometry();
    struct Case { int row, col, cell; };
    // Cells above 42 are still stored in gSelectedCell and reset the count. The open day and the
    // frame stay as they were.
    for (const Case& c : {Case{20, 5, 45}, Case{17, 14, 43}, Case{20, 14, 50}}) {
        gEntryChangeCount = 4;
        clickCell(c.row, c.col);
        EXPECT_EQ(gSelectedCell, c.cell);
        EXPECT_EQ(gEntryChangeCount, -1);
        EXPECT_EQ(openDayLabels(), QStringLiteral("2019年05月15日"));
        EXPECT_EQ(gShownDate.DateText, QStringLiteral("2019/05/15"));
        EXPECT_EQ(form1().Shape3->geometry(), frame);
    }
}

TEST_F(DaySelectionTest, DaysOutsideThePeriodAreRefusedWithANotice)
{
    struct Case { int year, month; const char* date; qint64 ms; };
    // The first two dates lead January 2019 and the last trails December 2029. The expected waits,
    // 1000 ms and 200 ms, differ by case.
    const Case cases[] = {
        {2019, 1, "2018/12/30", 1000},
        {2019, 1, "2018/12/31", 1000},
        {2029, 12, "2030/01/02", 200},
    };
    for (const Case& c : cases) {
        FillCalendarMonth(c.year, c.month);
        // Puts the frame at a known cell so the test can see the refused click leave it there.
        PlaceSelectionFrame(9);
        const QRect frame = form1().Shape3->geometry();
        // Cleared so the text read afterwards must come from the refusal.
        form1().コメント表示->clear();
        gEntryChangeCount = 4;
        // waits counts the time the page waited, so the difference is this click's wait alone.
        const qint64 before = waits->waitedMs();
        clickDay(c.date);
        EXPECT_EQ(form1().コメント表示->text(), QStringLiteral("表示範囲外の日付にはアクセス出来ません。"));
        // The notice is hidden again once the click returns.
        EXPECT_FALSE(form1().コメント表示->isVisibleTo(&form1()));
        EXPECT_EQ(waits->waitedMs() - before, c.ms) << c.date;
        EXPECT_EQ(gSelectedCell, cellOf(c.date));
        EXPECT_EQ(gEntryChangeCount, -1);
        // DateText takes the refused date, while the numeric year, month and day keep the open
        // day.
        EXPECT_EQ(gShownDate.DateText, QString::fromUtf8(c.date));
        EXPECT_EQ(std::tuple(gShownDate.Year, gShownDate.Month, gShownDate.Day), std::tuple(2019, 5, 15));
        EXPECT_EQ(openDayLabels(), QStringLiteral("2019年05月15日"));
        EXPECT_EQ(form1().Shape3->geometry(), frame);
    }
}

// What the user sees while the refusal shows: the page's notice box in
// front, across the calendar and the editor, its text whole.
TEST_F(DaySelectionTest, TheRefusalNoticeStandsInFrontAtItsPlaceInItsLook)
{
    Form1& f = form1();
    QLabel* notice = f.コメント表示;
    // A sibling raised after the page was built, so the check covers a panel placed later in the
    // stacking order.
    f.Picture3->show();  // the birthday panel, raised after the page was made
    f.Picture3->raise();
    const QRect place(TwipsToPx(2580), TwipsToPx(4080), TwipsToPx(9315), TwipsToPx(465));
    struct Seen {
        bool shown = false;
        QRect geometry;
        QWidget* atCentre = nullptr;
        QColor inside;
    } seen;
    // The checks pass only if this zero timer fires while the refusal is still showing, so it
    // records what the user sees at that moment.
    QTimer::singleShot(0, &f, [&] {
        seen = {notice->isVisible(), notice->geometry(), f.childAt(place.center()),
                f.grab(QRect(place.topLeft() + QPoint(3, 3), QSize(1, 1))).toImage().pixelColor(0, 0)};
    });
    FillCalendarMonth(2019, 1);
    clickDay("2018/12/31");
    EXPECT_TRUE(seen.shown);
    EXPECT_EQ(seen.geometry, place);
    EXPECT_EQ(seen.atCentre, notice);
    EXPECT_EQ(seen.inside, QColor(0, 192, 192));
    EXPECT_TRUE(notice->font().bold());
    EXPECT_DOUBLE_EQ(notice->font().pointSizeF(), 15.75);
    EXPECT_EQ(notice->font().family(), QStringLiteral("ＭＳ Ｐゴシック"));
    // The text must fit inside the notice in both width and height at its font.
    EXPECT_LE(notice->fontMetrics().horizontalAdvance(notice->text()), place.width());
    EXPECT_LE(notice->fontMetrics().height(), place.height());
    f.Picture3->hide();
}

TEST_F(DaySelectionTest, ShiftClickWritesTheModifiedEntryUnderItsOwnDateFirst)
{
    // Entry text for the open day 2019/05/15, with the change count showing unsaved edits.
    form1().RichTextBox1->setText(QStringLiteral("五月十五日\n晴れ"));
    gEntryChangeCount = 2;
    clickDay("2019/05/20", Qt::LeftButton, Qt::ShiftModifier);
    // The edit is saved under the day that was open, and no file is written for the newly clicked
    // day.
    EXPECT_TRUE(QFileInfo::exists(path("Database/RT2019/T20190515.rtf")));
    EXPECT_FALSE(QFileInfo::exists(path("Database/RT2019/T20190520.rtf")));
    EXPECT_EQ(openDayLabels(), QStringLiteral("2019年05月20日"));
    EXPECT_EQ(gEntryChangeCount, -1);
}

TEST_F(DaySelectionTest, ShiftAloneOpensTheMemoPanelAtTheClickAndOtherClicksHideIt)
{
    Form1& f = form1();
    const int k = cellOf("2019/05/22");
    const QPoint at = centre(rowOf(k), colOf(k));
    clickDay("2019/05/22", Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_TRUE(f.Picture6->isVisibleTo(&f));
    // The panel's left edge is the click's x, and its top is 1000 twips below the click.
    EXPECT_EQ(f.Picture6->pos(), QPoint(at.x(), TwipsToPx(PxToTwips(at.y()) + 1000)));
    EXPECT_EQ(openDayLabels(), QStringLiteral("2019年05月22日"));

    struct Case { Qt::MouseButton button; Qt::KeyboardModifiers keys; const char* date; };
    // Shift together with Ctrl or Alt, or a plain click, does not open the panel; each of these
    // clicks hides it and still opens the clicked day.
    const Case others[] = {
        {Qt::LeftButton, Qt::ControlModifier | Qt::ShiftModifier, "2019/05/23"},
        {Qt::RightButton, Qt::AltModifier | Qt::ShiftModifier, "2019/05/24"},
        {Qt::LeftButton, {}, "2019/05/25"},
    };
    for (const Case& c : others) {
        // Opens the panel again before each case, so the hiding is checked from a shown panel.
        clickDay("2019/05/22", Qt::LeftButton, Qt::ShiftModifier);
        ASSERT_TRUE(f.Picture6->isVisibleTo(&f));
        clickDay(c.date, c.button, c.keys);
        EXPECT_FALSE(f.Picture6->isVisibleTo(&f)) << c.date;
        EXPECT_EQ(gShownDate.DateText, QString::fromUtf8(c.date));
    }
}

TEST_F(DaySelectionTest, ArrowsStepTheShownMonthWithinThePeriod)
{
    enum Arrow { MonthUp, MonthDown, YearUp, YearDown };
    struct Case { int year, month; Arrow arrow; int toYear, toMonth; };
    // Month steps roll over the year: December goes up to January of the next year. No arrow moves
    // outside 2019..2029: at a limit, the month or year stays the same.
    const Case cases[] = {
        {2020, 12, MonthUp, 2021, 1},  {2021, 1, MonthDown, 2020, 12}, {2019, 3, MonthDown, 2019, 2},
        {2029, 12, MonthUp, 2029, 12}, {2019, 1, MonthDown, 2019, 1},  {2020, 7, YearUp, 2021, 7},
        {2029, 7, YearUp, 2029, 7},    {2019, 7, YearDown, 2019, 7},   {2020, 4, YearDown, 2019, 4},
        {2019, 4, MonthUp, 2019, 5},
    };
    Form1& f = form1();
    for (const Case& c : cases) {
        shownMonthIs(c.year, c.month);
        // Shows the frame again each round, so the arrow's hiding of it is seen.
        PlaceSelectionFrame(gSelectedCell);
        QLabel* arrow = c.arrow == MonthUp     ? f.Label22[1]
                        : c.arrow == MonthDown ? f.Label22[2]
                        : c.arrow == YearUp    ? f.Label21[1]
                                               : f.Label21[2];
        QTest::mouseClick(arrow, Qt::LeftButton);
        EXPECT_EQ(shownMonth(), std::pair(c.toYear, c.toMonth)) << c.year << "/" << c.month << " " << c.arrow;
        const QDate first(c.toYear, c.toMonth, 1);
        EXPECT_EQ(gShownDate.DateText, first.toString("yyyy/MM/dd"));
        // Every arrow click sets gShownDate to the first of the new month, but leaves YearMonth as
        // start-up set it.
        EXPECT_EQ(std::tuple(gShownDate.Year, gShownDate.Month, gShownDate.Day), std::tuple(c.toYear, c.toMonth, 1));
        EXPECT_EQ(gShownDate.YearMonth, QStringLiteral("2019/05"));
        // The new month is filled: its first sits at its Qt dayOfWeek % 7 + 1.
        EXPECT_EQ(CalendarCellOfDate(first.toString("yyyy/MM/dd")), first.dayOfWeek() % 7 + 1);
        EXPECT_EQ(f.Text2->toPlainText(), gMonthlyMessages(c.toYear, c.toMonth));
        EXPECT_FALSE(f.Shape3->isVisibleTo(&grid()));
        // The today frame returns only for May 2019, the clock's month.
        EXPECT_EQ(f.Shape4->isVisibleTo(&grid()), c.toYear == 2019 && c.toMonth == 5);
        // After a click the arrow's text is palette colour 15.
        EXPECT_EQ(textOf(arrow), PaletteColor(15));
        EXPECT_EQ(openDayLabels(), QStringLiteral("2019年05月15日")) << "the open day stays";
    }
}

TEST_F(DaySelectionTest, AfterAnArrowAClickOpensTheClickedDay)
{
    // Moves the shown month to June 2019.
    QTest::mouseClick(form1().Label22[1], Qt::LeftButton);
    clickDay("2019/06/12");
    EXPECT_EQ(openDayLabels(), QStringLiteral("2019年06月12日"));
    EXPECT_EQ(gShownDate.DateText, QStringLiteral("2019/06/12"));
    // A day click shows the selection frame again, which the arrow hid.
    EXPECT_TRUE(form1().Shape3->isVisibleTo(&grid()));
}

TEST_F(DaySelectionTest, MonthButtonsJumpToThisAndNextMonthOfTheClock)
{
    struct Case { QDate today; int button; int year, month; bool todayFrame; };
    // The month comes from the clock, not from the shown month. December rolls into January, and
    // the next month may lie past the period.
    const Case cases[] = {
        {{2019, 1, 31}, 2, 2019, 2, false},
        {{2019, 12, 10}, 2, 2020, 1, false},
        {{2029, 12, 31}, 2, 2030, 1, false},  // past the period: not checked
        {{2019, 5, 15}, 1, 2019, 5, true},
        {{2021, 3, 3}, 1, 2021, 3, true},
    };
    Form1& f = form1();
    for (const Case& c : cases) {
        setToday(c.today.year(), c.today.month(), c.today.day());
        shownMonthIs(2024, 8);
        FillCalendarMonth(2024, 8);
        // A known frame position, so the test can see that a month button keeps it.
        PlaceSelectionFrame(20);
        const QRect frame = f.Shape3->geometry();
        const DateRecord shown = gShownDate;
        // Text the month buttons must leave as it is, unlike the arrows.
        f.Text2->setPlainText(QStringLiteral("そのまま"));
        QTest::mouseClick(f.Command1[c.button], Qt::LeftButton);
        EXPECT_EQ(shownMonth(), std::pair(c.year, c.month)) << c.today.toString().toStdString();
        EXPECT_EQ(CalendarCellOfDate(QDate(c.year, c.month, 1).toString("yyyy/MM/dd")),
                  QDate(c.year, c.month, 1).dayOfWeek() % 7 + 1);
        EXPECT_EQ(f.Shape4->isVisibleTo(&grid()), c.todayFrame);
        // The month buttons refill the calendar but leave the selection frame, gShownDate and
        // Text2 alone.
        EXPECT_EQ(f.Shape3->geometry(), frame);
        EXPECT_TRUE(f.Shape3->isVisibleTo(&grid()));
        EXPECT_EQ(gShownDate.DateText, shown.DateText);
        EXPECT_EQ(f.Text2->toPlainText(), QStringLiteral("そのまま"));
        EXPECT_EQ(faceOf(f.Command1[c.button]), QColor(240, 240, 240));
    }
}

TEST_F(DaySelectionTest, NextMonthBeyondTheIndexShowsEmptyMarks)
{
    // Today in late 2040, so the next month is far past anything the fixture sized.
    setToday(2040, 12, 20);
    QTest::mouseClick(form1().Command1[2], Qt::LeftButton);
    EXPECT_EQ(shownMonth(), std::pair(2041, 1));
    EXPECT_EQ(gCalendarCellDates[1], QStringLiteral("2040/12/30"));
    EXPECT_EQ(gCalendarCellDates[42], QStringLiteral("2041/02/09"));
    for (int k = 1; k <= 42; ++k) {
        EXPECT_EQ(marksOf(k), QString()) << k;
        // With nothing indexed, each marks row stays empty and keeps its day's background.
        EXPECT_EQ(grid().cellBackColor(rowOf(k) + 1, colOf(k)), grid().cellBackColor(rowOf(k), colOf(k))) << k;
    }
}

TEST_F(DaySelectionTest, HoverHelpOfTheArrowsAndButtons)
{
    Form1& f = form1();
    // The year range is the fixture's period, 2019..2029.
    const QString yearHelp = QStringLiteral("クリックで　2019年～2029年の範囲で年度が替わります。");
    const QString monthHelp = QStringLiteral("クリックで 1月～12月の範囲で替わります。");
    struct Case { QWidget* control; QString help; };
    const Case cases[] = {
        {f.Command1[1], QStringLiteral("暦を今月表示にします。")},
        {f.Command1[2], QStringLiteral("暦を来月表示にします。")},
        {f.Label21[1], yearHelp},
        {f.Label21[2], yearHelp},
        {f.Label22[1], monthHelp},
        {f.Label22[2], monthHelp},
    };
    for (const Case& c : cases) {
        // Cleared before each hover, so every help text comes from that hover alone.
        ShowMouseHelp(QString());
        hoverWidget(c.control);
        EXPECT_EQ(mouseHelp(), c.help);
    }
}
