#pragma once
#include <QDate>
#include <QString>

// DataCabinet/起動月.csv: the day of the last month-start greeting.
QString MonthStartFilePath();
// True when the month of the stored greeting is not today's month; the file
// then holds today. A missing file is first created holding 2019/01/01; an
// empty or unreadable one counts as an earlier month.
bool TakeMonthStartGreeting(const QDate& today);
// At the first start or reload of a month: the month's message typed out in
// its panel over the diary page.
void ShowMonthStartMessage();
