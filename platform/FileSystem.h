#pragma once
#include <QByteArray>
#include <QByteArrayView>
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
// Reads every regular file of a folder whose name `wanted` accepts, in the
// folder's order: each opened by its name in the folder, without a walk of
// the whole path, and read into one buffer that the next file reuses. visit
// gets the name and the contents, both valid during the call, or nothing
// when the file cannot be opened or read.
void ReadFilesOfFolder(const QString& folder, const std::function<bool(const char* name)>& wanted,
                       const std::function<void(const char* name, std::optional<QByteArrayView> contents)>& visit);
