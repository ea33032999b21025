#pragma once
#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

// The whole contents of a file in one open and read, without the buffering
// and extra size queries of QFile; nothing when it cannot be opened or read.
std::optional<QByteArray> ReadWholeFile(const QString& path);

// Calls visit with the name of every entry of a folder except the hidden
// ones ("." and ".." among them), in the file system's order, and whether it
// is a regular file (a link counts as what it leads to); the name is the raw
// bytes, valid during the call. Does nothing when the folder cannot be read.
void ForEachFileName(const QString& folder, const std::function<void(const char* name, bool regular)>& visit);
// The same walk with each entry's modification time, in milliseconds since
// the epoch, or -1 for anything but a regular file.
void ForEachFileTime(const QString& folder, const std::function<void(const char* name, qint64 modifiedMs)>& visit);
