#pragma once
// The program's own pictures (its resources), each decoded once. Pictures a
// start needs soon can be decoded beforehand on a thread of their own, while
// the windows that show them are built.
#include <QPixmap>
#include <QStringList>

// Starts decoding the pictures on one thread, in the order given (the one
// needed first, first). A picture already started or taken is left out.
void StartDecodingPictures(const QStringList& paths);

// The picture: taken from the decoding started for it (waiting for it when
// it is not done yet), else decoded now; the same picture every time after.
// Null when the file cannot be decoded.
QPixmap ProgramPicture(const QString& path);
