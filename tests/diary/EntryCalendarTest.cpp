/*
 * Tests for the entry marks the calendar grid shows under each day with a saved entry: saving
 * twice gives one mark, a save while another month is shown marks nothing in that month, and
 * moving to another day saves the entry typed before. Marks are read from the flex grid row just
 * below each date cell, located through the calendar's cell-of-date lookup.
 */
#include <QTest>
#include <gtest/gtest.h>

#include "diary/Calendar.h"
#include "diary/DaySelection.h"
#include "tests/diary/EntryTestFixture.h"

class EntryCalendarTest : public EntryTest {
protected:
    // The mark cell under the calendar cell of the date, empty when not shown.
    QString marksOf(const QString& dateText) const
    {
        // CalendarCellOfDate gives 0 for a date not in the shown month's grid, and cells are
        // numbered from 1, so 0 can mean "not shown".
        const int k = CalendarCellOfDate(dateText);
        if (k == 0) return {};
        // The mark cell sits in the grid row directly below the date's own cell, in the same
        // column.
        return page->VSFlexGrid1->text(gCalendarCellPos[k].Row + 1, gCalendarCellPos[k].Col);
    }
    int entryMarksShown() const
    {
        int n = 0;
        // Cells 1 to 42 cover the whole grid of six weeks of seven days, including days of the
        // neighbouring months.
        for (int k = 1; k <= 42; ++k) n += marksOf(gCalendarCellDates[k]).count(QStringLiteral("□"));
        return n;
    }
};

TEST_F(EntryCalendarTest, SavingTheSameDayTwiceLeavesOneMark)
{
    const QString day = QStringLiteral("2024/05/15");
    ASSERT_NE(CalendarCellOfDate(day), 0);
    // The day starts without a mark, so the one counted later comes from the saves.
    EXPECT_FALSE(marksOf(day).contains(QStringLiteral("□")));
    insertText(QStringLiteral("one"));
    ASSERT_TRUE(SaveDiaryEntry());
    insertText(QStringLiteral(" two"));
    ASSERT_TRUE(SaveDiaryEntry());
    EXPECT_EQ(marksOf(day).count(QStringLiteral("□")), 1);
    EXPECT_EQ(entryMarksShown(), 1);
}

TEST_F(EntryCalendarTest, ASaveWhileAnotherMonthIsShownMarksNoCellOfIt)
{
    insertText(QStringLiteral("open day"));
    FillCalendarMonth(2024, 7);
    // Confirms that 15 May has no cell in the July grid, so a mark could not be placed there by
    // mistake.
    ASSERT_EQ(CalendarCellOfDate(QStringLiteral("2024/05/15")), 0);
    ASSERT_TRUE(SaveDiaryEntry());
    EXPECT_EQ(entryMarksShown(), 0);
    FillCalendarMonth(2024, 5);
    EXPECT_TRUE(marksOf(QStringLiteral("2024/05/15")).contains(QStringLiteral("□")));
}

TEST_F(EntryCalendarTest, AnEntryTypedBeforeSelectingAnotherDayIsThereOnReturn)
{
    QTest::keyClicks(editor, QStringLiteral("walked"));
    const int other = CalendarCellOfDate(QStringLiteral("2024/05/16"));
    const int open = CalendarCellOfDate(QStringLiteral("2024/05/15"));
    ASSERT_TRUE(other != 0 && open != 0);
    // Selecting another cell saves the typed entry for the open day before the page moves to the
    // 16th.
    SelectCalendarCell(gCalendarCellPos[other].Row, gCalendarCellPos[other].Col);
    EXPECT_TRUE(editor->text().isEmpty());
    EXPECT_EQ(page->Label9[2]->text(), QStringLiteral("05月16日"));
    SelectCalendarCell(gCalendarCellPos[open].Row, gCalendarCellPos[open].Col);
    EXPECT_EQ(editor->text(), QStringLiteral("walked"));
    EXPECT_FALSE(EntryIsModified());
    EXPECT_TRUE(marksOf(QStringLiteral("2024/05/15")).contains(QStringLiteral("□")));
}
