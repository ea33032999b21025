/*
 * At construction, lists the pictures under :/pictures/store and keys each file whose name is a
 * number by that number. Image1 decodes a picture only when asked for it, and an unknown index
 * gives a null pixmap.
 */
#include "core/Form80.h"

#include <QDirIterator>
#include <QRegularExpression>

#include "core/AppWindows.h"
#include "platform/ProgramPictures.h"

Form80::Form80()
{
    // Stored as :/pictures/store/<index>.png.
    static const QRegularExpression name(QStringLiteral("^(\\d+)\\.png$"));
    QDirIterator it(QStringLiteral(":/pictures/store"));
    while (it.hasNext()) {
        it.next();
        const auto m = name.match(it.fileName());
        // toInt drops leading zeros, so "07.png" is key 7; if two names give the same number, the
        // one listed later replaces the earlier.
        if (m.hasMatch()) files_.insert(m.captured(1).toInt(), it.filePath());
    }
}

QPixmap Form80::Image1(int index) const
{
    const auto file = files_.constFind(index);
    return file == files_.cend() ? QPixmap() : ProgramPicture(*file);
}

Form80& form80() { return LoadedWindow<Form80>(WindowKind::Hidden); }
