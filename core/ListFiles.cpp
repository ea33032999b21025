/*
 * Reads and writes list files as rows of text fields. Reading decodes CP932, treats CR LF, lone CR
 * and LF alike as line ends, skips blank lines and splits each remaining line into fields. Writing
 * quotes every field, turns double quotes into the full-width form, drops line breaks inside
 * values, ends each row with CR LF, and encodes the text as CP932. The whole file is then
 * committed at once.
 */
#include "core/ListFiles.h"

#include <QFile>

#include "core/RecordFiles.h"
#include "platform/Cp932.h"
#include "platform/FileCommit.h"

namespace {

// Fields are split at commas, and spaces before a field are skipped. For instance `"a", b ,"c"x,`
// gives "a", "b", "c" and "": text after a closing quote up to the next comma is dropped, and a
// trailing comma adds an empty last field. A quoted field with no closing quote runs to the end of
// the line.
QStringList parseLine(const QString& line)
{
    QStringList fields;
    qsizetype i = 0;
    const qsizetype n = line.size();
    for (;;) {
        while (i < n && line[i] == QLatin1Char(' ')) ++i;
        QString field;
        if (i < n && line[i] == QLatin1Char('"')) {
            const qsizetype close = line.indexOf(QLatin1Char('"'), i + 1);
            const qsizetype end = close < 0 ? n : close;
            field = line.mid(i + 1, end - i - 1);
            i = close < 0 ? n : close + 1;
            const qsizetype comma = line.indexOf(QLatin1Char(','), i);
            i = comma < 0 ? n : comma;
        } else {
            const qsizetype comma = line.indexOf(QLatin1Char(','), i);
            const qsizetype end = comma < 0 ? n : comma;
            field = line.mid(i, end - i).trimmed();
            i = end;
        }
        fields << field;
        if (i >= n) break;
        ++i;  // the comma
    }
    return fields;
}

}  // namespace

ListRows ParseListText(const QString& text)
{
    ListRows rows;
    QString normalised = text;
    // CR LF is replaced first; replacing lone CRs first would turn each CR LF into two line
    // breaks.
    normalised.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QStringList lines = normalised.split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        // Lines of only spaces are skipped, so every returned row has at least one field.
        if (line.trimmed().isEmpty()) continue;
        rows << parseLine(line);
    }
    return rows;
}

std::optional<ListRows> ReadListFile(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened gives nothing, while an empty file gives an empty list of rows.
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    return ParseListText(Cp932Decode(f.readAll()));
}

QString FormatListText(const ListRows& rows)
{
    QString text;
    for (const QStringList& row : rows) {
        QStringList quoted;
        for (QString field : row) {
            // The parser ends a quoted field at the next quote and cannot carry a line break, so
            // both are kept out of values.
            field.replace(QLatin1Char('"'), QChar(0xFF02));
            field.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
            quoted << QLatin1Char('"') + field + QLatin1Char('"');
        }
        // Every row, including the last, ends in CR LF.
        text += quoted.join(QLatin1Char(',')) + QStringLiteral("\r\n");
    }
    return text;
}

bool WriteWholeFile(const QString& path, const QByteArray& bytes, QString* error)
{
    // The commit takes a single file; the reason is stored only on failure and only when a place
    // for it was given.
    const CommitResult written = CommitFiles({{path, bytes}});
    if (!written && error) *error = written.failure.reason;
    return bool(written);
}

bool WriteListFile(const QString& path, const ListRows& rows, QString* error)
{
    return WriteWholeFile(path, Cp932Encode(FormatListText(rows)), error);
}

void RemoveLeftoverListFileSaves()
{
    // The pattern admits only names without a slash that end in ".csv".
    RemoveLeftoverCommits(RecordFilePath(QString()), QRegularExpression(QStringLiteral("^[^/]+\\.csv$")));
}
