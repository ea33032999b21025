#pragma once
#include <QDate>
#include <QString>
#include <cstdint>

#include "core/SharedState.h"
#include "platform/BoundedTable.h"
#include "platform/IndexedArray.h"

// The built-in texts beside the diary page. Every read outside a table,
// such as a month outside the display period, gives an empty text.
struct TextTableState {
    IndexedArray<QString, 0, 10> AdviceTexts;  // 1..8 filled
    int16_t AdviceCount = 8;
    BoundedTable<QString, 2> NumerologyTexts{{{{0, 33}, {0, 5}}}};  // (number, line)
    BoundedTable<QString, 2> DailyThemes{{{{0, 3}, {0, 31}}}};      // (set, day)
    BoundedTable<QString, 2> MonthlyMessages;  // (year, month), the display period ±1 year
};
inline RunStatePart<TextTableState> gTextTableState;
inline IndexedArray<QString, 0, 10>& gAdviceTexts = gTextTableState.value.AdviceTexts;
inline int16_t& gAdviceCount = gTextTableState.value.AdviceCount;
inline BoundedTable<QString, 2>& gNumerologyTexts = gTextTableState.value.NumerologyTexts;
inline BoundedTable<QString, 2>& gDailyThemes = gTextTableState.value.DailyThemes;
inline BoundedTable<QString, 2>& gMonthlyMessages = gTextTableState.value.MonthlyMessages;

// gToday and gShownDate become the run's today (gRunToday); the advice,
// numerology and theme tables are filled.
void InitTodayAndTextTables();
// Sizes the monthly-message table to the display period (gPeriodStart ..
// gPeriodEnd) and fills it: block k goes to the period's first year + k.
void LoadMonthlyMessages();

// The five fields of a date record for one date.
DateRecord DateRecordFor(const QDate& date);
// The advice index for a uniform draw r in [0, 1): 1..gAdviceCount.
int AdviceIndex(double r);
// The theme set of a month: 1 for January, April, July, October, 2 and 3
// for the months after them; 0 (the empty set) for a month outside 1..12.
int DailyThemeSet(int month);
// The theme of a day. The last day of every month takes the set's day-31
// text, which speaks of the month's end, also where the month is shorter.
QString DailyTheme(int year, int month, int day);
// Lines 2.. of a number's reading joined without a separator.
QString NumerologyDescription(int number);
