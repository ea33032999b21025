#include <QByteArray>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/Cp932.h"

TEST(Cp932, RoundTripsJapaneseAndSymbolsExactly)
{
    const QString text = QStringLiteral("あ漢字①～－ｶﾞ\\~ABC");
    const QByteArray bytes = Cp932Encode(text);
    // あ 82A0, 漢 8ABF, 字 8E9A, ① 8740, ～ 8160, － 817C, ｶ B6, ﾞ DE
    EXPECT_EQ(bytes, QByteArray::fromHex("82a08abf8e9a87408160817cb6de") + QByteArray("\\~ABC"));
    EXPECT_EQ(Cp932Decode(bytes), text);
}

TEST(Cp932, UnmappableCharactersBecomeOneQuestionMarkEach)
{
    EXPECT_EQ(Cp932Encode(QStringLiteral("a😀é漢")), QByteArray("a??") + QByteArray::fromHex("8abf"));
}

TEST(Cp932, InvalidBytesDecodeWithoutFailing)
{
    // A lone lead byte at the end and an invalid trail byte.
    const QString s = Cp932Decode(QByteArray::fromHex("41") + QByteArray::fromHex("82") );
    EXPECT_TRUE(s.startsWith(QLatin1Char('A')));
    EXPECT_EQ(s.size(), 2);
    const QString t = Cp932Decode(QByteArray::fromHex("8120") + QByteArray("B"));
    EXPECT_TRUE(t.endsWith(QLatin1Char('B')));
}

TEST(Cp932, CutNeverSplitsADoubleByteCharacter)
{
    const QByteArray twelveKanji = Cp932Encode(QString(12, QChar(0x6F22)));
    EXPECT_EQ(Cp932CutToWidth(twelveKanji, 20).size(), 20);
    EXPECT_EQ(Cp932CutToWidth(Cp932Encode(QStringLiteral("a漢字")), 4), Cp932Encode(QStringLiteral("a漢")));
    EXPECT_EQ(Cp932CutToWidth("abc", 10), QByteArray("abc"));
}

TEST(Cp932, AgreesWithIconvCommandLine)
{
    const QString text = QStringLiteral("日記①～ｶﾞ\r\n次の行");
    QProcess iconv;
    iconv.start(QStringLiteral("iconv"), {QStringLiteral("-f"), QStringLiteral("UTF-8"), QStringLiteral("-t"), QStringLiteral("CP932")});
    ASSERT_TRUE(iconv.waitForStarted());
    iconv.write(text.toUtf8());
    iconv.closeWriteChannel();
    ASSERT_TRUE(iconv.waitForFinished());
    EXPECT_EQ(iconv.readAllStandardOutput(), Cp932Encode(text));
}
