#pragma once
// The diary page on screen with the calendar laid out for the period
// 2019/01/01 .. 2029/12/31, the settings at their defaults and today at
// 2019/05/15; helpers to click and hover over grid cells as a user would.
#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include "app/MDIForm1.h"
#include "core/AppWindows.h"
#include "core/DayIndex.h"
#include "core/Messages.h"
#include "core/SharedState.h"
#include "daytexts/Anniversaries.h"
#include "diary/Calendar.h"
#include "diary/Form1.h"
#include "platform/Twips.h"
#include "tests/support/PointerInput.h"
#include "tests/support/TestDoubles.h"

// Texts in failure messages as text.
static inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

// Centre of a cell of the month calendar, in the grid's pixels.
inline QPoint CalendarCellCentre(int row, int col)
{
    const FlexGrid& g = *form1().VSFlexGrid1;
    return {TwipsToPx(g.cellLeft(col) + g.colWidth(col) / 2), TwipsToPx(g.cellTop(row) + g.rowHeight(row) / 2)};
}

// A click on a cell of the month calendar, as the user makes it.
inline void ClickCalendarCell(int row, int col, Qt::MouseButton button = Qt::LeftButton,
                              Qt::KeyboardModifiers keys = {})
{
    ClickAt(form1().VSFlexGrid1, CalendarCellCentre(row, col), button, keys);
}

class CalendarTest : public DiaryTest {
protected:
    void SetUp() override
    {
        DiaryTest::SetUp();
        const char* defaults[] = {"15",       "9",        "255",        "16711680",   "0", "13093375",
                                  "15980231", "15527148", "2019/01/01", "2029/12/31", "1"};
        for (int row = 1; row <= 11; ++row) gSettingValues[row] = QString::fromUtf8(defaults[row - 1]);
        gPeriodStart = gSettingValues[9];
        gPeriodEnd = gSettingValues[10];
        gStartYear = 2019;
        gEndYear = 2029;
        ResetDayIndex();
        gAnniversaryText.redim({{{2018, 2029}, {1, 12}, {1, 31}}});
        setToday(2019, 5, 15);
        mdiForm1().setGeometryTwips(90, 75, 15000, 10100);
        mdiForm1().show();
        ShowWindowMaximised(form1());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&mdiForm1()));
        LayoutCalendarGrid();
        // The view fits its scroll bars to the new sizes on its next layout pass.
        QCoreApplication::processEvents();
    }

    void setToday(int y, int m, int d) { clock->set(QDateTime(QDate(y, m, d), QTime(10, 0))); }
    FlexGrid& grid() { return *form1().VSFlexGrid1; }

    // Centre of a grid cell in the grid's pixels.
    QPoint centre(int row, int col) { return CalendarCellCentre(row, col); }
    QWidget* partAt(const QPoint& p) { return grid().childAt(p); }

    void clickCell(int row, int col, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers keys = {})
    {
        ClickCalendarCell(row, col, button, keys);
    }
    void hoverCell(int row, int col) { MovePointerTo(&grid(), centre(row, col)); }
    void hoverWidget(QWidget* w) { MovePointerTo(w); }
    QString mouseHelp() { return mdiForm1().Label1->text(); }

    // The grid row and column of cell k's day number.
    int rowOf(int k) { return gCalendarCellPos[k].Row; }
    int colOf(int k) { return gCalendarCellPos[k].Col; }
    QString marksOf(int k) { return grid().text(rowOf(k) + 1, colOf(k)); }
};
