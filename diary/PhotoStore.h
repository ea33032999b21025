#pragma once
// The photo store Photo/PT<yyyy>/ and the photo records of the days.
#include <QDate>
#include <QImage>
#include <QString>

inline constexpr int kPhotoRefused = -999;

// The name test of picture files: the whole path, upper-cased and in
// half-width, names one of the picture kinds somewhere.
bool PhotoFileNameAccepted(const QString& path);

// The picture as stored pixels (no turning by its orientation tag), read at
// most kLargestShownSide on its longer side and, when `height` is given, at
// most that many pixels high, its sides in their stored ratio (a JPEG is
// decoded at that size, so a picture of 100 megapixels takes little memory
// and a small one little time); null when the file cannot be decoded.
// `tooLarge`, when given, says whether it was refused for the memory its
// pixels need, and `size` is its size as stored.
inline constexpr int kLargestShownSide = 4096;
QImage ReadPhotoPicture(const QString& path, bool* tooLarge = nullptr, QSize* size = nullptr, int height = 0);

// The name a copy is stored under in a year folder: characters that would not
// come back unchanged from the record's CP932 field (and "\") become "_", and
// the name is shortened so that "PT<yyyy>\" + name + a number fits the field.
// Empty when no such name exists.
QString StorablePhotoName(const QString& fileName);

// Stores the file as the photo of the slot for the day: the copy, the photo
// record and the day's diary record. On refusal the slot becomes kPhotoRefused
// and nothing is written.
void SaveDayPhoto(int& slot, const QString& source, const QDate& day);
// The same for the open day.
void SaveDayPhoto(int& slot, const QString& source);
