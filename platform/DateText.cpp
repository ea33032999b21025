#include "platform/DateText.h"

#include <QRegularExpression>

namespace {

// A year typed with one or two digits lies in 1930..2029, the customary
// window for typed dates ("85/1/6" is 1985, "05/1/6" is 2005).
int FullYear(const QString& digits)
{
    const int year = digits.toInt();
    if (digits.size() > 2) return year;
    return year < 30 ? 2000 + year : 1900 + year;
}

// The written forms of a date, "y/m/d", "y-m-d" and "y年m月d日", or of a year
// and month alone; `year` is the pattern of the year's digits.
struct DateForms {
    QRegularExpression forms[3];
    DateForms(const QString& year, bool withDay)
    {
        const QString part = QStringLiteral("(\\d{1,2})");
        const QString slash = withDay ? QStringLiteral("/") + part : QString();
        const QString dash = withDay ? QStringLiteral("-") + part : QString();
        const QString kanji = withDay ? part + QStringLiteral("日") : QString();
        forms[0].setPattern(QStringLiteral("^") + year + QStringLiteral("/") + part + slash + QStringLiteral("$"));
        forms[1].setPattern(QStringLiteral("^") + year + QStringLiteral("-") + part + dash + QStringLiteral("$"));
        forms[2].setPattern(QStringLiteral("^") + year + QStringLiteral("年") + part + QStringLiteral("月") + kanji +
                            QStringLiteral("$"));
    }
    // The form that the trimmed text matches whole, if any.
    std::optional<QRegularExpressionMatch> match(const QString& text) const
    {
        const QString t = text.trimmed();
        for (const auto& form : forms)
            if (auto m = form.match(t); m.hasMatch()) return m;
        return std::nullopt;
    }
};

std::optional<QDate> validDate(int year, int month, int day)
{
    const QDate d(year, month, day);
    return d.isValid() && d.year() >= 1 ? std::optional<QDate>(d) : std::nullopt;
}

}  // namespace

std::optional<QDate> ParseDateText(const QString& text)
{
    static const DateForms forms(QStringLiteral("(\\d{1,4})"), true);
    const auto m = forms.match(text);
    if (!m) return std::nullopt;
    return validDate(FullYear(m->captured(1)), m->captured(2).toInt(), m->captured(3).toInt());
}

std::optional<QDate> ParseYearMonthText(const QString& text)
{
    static const DateForms forms(QStringLiteral("(\\d{4})"), false);
    const auto m = forms.match(text);
    if (!m) return std::nullopt;
    return validDate(m->captured(1).toInt(), m->captured(2).toInt(), 1);
}

QString FormatDate(const QDate& date, const QString& qtPattern)
{
    return date.toString(qtPattern);
}

QString DateText(const QDate& date)
{
    return FormatDate(date, QStringLiteral("yyyy/MM/dd"));
}

QString YearMonthText(const QDate& date)
{
    return FormatDate(date, QStringLiteral("yyyy/MM"));
}
