#pragma once
#include <QString>
#include <functional>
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
// The font size of a size row (gSettingValues) as the program uses it: the
// stored number when a font can have it, else the row's default, so that a
// typed or damaged value never reaches the fonts.
inline constexpr double kMaxSettingFontSize = 400;
double SettingFontSize(int row);
// Saves the user settings window's grid (asks first) and reloads everything;
// true when the settings were written.
bool ユーザー設定保存();

// What the settings window and its save need of the subsystems above core;
// the shell sets them at start-up.
struct SettingsLinks {
    std::function<bool()> saveOpenEntry;   // SaveDiaryEntry, before a save reloads
    std::function<void()> emptyEntryList;  // EmptyEntryOverview, after the diary file is rebuilt
    std::function<void(const QString&)> showBirthday;  // the numerology window's birthday
    std::function<void()> leaveSettings;   // "戻る": the entry list hidden, the settings hub in front
};
inline SettingsLinks gSettingsLinks;
