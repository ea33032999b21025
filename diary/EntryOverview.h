#pragma once
// The all-entries list of Form2: one column per year of the display period,
// one row per day of a leap year, each cell the plain text of that day's
// entry.
#include <QString>

// Size and places of the list grid.
constexpr int kEntryListLastRow = 366;
constexpr int kEntryListYearCols = 11;
constexpr int kEntryListFeb29Row = 60;
// The width of a year column as laid out (twips).
constexpr int kEntryListColWidth = 2400;

// Colour numbers of the list's cells.
int EntryListHitColour();
int EntryListWhite();

// The row of a month and day in the leap-year order (1 January is 1,
// 29 February 60, 31 December 366); 0 for a day no year has.
int EntryListRow(int month, int day);
// The header of a row: "1月1日" .. "12月31日", no leading zeros.
QString EntryListRowHeader(int month, int day);

// The cell text of an entry's .txt contents, read as fields of a list file:
// a field that begins with a double quote runs to the closing quote (or the
// end) and loses its quotes, any other runs to the next comma or line end;
// separators are dropped and the fields joined without one. Text that
// follows a closing quote starts the next field.
QString EntryListCellText(const QString& contents);

// Lays the empty grid out: size, headers, colours and sizes.
void SetupEntryListGrid();
// Fills the list when it is not filled for the display period; returns at
// once when it is.
void FillEntryOverview();
// Forgets what the list holds, so that the next fill reads the entries anew
// (after their files were replaced).
void EmptyEntryOverview();
// Reloads the list's cell of that day ("yyyy/mm/dd") from its .txt file.
void RefreshEntryOverviewCell(const QString& dateText);
