/*
 * Builds documents from segments, writes them as RTF, reads the bytes back and checks that the
 * plain text, the run-by-run description (paragraph marks included) and a second write all match
 * the first. The parameterised suite covers the built cases, one test passes files from other
 * programs through a read, a write and a second read, and one test checks fragments of the
 * writer's output. Each round trip needs the reading document to share the writing one's default
 * font, since runs and marks that name no font resolve through it.
 */
#include <QTextDocument>
#include <gtest/gtest.h>

#include "RtfTestSupport.h"
#include "platform/Cp932.h"
#include "tests/support/TestDoubles.h"

namespace {

const QString kMeiryo = QStringLiteral("Meiryo UI");

// name becomes the test's suffix through the INSTANTIATE lambda below, so it must stay a valid
// identifier; a "\n" segment ends a paragraph and gives the mark its format.
struct RoundTripCase {
    const char* name;
    std::vector<Seg> segs;
};

std::vector<RoundTripCase> RoundTripCases()
{
    // 22 half-points is 11 points, the same size Build gives the default font, so base-formatted
    // text matches the default size.
    const RtfRunFormat base = Fmt(kMeiryo, 22);
    return {
        {"JapaneseAndAscii", {{QStringLiteral("今日は晴れ。Walk in the park."), base}}},
        {"Cp932Symbols", {{QStringLiteral("①～－ｶﾞ＠￥"), base}}},
        {"Emoji", {{QStringLiteral("笑顔😀と🎉"), base}}},
        {"BracesAndBackslashes", {{QStringLiteral("{a}\\b\\{c\\}} \\par"), base}}},
        {"FontsSizesColoursBold",
         {{QStringLiteral("見出し"), Fmt(kGothic, 28, 255, true)},
          {QStringLiteral("本文"), Fmt(kMeiryo, 22, 0)},
          {QStringLiteral("青"), Fmt(QStringLiteral("ＭＳ Ｐ明朝"), 21, 16711680)},
          {QStringLiteral("mixed"), Fmt(QStringLiteral("DejaVu Sans"), 64, 0x336699, true)}}},
        {"FirstBreakHasItsOwnSize",
         {{QStringLiteral("題名"), Fmt(kMeiryo, 28, 255)},
          {QStringLiteral("\n"), Fmt(kGothic, 22, -1)},
          {QStringLiteral("本文"), base}}},
        {"EmptyLines",
         {{QStringLiteral("一"), base},
          {QStringLiteral("\n"), base},
          {QStringLiteral("\n"), Fmt(kMeiryo, 40, 255)},
          {QStringLiteral("\n"), base},
          {QStringLiteral("二"), base}}},
        // The mark's control words must not leave a space before the next
        // line's text: one was read as text and each save added another.
        {"AsciiLineAfterATitleMark",
         {{QStringLiteral("題名"), Fmt(kMeiryo, 28, 255)},
          {QStringLiteral("\n"), base},
          {QStringLiteral("Walk"), base}}},
        {"AsciiLineAfterAnEmptyLineOfItsOwnSize",
         {{QStringLiteral("一"), base},
          {QStringLiteral("\n"), base},
          {QStringLiteral("\n"), Fmt(kMeiryo, 40)},
          {QStringLiteral(" 8:00"), Fmt(kMeiryo, 40)}}},
        {"FontNamesWithSemicolonsAndCharactersCp932Lacks",
         {{QStringLiteral("a"), Fmt(QStringLiteral("Semi;Colon {x}"), 22)},
          {QStringLiteral("b"), Fmt(QStringLiteral("한글 Ünï"), 22)}}},
        {"TrailingEmptyLine", {{QStringLiteral("a"), base}, {QStringLiteral("\n"), base}}},
        {"Tab", {{QStringLiteral("時刻\t08:00\t起床"), base}}},
        {"EmptyDocument", {}},
        {"BlackIsNotAutomatic", {{QStringLiteral("a"), Fmt(kMeiryo, 22, 0)}, {QStringLiteral("b"), base}}},
    };
}

class RtfRoundTrip : public testing::TestWithParam<RoundTripCase> {};

TEST_P(RtfRoundTrip, ReadsBackWhatItWrote)
{
    QTextDocument original, back;
    Build(original, GetParam().segs);
    // Without this, runs or marks that fall back to the default font would resolve differently in
    // Describe and the comparison would fail for no fault in the reader.
    back.setDefaultFont(original.defaultFont());
    const QByteArray rtf = WriteRtf(original);
    ASSERT_TRUE(ReadRtf(rtf, back)) << rtf.constData();
    EXPECT_EQ(PlainCrlf(back), PlainCrlf(original));
    EXPECT_EQ(Describe(back), Describe(original)) << rtf.constData();
    // Writing again gives the same bytes: nothing drifts from save to save.
    EXPECT_EQ(WriteRtf(back), rtf);
}

INSTANTIATE_TEST_SUITE_P(Cases, RtfRoundTrip, testing::ValuesIn(RoundTripCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// What other programs wrote keeps its text and formats through our save:
// read, written and read again.
TEST(RtfRoundTrip, FixturesReadWrittenAndReadAgain)
{
    for (const char* name : {"lo_diary.rtf", "lo_formats.rtf", "lo_plain.rtf", "lo_title.rtf", "richedit_cp932.rtf", "wordpad_unicode.rtf"}) {
        QTextDocument first, second;
        // A family no fixture names, so a run whose font was lost shows as "Fallback" in Describe.
        first.setDefaultFont(QFont(QStringLiteral("Fallback"), 9));
        second.setDefaultFont(first.defaultFont());
        ASSERT_TRUE(ReadRtf(ReadFileBytes(TestDataPath(QStringLiteral("rtf/%1").arg(QLatin1String(name)))), first)) << name;
        const QByteArray rtf = WriteRtf(first);
        ASSERT_TRUE(ReadRtf(rtf, second)) << name;
        EXPECT_EQ(PlainCrlf(second).toStdString(), PlainCrlf(first).toStdString()) << name << "\n" << rtf.constData();
        EXPECT_EQ(Describe(second), Describe(first)) << name;
        EXPECT_EQ(WriteRtf(second), rtf) << name;
    }
}

TEST(RtfWriter, WritesTheJapaneseAnsiFormOthersRead)
{
    QTextDocument doc;
    // The "\n" segment sets the title mark to 22 half-points, so the expected output has \fs22
    // just before the \par.
    Build(doc, {{QStringLiteral("日記"), Fmt(kGothic, 28, 255, true)},
                {QStringLiteral("\n"), Fmt(kGothic, 22, 255)},
                {QStringLiteral("ｶ😀\t{}\\") + QChar(0x2028) + QStringLiteral("x"), Fmt(kMeiryo, 21, 16711680)}});
    const QByteArray rtf = WriteRtf(doc);
    // kGothic as it appears in the font table, in CP932 escapes; the reader test
    // FontNamesInUnicodeOrCp932Bytes reads these same bytes back as kGothic.
    const QByteArray gothic = "\\'82\\'6c\\'82\\'72 \\'82\\'6f\\'83\\'53\\'83\\'56\\'83\\'62\\'83\\'4e;";
    // Colour ints keep red in the low byte: 255 becomes \red255\green0\blue0 (cf1) and 16711680
    // becomes \blue255 (cf2), after the empty automatic entry.
    const QList<QByteArray> expected = {
        "{\\rtf1\\ansi\\ansicpg932",
        "\\fcharset128 Meiryo UI;",
        "\\fcharset128 " + gothic,
        "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}",
        "\\loch\\f1\\hich\\af1\\dbch\\af1\\fs28\\cf1\\b\\uc2\\u26085\\'93\\'fa\\u-30184\\'8b\\'4c\\fs22\\b0\\par",  // 日記, the mark at 11 pt
        "\\loch\\f0\\hich\\af0\\dbch\\af0\\fs21\\cf2\\uc1\\u-138\\'b6",                     // ｶ: one CP932 byte
        "\\u-10179?\\u-8704?",                               // 😀 as a surrogate pair
        "\\tab\\{\\}\\\\\\line x",                            // a soft line break
    };
    // Only the presence of each fragment is checked, not their order.
    for (const QByteArray& part : expected) EXPECT_TRUE(rtf.contains(part)) << part.constData() << "\n" << rtf.constData();
    EXPECT_TRUE(rtf.endsWith("}\r\n"));
    for (const char c : rtf) EXPECT_LT(static_cast<unsigned char>(c), 0x80) << "RTF is 7-bit";
}

}  // namespace
