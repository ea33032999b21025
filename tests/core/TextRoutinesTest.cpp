/*
 * Table tests for the text helpers: half-width, upper-case folding of full-width letters, digits,
 * kana and punctuation; trimming of fixed-length fields at a NUL; and removal of CR and LF only.
 */
#include <gtest/gtest.h>

#include "core/TextRoutines.h"

TEST(ConvertToHalfWidthUpper, Table)
{
    struct Case { const char* in; const char* out; };
    // A voiced katakana becomes a half-width base plus a separate mark, so one character turns
    // into two.
    const Case cases[] = {
        {"ａｂｃ１２３　ガ", "ABC123 ｶﾞ"},
        {"abcＸｙｚ", "ABCXYZ"},
        {"ヴパピプペポ", "ｳﾞﾊﾟﾋﾟﾌﾟﾍﾟﾎﾟ"},
        {"。「」、・ー゛゜", "｡｢｣､･ｰﾞﾟ"},
        {"アイウエオンヲッャ", "ｱｲｳｴｵﾝｦｯｬ"},
        {"ひらがな漢字", "ひらがな漢字"},
        {"！＃＠［］～", "!#@[]~"},
        {"ｶﾞ", "ｶﾞ"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ConvertToHalfWidthUpper(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

TEST(TrimFixedString, CutsAtNulAndTrimsAsciiSpacesOnly)
{
    QString field = QStringLiteral("ABC") + QChar(0) + QStringLiteral("xyz");
    EXPECT_EQ(TrimFixedString(field), QStringLiteral("ABC"));
    // The argument changes in place: everything from the NUL on becomes spaces, so its 7
    // characters stay 7.
    EXPECT_EQ(field, QStringLiteral("ABC    "));  // the argument keeps the cut
    EXPECT_EQ(TrimFixedString(QStringLiteral("    ")), QString());
    EXPECT_EQ(TrimFixedString(QStringLiteral("　日記　 ")), QStringLiteral("　日記　"));
    EXPECT_EQ(TrimFixedString(QString(20, QChar(0))), QString());
}

TEST(RemoveLineBreaks, DropsCrAndLfOnly)
{
    EXPECT_EQ(RemoveLineBreaks(QStringLiteral("a\r\nb\rc\nd\t")), QStringLiteral("abcd\t"));
}
