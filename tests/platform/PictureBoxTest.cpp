#include <QImage>
#include <QPixmap>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/Controls.h"

// A picture given as a file is decoded when it is first needed, and the
// last picture given is the one shown, whichever way it was given.
TEST(PictureBox, ShowsTheLastPictureGivenAsAFileOrAsAPicture)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("red.png"));
    QImage red(6, 4, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(file));
    QImage blue(3, 3, QImage::Format_RGB32);
    blue.fill(Qt::blue);

    PictureBox box;
    box.setPictureFile(file);
    EXPECT_EQ(box.picture().toImage(), red);
    box.setPictureFile(file);
    box.setPicture(QPixmap::fromImage(blue));
    EXPECT_EQ(box.picture().toImage(), blue);
    box.setPicture(QPixmap::fromImage(blue));
    box.setPictureFile(file);
    EXPECT_EQ(box.picture().toImage(), red);
    box.setPictureFile(dir.filePath(QStringLiteral("missing.png")));
    EXPECT_TRUE(box.picture().isNull());
}
