#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/ProgramPictures.h"

// Decoded beforehand on a thread of its own or on the spot, a picture is its
// file's, and the same picture every time after.
TEST(ProgramPictures, EachIsItsOwnFilesPictureWhetherDecodedBeforehandOrNow)
{
    QTemporaryDir dir;
    const QColor colours[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow};
    QStringList files;
    QList<QImage> images;
    for (int i = 0; i < 4; ++i) {
        QImage image(3 + i, 2 + i, QImage::Format_RGB32);
        image.fill(colours[i]);
        files << dir.filePath(QStringLiteral("p%1.png").arg(i));
        ASSERT_TRUE(image.save(files.back()));
        images << image;
    }
    const QString missing = dir.filePath(QStringLiteral("missing.png"));
    // Started out of the order asked for, one twice; the last one not at all.
    StartDecodingPictures({files[2], files[0], missing, files[1]});
    StartDecodingPictures({files[0]});

    for (const int i : {0, 1, 2, 3}) {
        SCOPED_TRACE(i);
        const QPixmap first = ProgramPicture(files[i]);
        EXPECT_EQ(first.toImage(), images[i]);
        EXPECT_EQ(ProgramPicture(files[i]).cacheKey(), first.cacheKey());
    }
    EXPECT_TRUE(ProgramPicture(missing).isNull());
    // Taken already: not decoded again.
    StartDecodingPictures({files[1]});
    EXPECT_EQ(ProgramPicture(files[1]).toImage(), images[1]);
}
