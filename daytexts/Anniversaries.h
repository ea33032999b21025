#pragma once
#include <QDate>
#include <QMap>
#include <QString>

#include "core/RunState.h"
#include "platform/BoundedTable.h"

// Names of public holidays and commemorative days, kept across reloads.
struct AnniversaryTextState {
    BoundedTable<QString, 2> PublicAnniversaries{{{{1, 12}, {1, 31}}}};  // (month, day)
    BoundedTable<QString, 3> AnniversaryText;                          // (year, month, day)
};
inline RunStatePart<AnniversaryTextState> gAnniversaryTextState;
inline BoundedTable<QString, 2>& gPublicAnniversaries = gAnniversaryTextState.value.PublicAnniversaries;
inline BoundedTable<QString, 3>& gAnniversaryText = gAnniversaryTextState.value.AnniversaryText;

// The list variant that day of month d selects: 1..15.
int PublicHolidayVariant(int dayOfMonth);
// The variant the loader uses. No date supplies the day, so it is the one of
// the zero date's day of month (30), the same in every run.
int SelectedPublicHolidayVariant();

void LoadJapaneseAnniversaries();

// Japan's national holidays of a year, substitute and citizens' holidays
// included; empty outside 1948..2099.
QMap<QDate, QString> NationalHolidays(int year);
QString NationalHolidayName(const QDate& day);
// 節分, the day before 立春 (2/2, 2/3 or 2/4); invalid outside 1900..2099.
QDate SetsubunDate(int year);
// The name the diary page shows for a day: its national holiday, else the
// commemorative day of the list, else 節分.
QString PublicDayName(int year, int month, int day);
void BuildFamilyAnniversaryLabels();
