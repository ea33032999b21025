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

}  // namespace

std::optional<QDate> ParseDateText(const QString& text)
{
    static const QRegularExpression forms[] = {
        QRegularExpression(QStringLiteral("^(\\d{1,4})/(\\d{1,2})/(\\d{1,2})$")),
        QRegularExpression(QStringLiteral("^(\\d{1,4})-(\\d{1,2})-(\\d{1,2})$")),
        QRegularExpression(QStringLiteral("^(\\d{1,4})年(\\d{1,2})月(\\d{1,2})日$")),
    };
    const QString t = text.trimmed();
    for (const auto& form : forms) {
        const auto m = form.match(t);
        if (!m.hasMatch()) continue;
        const QDate d(FullYear(m.captured(1)), m.captured(2).toInt(), m.captured(3).toInt());
        if (d.isValid() && d.year() >= 1) return d;
        return std::nullopt;
    }
    return std::nullopt;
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
