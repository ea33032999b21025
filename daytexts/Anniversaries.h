#pragma once
#include <QString>

#include "platform/BoundedTable.h"

// Names of public holidays and commemorative days, kept across reloads.
inline BoundedTable<QString, 2> gPublicAnniversaries{{{{1, 12}, {1, 31}}}};  // (month, day)
inline BoundedTable<QString, 3> gAnniversaryText;      // (year, month, day)

// The list variant that day of month d selects: 1..15.
int PublicHolidayVariant(int dayOfMonth);
// The variant the loader uses. No date supplies the day, so it is the one of
// the zero date's day of month (30), the same in every run.
int SelectedPublicHolidayVariant();

void LoadJapaneseAnniversaries();
void BuildFamilyAnniversaryLabels();
