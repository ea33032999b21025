#pragma once
#include <QString>

#include "platform/BoundedTable.h"
#include "platform/IndexedArray.h"

inline IndexedArray<QString, 0, 10> gAdviceTexts;
inline int gAdviceCount = 8;
inline BoundedTable<QString, 2> gNumerologyTexts;  // (number, line)
inline BoundedTable<QString, 2> gDailyThemes;      // (set, day)
inline BoundedTable<QString, 2> gMonthlyMessages;  // (year, month)

// gToday and gShownDate become today; the advice, numerology and theme tables are filled.
void InitTodayAndTextTables();
// Sizes the monthly-message table to the display period and fills it.
void LoadMonthlyMessages();
