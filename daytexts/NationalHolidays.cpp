// Japan's national holidays computed for a year, after the holiday law as it
// stood in each year from 1948, with its moves and one-off holidays; and
// 節分, the day before 立春. Both equinoxes come from the usual mean-motion
// formulas for 1900..2099; 立春 from one of the same kind.
#include <QDate>
#include <QMap>

#include "daytexts/Anniversaries.h"

namespace {

constexpr int kFirstYear = 1948;  // the holiday law came into force on 1948/07/20
constexpr int kLastYear = 2099;   // the equinox formulas end here

// A holiday on a fixed day, or on the n-th Monday of its month when day is 0.
struct HolidayRule {
    int firstYear, lastYear;
    int month, day, monday;
    const char* name;
};

constexpr int kAlways = 9999;

const HolidayRule kRules[] = {
    {1949, kAlways, 1, 1, 0, "元日"},
    {1949, 1999, 1, 15, 0, "成人の日"},
    {2000, kAlways, 1, 0, 2, "成人の日"},
    {1967, kAlways, 2, 11, 0, "建国記念の日"},
    {2020, kAlways, 2, 23, 0, "天皇誕生日"},
    {1949, 1988, 4, 29, 0, "天皇誕生日"},
    {1989, 2006, 4, 29, 0, "みどりの日"},
    {2007, kAlways, 4, 29, 0, "昭和の日"},
    {1949, kAlways, 5, 3, 0, "憲法記念日"},
    {2007, kAlways, 5, 4, 0, "みどりの日"},
    {1949, kAlways, 5, 5, 0, "こどもの日"},
    {1996, 2002, 7, 20, 0, "海の日"},
    {2003, 2019, 7, 0, 3, "海の日"},
    {2020, 2020, 7, 23, 0, "海の日"},
    {2021, 2021, 7, 22, 0, "海の日"},
    {2022, kAlways, 7, 0, 3, "海の日"},
    {2016, 2019, 8, 11, 0, "山の日"},
    {2020, 2020, 8, 10, 0, "山の日"},
    {2021, 2021, 8, 8, 0, "山の日"},
    {2022, kAlways, 8, 11, 0, "山の日"},
    {1966, 2002, 9, 15, 0, "敬老の日"},
    {2003, kAlways, 9, 0, 3, "敬老の日"},
    {1966, 1999, 10, 10, 0, "体育の日"},
    {2000, 2019, 10, 0, 2, "体育の日"},
    {2020, 2020, 7, 24, 0, "スポーツの日"},
    {2021, 2021, 7, 23, 0, "スポーツの日"},
    {2022, kAlways, 10, 0, 2, "スポーツの日"},
    {1948, kAlways, 11, 3, 0, "文化の日"},
    {1948, kAlways, 11, 23, 0, "勤労感謝の日"},
    {1989, 2018, 12, 23, 0, "天皇誕生日"},
    // Holidays of their own law, for one year.
    {1959, 1959, 4, 10, 0, "皇太子明仁親王の結婚の儀"},
    {1989, 1989, 2, 24, 0, "昭和天皇の大喪の礼"},
    {1990, 1990, 11, 12, 0, "即位礼正殿の儀"},
    {1993, 1993, 6, 9, 0, "皇太子徳仁親王の結婚の儀"},
    {2019, 2019, 5, 1, 0, "天皇の即位の日"},
    {2019, 2019, 10, 22, 0, "即位礼正殿の儀の行われる日"},
};

const QString kSubstituteHoliday = QStringLiteral("振替休日");
const QString kCitizensHoliday = QStringLiteral("国民の休日");

QDate nthMonday(int year, int month, int n)
{
    const QDate first(year, month, 1);
    const int toMonday = (Qt::Monday - first.dayOfWeek() + 7) % 7;
    return first.addDays(toMonday + 7 * (n - 1));
}

// The day of March or September from the mean motion of the sun; C++'s
// division truncates toward zero, as the formula's integer part does.
int equinoxDay(int year, double base1900, double base1980)
{
    const int y = year - 1980;
    if (year < 1980) return static_cast<int>(base1900 + 0.242194 * y - (year - 1983) / 4);
    return static_cast<int>(base1980 + 0.242194 * y - y / 4);
}

// The holidays the law names, before substitute and citizens' holidays.
QMap<QDate, QString> namedHolidays(int year)
{
    QMap<QDate, QString> days;
    for (const HolidayRule& r : kRules) {
        if (year < r.firstYear || year > r.lastYear) continue;
        days.insert(r.day > 0 ? QDate(year, r.month, r.day) : nthMonday(year, r.month, r.monday),
                    QString::fromUtf8(r.name));
    }
    // The law came into force after the spring equinox of 1948.
    if (year > kFirstYear) days.insert(QDate(year, 3, equinoxDay(year, 20.8357, 20.8431)), QStringLiteral("春分の日"));
    days.insert(QDate(year, 9, equinoxDay(year, 23.2588, 23.2488)), QStringLiteral("秋分の日"));
    return days;
}

// A holiday on a Sunday gives the Monday off (from 1973/04/12); from 2007 the
// next day that is no holiday.
void addSubstituteHolidays(QMap<QDate, QString>& days, const QMap<QDate, QString>& named)
{
    for (auto it = named.cbegin(); it != named.cend(); ++it) {
        const QDate day = it.key();
        if (day.dayOfWeek() != Qt::Sunday || day < QDate(1973, 4, 12)) continue;
        QDate next = day.addDays(1);
        if (day.year() >= 2007)
            while (days.contains(next)) next = next.addDays(1);
        if (!days.contains(next) && next.year() == day.year()) days.insert(next, kSubstituteHoliday);
    }
}

// A day between two holidays of the law is a holiday itself (from 1986);
// until 2006 a Sunday or a substitute holiday stayed what it was.
void addCitizensHolidays(QMap<QDate, QString>& days, const QMap<QDate, QString>& named)
{
    for (auto it = named.cbegin(); it != named.cend(); ++it) {
        const QDate between = it.key().addDays(1);
        if (between.year() < 1986 || !named.contains(between.addDays(1)) || days.contains(between)) continue;
        if (between.year() < 2007 && between.dayOfWeek() == Qt::Sunday) continue;
        days.insert(between, kCitizensHoliday);
    }
}

}  // namespace

QMap<QDate, QString> NationalHolidays(int year)
{
    if (year < kFirstYear || year > kLastYear) return {};
    const QMap<QDate, QString> named = namedHolidays(year);
    QMap<QDate, QString> days = named;
    addSubstituteHolidays(days, named);
    addCitizensHolidays(days, named);
    return days;
}

QString NationalHolidayName(const QDate& day)
{
    static int cachedYear = 0;
    static QMap<QDate, QString> cached;
    if (!day.isValid()) return {};
    if (day.year() != cachedYear) {
        cached = NationalHolidays(day.year());
        cachedYear = day.year();
    }
    return cached.value(day);
}

QDate SetsubunDate(int year)
{
    if (year < 1900 || year > kLastYear) return {};
    // 立春 in February: its drift per year differs from the equinoxes', the
    // leap day counts from the year after a leap year, and the constants
    // match the published dates of 1984..2099.
    const int y = year - 1980;
    const int leaps = (year - 1 - 1980 >= 0) ? (year - 1 - 1980) / 4 : (year - 1 - 1980 - 3) / 4;
    const int risshun = static_cast<int>(4.0470 + 0.242713 * y - leaps);
    return QDate(year, 2, risshun - 1);
}

QString PublicDayName(int year, int month, int day)
{
    const QDate date(year, month, day);
    if (QString name = NationalHolidayName(date); !name.isEmpty()) return name;
    if (QString name = gPublicAnniversaries(month, day); !name.isEmpty()) return name;
    if (date.isValid() && date == SetsubunDate(year)) return QStringLiteral("節分");
    return {};
}
