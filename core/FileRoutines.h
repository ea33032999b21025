#pragma once
#include <QString>

// The path with a trailing separator.
QString EnsureTrailingBackslash(const QString& path);
// Creates one folder level; an existing folder or any failure is ignored.
void MakeFolderQuiet(const QString& path);
