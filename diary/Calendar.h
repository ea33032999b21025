#pragma once
#include <QString>

class Form1;

// Creates the calendar side's controls on the diary page.
void CreateCalendarControls(Form1& page);
void LayoutCalendarGrid();
void FillCalendarMonth(int year, int month);
void PlaceSelectionFrame(int cell);

// The calendar cell (1..42) that shows the date in the month on screen, 0 when none does.
int CalendarCellOfDate(const QString& dateText);
// Redraws the marks and the memo colour of one day from gDayIndex, when the
// calendar shows it; the entry, photo and memo code call it after changing the index.
void RefreshCalendarDay(const QString& dateText);
