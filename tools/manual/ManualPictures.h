#pragma once
// The pictures of the manual: the program's own windows, run in a fresh
// program folder with a few days of sample diary, photographed one by one.
#include <QImage>
#include <QMap>
#include <QString>

// Pictures by name, as the manual's text refers to them ("shot:diary").
// `installed` is the folder of the files installed with the program.
QMap<QString, QImage> TakeManualPictures(const QString& programFolder, const QString& installed);
