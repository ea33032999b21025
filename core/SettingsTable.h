#pragma once
#include <QString>
#include <optional>

#include "core/RunState.h"
#include "platform/BoundedTable.h"

// The built-in settings table (column, row): columns 1 Category, 2 Element,
// 3 Item, 5 Hint, 6 DefaultValue; row 0 the headers, rows 1..17 the settings.
struct SettingTableState {
    BoundedTable<QString, 2> Table{{{{0, 6}, {0, 19}}}};
};
inline RunStatePart<SettingTableState> gSettingTableState;
inline BoundedTable<QString, 2>& gSettingTable = gSettingTableState.value.Table;

// What a settings row holds, decided by its hint (and, for colours, its element).
enum class SettingKind { Other, Number, PeriodStart, PeriodEnd, Birthday, TextColour, BackColour, Language };
SettingKind SettingKindOf(const QString& hint, const QString& element);

// Columns of the settings grid.
enum SettingsGridCol { kColRowNo = 0, kColCategory, kColElement, kColItem, kColShown, kColHint, kColStored, kColDefault };

void FillSettingTable();
void SetupUserSettingsGrid();
// Loads the settings table and gSettingValues from the settings file,
// writing the defaults first on a first run.
void LoadSettingsGrid();
// A settings file cut short before record `last`: the records it lacks up to
// there are written from the grid (what the start read, defaults for the
// missing rows), so that a record after them can be written on its own. The
// settings file's slot must be open.
void CompleteSettingsFileUpTo(int last);
// Column 4 of settings row `row` drawn from its stored value (column 6).
void RenderSettingValue(int row);
// A number row's value as shown and stored: the leading number, 0 when none.
QString SettingNumberText(const QString& text);
// A date row's value as "yyyy/mm/dd"; text that is not a date stays as it is.
QString SettingDateText(const QString& text);
// A colour row's value as its number: decimal digits, at most 0xFFFFFF.
std::optional<int> SettingColourNumber(const QString& text);
// A year a display period can start in.
bool IsPeriodStartYear(int year);

// The settings rows: their numbers in gSettingValues and in the settings file.
enum class SettingRow {
    CalendarDaySize = 1,
    CalendarOtherMonthDaySize,
    SundayTextColour,
    SaturdayTextColour,
    WeekdayTextColour,
    SundayBackColour,
    SaturdayBackColour,
    WeekdayBackColour,
    PeriodStart,
    PeriodEnd,
    WeekdayNames,  // 1 Japanese, 2 English
    TitleColour,
    TitleSize,
    EntryBackColour,
    EntryTextColour,
    EntryTextSize,
    Birthday,
};

// The settings (gSettingValues) as the program uses them. A value that no
// edit could have stored (no number, no date, a colour out of range) is
// used as its row's default, so that damage never reaches the windows.
// A number row: its leading number, rounded.
int SettingInt(SettingRow row);
// A colour row: its number, 0..0xFFFFFF.
int SettingColour(SettingRow row);
// A period row: the year of its date. The default start is the year the
// diary record file is laid out for, else this year; the default end is ten
// years after the start.
int SettingYear(SettingRow row);
// A size row: its number when a font can have it.
inline constexpr double kMaxSettingFontSize = 400;
double SettingFontSize(SettingRow row);
// Saves the user settings window's grid (asks first) and reloads everything;
// true when the settings were written.
bool ユーザー設定保存();
