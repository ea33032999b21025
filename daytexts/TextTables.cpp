/*
 * Reads tab-separated text tables from the program's resources into the shared text state and
 * turns draws, months and dates into keys for them. InitTodayAndTextTables fills the advice,
 * numerology and theme tables. LoadMonthlyMessages sizes the monthly table from gPeriodStart and
 * gPeriodEnd, so those must be set first. Every loader goes through readTextTable and keeps only
 * rows with the key count its table uses.
 */
#include "daytexts/TextTables.h"

#include <QDate>
#include <QFile>
#include <QStringList>
#include <algorithm>
#include <vector>

#include "platform/DateText.h"

namespace {

struct TextRow {
    std::vector<int> keys;
    QString text;
};

// A text table in the resources: one text a line, its indexes before it,
// every field ended by a tab. Blank lines and "#" lines are notes. The text
// is kept exactly, blanks at either end included.
std::vector<TextRow> readTextTable(const QString& name)
{
    std::vector<TextRow> rows;
    QFile file(QStringLiteral(":/texts/") + name);
    if (!file.open(QIODevice::ReadOnly)) return rows;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (QString line : lines) {
        // Dropping a trailing carriage return lets files with Windows line ends give the same
        // texts.
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
        if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
        QStringList fields = line.split(QLatin1Char('\t'));
        TextRow row;
        // The last field is the text, so a line without a tab has no keys; the size checks below
        // then skip it.
        row.text = fields.takeLast();
        bool ok = true;
        for (const QString& f : fields) {
            // One key that is not a number drops the whole line.
            row.keys.push_back(f.toInt(&ok));
            if (!ok) break;
        }
        if (ok) rows.push_back(std::move(row));
    }
    return rows;
}

void fillTable(BoundedTable<QString, 2>& table, const QString& name)
{
    table.clear();
    for (const TextRow& row : readTextTable(name))
        if (row.keys.size() == 2) table.set({row.keys[0], row.keys[1]}, row.text);
}

void fillAdvice()
{
    // Clearing first leaves every index with no line in the file empty.
    gAdviceTexts.fill(QString());
    for (const TextRow& row : readTextTable(QStringLiteral("advice.txt")))
        if (row.keys.size() == 1) gAdviceTexts[row.keys[0]] = row.text;
    // AdviceIndex draws from 1..gAdviceCount.
    gAdviceCount = 8;
}

int yearOf(const QString& dateText, int fallback)
{
    const auto date = ParseDateText(dateText);
    // A date text that does not parse gives the fallback year.
    return date ? date->year() : fallback;
}

}  // namespace

DateRecord DateRecordFor(const QDate& date)
{
    DateRecord r;
    r.DateText = DateText(date);
    // For an invalid date, Year, Month and Day keep DateRecord's defaults.
    if (date.isValid()) {
        r.Year = date.year();
        r.Month = date.month();
        r.Day = date.day();
    }
    r.YearMonth = YearMonthText(date);
    return r;
}

void InitTodayAndTextTables()
{
    // Both come from the one reading of today, so they cannot straddle midnight.
    gToday = DateRecordFor(gRunToday);
    gShownDate = gToday;
    fillAdvice();
    fillTable(gNumerologyTexts, QStringLiteral("numerology.txt"));
    fillTable(gDailyThemes, QStringLiteral("themes.txt"));
}

void LoadMonthlyMessages()
{
    const int first = yearOf(gPeriodStart, gStartYear);
    const int last = yearOf(gPeriodEnd, gEndYear);
    // Example: a 2020..2022 period gives rows 2019..2023 and months 1..12; block 0 goes to 2020,
    // block 2 to 2022, and block 3 and later are dropped.
    gMonthlyMessages.redim({{{first - 1, last + 1}, {1, 12}}});
    // A period shorter than the eleven blocks leaves the year after it empty.
    for (const TextRow& row : readTextTable(QStringLiteral("monthly.txt"))) {
        if (row.keys.size() != 2) continue;
        const int year = first + row.keys[0];
        if (year <= last) gMonthlyMessages.set({year, row.keys[1]}, row.text);
    }
}

int AdviceIndex(double r)
{
    // Example with 8 texts: r = 0 gives 1 and r = 0.99 gives int(8.92) = 8. The clamp keeps r =
    // 1.0 at 8, and max keeps a zero count at 1.
    const int i = static_cast<int>(gAdviceCount * r + 1);
    return std::clamp(i, 1, std::max<int>(1, gAdviceCount));
}

int DailyThemeSet(int month)
{
    // Example: May gives (5 - 1) % 3 + 1 = 2.
    return month >= 1 && month <= 12 ? (month - 1) % 3 + 1 : 0;
}

QString DailyTheme(int year, int month, int day)
{
    constexpr int kClosingDay = 31;
    const QDate date(year, month, day);
    // Example: 28 February 2023 is its month's last day, so set 1 is read at day 31. An invalid
    // date reads the typed day as it is.
    const bool lastDay = date.isValid() && day == date.daysInMonth();
    return gDailyThemes(DailyThemeSet(month), lastDay ? kClosingDay : day);
}

QString NumerologyDescription(int number)
{
    QString text;
    for (int line = 2; line <= 5; ++line) text += gNumerologyTexts(number, line);
    return text;
}
