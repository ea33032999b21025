#include "core/FileRoutines.h"

#include <QDir>

QString EnsureTrailingBackslash(const QString& path)
{
    if (path.endsWith(QLatin1Char('/')) || path.endsWith(QLatin1Char('\\'))) return path;
    return path + QLatin1Char('/');
}

void MakeFolderQuiet(const QString& path)
{
    QDir().mkdir(path);
}
