#pragma once
// List files (.csv): CP932 text, CR LF line ends, no header line, every field
// written in double quotes and separated by commas.
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

using ListRows = QList<QStringList>;

// The rows of a list file; nothing when the file does not exist or cannot be
// read. Quoted fields run to the closing quote, unquoted ones to the next
// comma or line end (trimmed).
std::optional<ListRows> ReadListFile(const QString& path);
ListRows ParseListText(const QString& text);

// Writes the whole file at once (a failed write leaves the old file as it
// was). A double quote inside a value is stored as the full-width "＂",
// since the format has no escape for it. Returns false with the reason.
bool WriteListFile(const QString& path, const ListRows& rows, QString* error = nullptr);
// At start: the temporary files of list-file writes cut off before their
// rename are removed from DataCabinet/.
void RemoveLeftoverListFileSaves();
QString FormatListText(const ListRows& rows);

// Writes bytes to a file as one unit through a temporary file.
bool WriteWholeFile(const QString& path, const QByteArray& bytes, QString* error = nullptr);
