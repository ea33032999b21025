#pragma once
// The seams for the run that takes the manual's pictures: a fixed day, waits
// that end at once, boxes that answer by themselves, and nothing opened.
#include <QDateTime>
#include <QStringList>

// Installs them; the clock starts at `now`.
void InstallManualServices(const QDateTime& now);
// The picture files the next picture dialogs return, in order.
void QueuePictureFiles(const QStringList& files);
