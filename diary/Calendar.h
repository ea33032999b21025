#pragma once
#include <QRect>
#include <QString>

class Form1;

// Creates the calendar side's controls on the diary page.
void CreateCalendarControls(Form1& page);
void LayoutCalendarGrid();
void FillCalendarMonth(int year, int month);
// The same for a year and month given as numeric texts (the month captions).
void FillCalendarMonth(const QString& year, const QString& month);
// 1..42 moves the selection frame onto that cell and shows it; 0 hides it;
// any other value changes nothing.
void PlaceSelectionFrame(int cell);

// The calendar cell (1..42) that shows the date in the month on screen, 0 when none does.
int CalendarCellOfDate(const QString& dateText);
// Redraws the marks and the memo colour of one day from gDayIndex, when the
// calendar shows it; the entry, photo and memo code call it after changing the index.
void RefreshCalendarDay(const QString& dateText);

// The calendar's arithmetic, in twips.
struct CalendarGeometry {
    int dayColWidth;
    int dayRowHeight;
};
// Sizes of the day columns and day-number rows for a grid of the given size.
CalendarGeometry CalendarGeometryFor(int gridWidth, int gridHeight);
// The cell number of a grid row and column; only 1..42 names a cell.
int CalendarCellIndex(int row, int col);
// Frames for a cell box (x, y, w, h with h spanning the day-number, mark and
// spacer rows below).
QRect TodayFrameRect(const QRect& cellBox);
QRect SelectionFrameRect(const QRect& cellBox);
// The box of calendar cell 1..42 from the grid's sizes as laid out.
QRect CalendarCellBox(int cell);

// Hover status of a mark cell: 1 entry, 10 photos, 100 anniversary, 1000 memo.
int CalendarMarkStatus(int cell);
QString CalendarStatusText(int code);
