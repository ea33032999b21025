#pragma once
#include <QDate>
#include <QString>
#include <optional>

// The one date parser of the program: "y/m/d", "y-m-d" and "y年m月d日",
// with or without leading zeros. A year of one or two digits means
// 1930..2029 (00-29 are 2000-2029, 30-99 are 1930-1999). Anything else, or
// an impossible date, is refused.
std::optional<QDate> ParseDateText(const QString& text);
inline bool IsDateText(const QString& text) { return ParseDateText(text).has_value(); }
// A year and month alone, "yyyy/m", "yyyy-m" or "yyyy年m月" (a year of four
// digits, so that it cannot be read as a month and day): the first of that
// month.
std::optional<QDate> ParseYearMonthText(const QString& text);

// "yyyy/mm/dd", the form of every stored and compared date.
QString DateText(const QDate& date);
// "yyyy/mm".
QString YearMonthText(const QDate& date);
// A date in an explicit Qt pattern ("MM" is the month), never the locale's.
QString FormatDate(const QDate& date, const QString& qtPattern);
