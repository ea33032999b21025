/*
 * Normalises and parses text read from fixed records and typed input. ConvertToHalfWidthUpper
 * upper-cases, folds full-width ASCII arithmetically and maps kana and marks through a table built
 * once. TrimFixedString cuts at the first NUL and trims spaces. LeadingNumber reads a number
 * prefix and gives 0 when there is none.
 */
#include "core/TextRoutines.h"

#include <QHash>

namespace {

// Full-width katakana and Japanese punctuation to their half-width forms.
const QHash<char16_t, QString>& halfWidthKana()
{
    static const QHash<char16_t, QString> table = [] {
        QHash<char16_t, QString> t;
        // U+FF66..U+FF9D in order.
        const QString plain = QStringLiteral(
            "ヲァィゥェォャュョッーアイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモヤユヨラリルレロワン");
        // The index gives the code point: ア is at index 11, so it maps to U+FF71.
        for (int i = 0; i < plain.size(); ++i) t.insert(plain[i].unicode(), QString(QChar(0xFF66 + i)));
        // This reads the half-width forms inserted just above, so it must run after the plain
        // loop. Example: ガ becomes カ's half-width form followed by U+FF9E.
        const auto voiced = [&](const QString& full, const QString& base, char16_t mark) {
            for (int i = 0; i < full.size(); ++i)
                t.insert(full[i].unicode(), t.value(base[i].unicode()) + QChar(mark));
        };
        voiced(QStringLiteral("ガギグゲゴザジズゼゾダヂヅデドバビブベボヴヷヺ"),
               QStringLiteral("カキクケコサシスセソタチツテトハヒフヘホウワヲ"), 0xFF9E);
        voiced(QStringLiteral("パピプペポ"), QStringLiteral("ハヒフヘホ"), 0xFF9F);
        const QString marks = QStringLiteral("。「」、・゛゜");
        const QString half = QStringLiteral("｡｢｣､･ﾞﾟ");
        for (int i = 0; i < marks.size(); ++i) t.insert(marks[i].unicode(), QString(half[i]));
        t.insert(0x3000, QStringLiteral(" "));
        t.insert(0xFFE0, QStringLiteral("¢"));
        t.insert(0xFFE1, QStringLiteral("£"));
        t.insert(0xFFE2, QStringLiteral("¬"));
        t.insert(0xFFE3, QStringLiteral("¯"));
        t.insert(0xFFE4, QStringLiteral("¦"));
        t.insert(0xFFE5, QStringLiteral("¥"));
        return t;
    }();
    return table;
}

}  // namespace

QString ConvertToHalfWidthUpper(const QString& text)
{
    QString out;
    out.reserve(text.size());
    const auto& kana = halfWidthKana();
    for (int i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        // A valid surrogate pair is copied unchanged and is not upper-cased.
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            out += text.mid(i, 2);
            ++i;
            continue;
        }
        // Upper-casing comes first, so ａ (U+FF41) becomes U+FF21 and then 'A' (0x41) below.
        c = QChar::toUpper(c);
        if (c >= 0xFF01 && c <= 0xFF5E) {
            out += QChar(static_cast<char16_t>(c - 0xFF01 + 0x21));
            continue;
        }
        const auto found = kana.constFind(static_cast<char16_t>(c));
        if (found != kana.constEnd())
            out += *found;
        else
            out += QChar(static_cast<char16_t>(c));
    }
    return out;
}

QString TrimFixedString(QString& text)
{
    const qsizetype nul = text.indexOf(QChar(0));
    // The text is changed in place: from the first NUL on it becomes spaces, keeping its length.
    // Example: "ab\0cd" becomes "ab   " and "ab" is returned.
    if (nul >= 0) text = text.left(nul) + QString(text.size() - nul, QLatin1Char(' '));
    return TrimFixedString(static_cast<const QString&>(text));
}

QString TrimFixedString(const QString& text)
{
    qsizetype begin = 0;
    // Only spaces are trimmed, not tabs, and anything after the first NUL is ignored.
    qsizetype end = text.indexOf(QChar(0));
    if (end < 0) end = text.size();
    while (begin < end && text[begin] == QLatin1Char(' ')) ++begin;
    while (end > begin && text[end - 1] == QLatin1Char(' ')) --end;
    return text.mid(begin, end - begin);
}

QString RemoveLineBreaks(const QString& text)
{
    QString out = text;
    // Every CR and LF is removed, including those between words.
    out.remove(QLatin1Char('\r'));
    out.remove(QLatin1Char('\n'));
    return out;
}

double LeadingNumber(const QString& text)
{
    QString digits;
    bool point = false;
    for (const QChar c : text) {
        // Spaces and tabs are skipped anywhere, so "1 2" reads as 12.
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t')) continue;
        // A sign is accepted only before anything else has been taken, and a second point stops
        // the scan: "1.2.3" gives 1.2.
        if (digits.isEmpty() && (c == QLatin1Char('-') || c == QLatin1Char('+'))) {
            digits += c;
        } else if (c.isDigit() && c.unicode() < 128) {
            digits += c;
        } else if (c == QLatin1Char('.') && !point) {
            point = true;
            digits += c;
        } else {
            break;
        }
    }
    bool ok = false;
    const double v = digits.toDouble(&ok);
    // A text with no digits, such as "abc" or "-", fails to convert and gives 0.
    return ok ? v : 0;
}
