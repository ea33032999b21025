#include <QByteArray>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <iconv.h>

#include "platform/Cp932.h"
#include "tests/support/OutsidePrograms.h"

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

TEST(Cp932, StoredFormIsWhatAFileGivesBackAndKeepsWhatItCannotHold)
{
    struct Case { const char16_t* typed; const char16_t* stored; };
    const Case cases[] = {
        {u"10時\u301C12時", u"10時\uFF5E12時"},  // wave dash: the full-width tilde
        {u"\u2212", u"\uFF0D"},                   // minus sign: full-width hyphen-minus
        {u"\u2014", u"\u2015"},                   // em dash: horizontal bar
        {u"\u2016", u"\u2225"},                   // double vertical line: parallel to
        {u"\u00A2\u00AC", u"\uFFE0\uFFE2"},      // cent and not signs: their full-width forms
        {u"あ漢ＡＢＣabcｶﾞ　?", u"あ漢ＡＢＣabcｶﾞ　?"},  // what CP932 holds as itself
        {u"a😀é", u"a😀é"},                         // what it cannot hold is kept, not "?"
        {u"", u""},
    };
    for (const Case& c : cases) {
        const QString typed = QString::fromUtf16(c.typed);
        EXPECT_EQ(Cp932StoredForm(typed), QString::fromUtf16(c.stored)) << typed.toStdString();
    }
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
    const ProgramRun iconv = RunProgram(QStringLiteral("iconv"), {QStringLiteral("-f"), QStringLiteral("UTF-8"), QStringLiteral("-t"), QStringLiteral("CP932")},
                                        text.toUtf8());
    ASSERT_TRUE(iconv.succeeded()) << iconv.errors.toStdString();
    EXPECT_EQ(iconv.output, Cp932Encode(text));
}

namespace {

// iconv over the whole text, one U+FFFD for each byte it stops at.
QString streamDecode(const QByteArray& bytes)
{
    iconv_t cd = iconv_open("UTF-16LE", "CP932");
    char* in = const_cast<char*>(bytes.constData());
    size_t inLeft = bytes.size();
    QString out;
    while (inLeft > 0) {
        char16_t buffer[64];
        char* dst = reinterpret_cast<char*>(buffer);
        size_t dstLeft = sizeof buffer;
        const size_t r = iconv(cd, &in, &inLeft, &dst, &dstLeft);
        out += QStringView(buffer, (reinterpret_cast<char16_t*>(dst) - buffer));
        if (r == static_cast<size_t>(-1) && errno != E2BIG) {
            out += QChar(0xFFFD);
            ++in;
            --inLeft;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
    iconv_close(cd);
    return out;
}

}  // namespace

TEST(Cp932, EveryBytePairDecodesAsIconvDoes)
{
    for (int lead = 0; lead < 256; ++lead)
        for (int trail = 0; trail < 256; ++trail) {
            const char raw[] = {static_cast<char>(lead), static_cast<char>(trail), 'Z'};
            for (const QByteArray& bytes : {QByteArray(raw, 3), QByteArray(raw, 2)})
                ASSERT_EQ(Cp932Decode(bytes), streamDecode(bytes)) << lead << " " << trail;
        }
}
