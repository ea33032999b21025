#pragma once
#include <QString>

#include "platform/BoundedTable.h"

inline BoundedTable<QString, 2> gPublicAnniversaries;  // (month, day)
inline BoundedTable<QString, 3> gAnniversaryText;      // (year, month, day)

void LoadJapaneseAnniversaries();
void BuildFamilyAnniversaryLabels();
void ShowMonthStartMessage();
void ShowBirthdayInputPanel();
