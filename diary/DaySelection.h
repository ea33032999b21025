#pragma once

class Form1;
class QDate;

// Creates the year and month arrows and the this-month / next-month buttons
// on the calendar side and wires the calendar's handlers.
void CreateCalendarNavigation(Form1& page);

// Saves the open entry and opens the day of the calendar cell at a grid row
// and column; a day outside the display period is refused with a notice.
void SelectCalendarCell(int row, int column);

// Shows a day as the open day: the overlay date, the date labels, the family
// anniversaries and gShownDate's year, month and day.
void ShowOpenDayLabels(const QDate& day);
