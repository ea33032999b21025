// The public-holiday list DataCabinet/日本の記念日.csv: month, day, variant
// and name per line, the variant an unquoted number.
#include <QFile>
#include <QList>
#include <QStringList>
#include <optional>

#include "core/FileRoutines.h"
#include "core/Messages.h"
#include "core/RecordFiles.h"
#include "daytexts/Anniversaries.h"
#include "platform/Cp932.h"
#include "platform/Services.h"

namespace {

constexpr int kVariantCount = 15;
constexpr int kZeroDateDayOfMonth = 30;  // 1899/12/30

struct Field {
    QString text;
    bool quoted = false;
};

// Fields of one line; a quoted field runs to its closing quote, commas in it
// included. Whether a field was quoted matters: a quoted variant is text.
QList<Field> splitFields(const QString& line)
{
    QList<Field> fields;
    qsizetype i = 0;
    const qsizetype n = line.size();
    while (i <= n) {
        while (i < n && line[i] == QLatin1Char(' ')) ++i;
        Field field;
        qsizetype comma;
        if (i < n && line[i] == QLatin1Char('"')) {
            const qsizetype close = line.indexOf(QLatin1Char('"'), i + 1);
            field.quoted = true;
            field.text = line.mid(i + 1, close < 0 ? -1 : close - i - 1);
            comma = close < 0 ? -1 : line.indexOf(QLatin1Char(','), close);
        } else {
            comma = line.indexOf(QLatin1Char(','), i);
            field.text = line.mid(i, comma < 0 ? -1 : comma - i).trimmed();
        }
        fields << field;
        if (comma < 0) break;
        i = comma + 1;
    }
    return fields;
}

std::optional<int> wholeNumber(const QString& text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

// One line's entry for the selected variant. Lines of other variants, short
// lines and dates outside the table are passed over, so that one bad line of
// the file costs its own name and nothing more.
void storeLine(const QString& line, int selector)
{
    const QList<Field> f = splitFields(line);
    if (f.size() < 4 || f[2].quoted) return;
    bool numeric = false;
    if (f[2].text.toDouble(&numeric) != selector || !numeric) return;
    const auto month = wholeNumber(f[0].text);
    const auto day = wholeNumber(f[1].text);
    if (month && day) gPublicAnniversaries.set({*month, *day}, f[3].text);
}

void showMissingFileMessage(const QString& path)
{
    gMsgAnswer = MsgBox(ComposeMessage({path + QStringLiteral(" にアクセス出来ません。"),
                                        QStringLiteral("プログラムは動作しますが"),
                                        QStringLiteral("日本の記念日を表示出来ません。"),
                                        QStringLiteral("再インストールが必要です。")}),
                        Msg::OKOnly | Msg::Critical);
}

}  // namespace

int PublicHolidayVariant(int dayOfMonth)
{
    return ((dayOfMonth - 1) % kVariantCount + kVariantCount) % kVariantCount + 1;
}

int SelectedPublicHolidayVariant() { return PublicHolidayVariant(kZeroDateDayOfMonth); }

void LoadJapaneseAnniversaries()
{
    const int selector = SelectedPublicHolidayVariant();
    CloseSlot(DiarySlot);
    const QString path =
        EnsureTrailingBackslash(ProgramFolder()) + QStringLiteral("DataCabinet/") + QStringLiteral("日本の記念日.csv");
    QFile file(path);
    if (!FileIsPresent(path) || !file.open(QIODevice::ReadOnly)) return showMissingFileMessage(path);
    QString text = Cp932Decode(file.readAll());
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    for (const QString& line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) storeLine(line, selector);
}
