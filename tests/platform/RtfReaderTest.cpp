#include <QTextDocument>
#include <gtest/gtest.h>

#include "RtfTestSupport.h"
#include "tests/support/TestDoubles.h"

namespace {

// Reads a fixture of tests/data/rtf.
std::vector<std::string> ReadFixture(const char* name, QString* text = nullptr)
{
    const QByteArray bytes = ReadFileBytes(TestDataPath(QStringLiteral("rtf/%1").arg(QLatin1String(name))));
    EXPECT_FALSE(bytes.isEmpty()) << name;
    return ReadRuns(bytes, text);
}

TEST(RtfReader, ReadsWindowsRichEditCp932Bytes)
{
    QString text;
    const auto runs = ReadFixture("richedit_cp932.rtf", &text);
    EXPECT_EQ(text, kRichEditFixtureText);
    EXPECT_EQ(runs, RichEditFixtureRuns());
}

TEST(RtfReader, ReadsWordPadUnicodeAndSkipsWhatItCannotShow)
{
    QString text;
    const auto runs = ReadFixture("wordpad_unicode.rtf", &text);
    // The header, \info, \pict, \object and an unknown \* destination are
    // skipped; \line breaks the line; \uc2 skips two fallback bytes.
    EXPECT_EQ(text, QStringLiteral("日記あい\r\nend"));
    const QString gothic = QStringLiteral("MS UI Gothic");
    const std::vector<std::string> expected = {
        Line(QStringLiteral("日記"), Fmt(gothic, 22)),
        Line(QStringLiteral("あい"), Fmt(gothic, 22, 0x008000, true)),
        Line(QStringLiteral("¶"), Fmt(gothic, 22)),
        Line(QStringLiteral("end"), Fmt(QStringLiteral("Arial"), 20)),
        Line(QStringLiteral("¶"), Fmt(gothic, 24)),  // after \plain
    };
    EXPECT_EQ(runs, expected);
}

// Written by LibreOffice from the .html and .txt beside them.
TEST(RtfReader, ReadsLibreOfficeDiary)
{
    QString text;
    const auto runs = ReadFixture("lo_diary.rtf", &text);
    EXPECT_EQ(text, QStringLiteral("今日の日記\r\n朝は散歩をした。青い空がきれいだった。\r\n記号①～－ｶﾞ ABC {x} \\y"));
    const QString meiryo = QStringLiteral("Meiryo UI");
    const auto has = [&](const std::string& line) { return std::find(runs.begin(), runs.end(), line) != runs.end(); };
    EXPECT_TRUE(has(Line(QStringLiteral("今日の日記"), Fmt(kGothic, 28, 255))));
    EXPECT_TRUE(has(Line(QStringLiteral("朝は散歩をした。"), Fmt(meiryo, 22))));
    EXPECT_TRUE(has(Line(QStringLiteral("青い空"), Fmt(meiryo, 22, 16711680, true))));
    EXPECT_TRUE(has(Line(QStringLiteral("記号①～－ｶﾞ ABC {x} \\y"), Fmt(meiryo, 22))));
    // LibreOffice writes the marks in the paragraph's default font.
    EXPECT_TRUE(has(Line(QStringLiteral("¶"), Fmt(QStringLiteral("DejaVu Serif"), 24))));
}

TEST(RtfReader, ReadsLibreOfficeFontsSizesAndBold)
{
    QString text;
    const auto runs = ReadFixture("lo_formats.rtf", &text);
    EXPECT_EQ(text, QStringLiteral("見出し small 小さい\r\nTab here太字赤 bold red"));
    const auto has = [&](const std::string& line) { return std::find(runs.begin(), runs.end(), line) != runs.end(); };
    EXPECT_TRUE(has(Line(QStringLiteral("見出し"), Fmt(QStringLiteral("ＭＳ Ｐ明朝"), 32, -1, true))));
    // Latin and Japanese halves of a run come in separate groups (\loch, \dbch).
    EXPECT_TRUE(has(Line(QStringLiteral("small 小さい"), Fmt(QStringLiteral("Meiryo UI"), 18, 0x008000))));
    EXPECT_TRUE(has(Line(QStringLiteral("Tab here"), Fmt(QStringLiteral("DejaVu Sans"), 24))));
    EXPECT_TRUE(has(Line(QStringLiteral("太字赤 bold red"), Fmt(QStringLiteral("DejaVu Sans"), 24, 255, true))));
}

TEST(RtfReader, ReadsLibreOfficeEmptyLinesAndTabs)
{
    const std::pair<const char*, QString> cases[] = {
        {"lo_plain.rtf", QStringLiteral("一行目\r\n\r\n\tタブ付き tab\r\n最後の行")},
        {"lo_title.rtf", QStringLiteral("今日の日記\r\nWalk in the park.\r\n8:00 起床")},
    };
    for (const auto& [name, expected] : cases) {
        QString text;
        ReadFixture(name, &text);
        EXPECT_EQ(text.toStdString(), expected.toStdString()) << name;
    }
}

TEST(RtfReader, DecodesBytesByTheCurrentFontsCharset)
{
    struct Case {
        const char* rtf;
        const char* expected;  // UTF-8
    };
    const Case cases[] = {
        // CP932 double-byte character split over two escapes.
        {"{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0\\fcharset128 A;}}\\f0 \\'93\\'fa}", "日"},
        // No charset in the font: \ansicpg decides.
        {"{\\rtf1\\ansi\\ansicpg932{\\fonttbl{\\f0 A;}}\\f0 \\'93\\'fa}", "日"},
        {"{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0\\fcharset0 A;}}\\f0 caf\\'e9}", "café"},
        // A Cyrillic font inside a Japanese document.
        {"{\\rtf1\\ansi\\ansicpg932{\\fonttbl{\\f0\\fcharset128 A;}{\\f1\\fcharset204 B;}}\\f1 \\'c4\\'e0\\f0 \\'82\\'a0}", "Даあ"},
        // \deff names the font of text before any \f.
        {"{\\rtf1\\ansi\\deff1{\\fonttbl{\\f0\\fcharset0 A;}{\\f1\\fcharset128 B;}}\\'82\\'a0}", "あ"},
        // \u with negative and positive values, \uc0 and a group ending the skip.
        {"{\\rtf1\\uc1\\u26085?\\u-3?{\\uc0\\u12354}\\u12356{}x}", "日\xef\xbf\xbd" "あいx"},
        {"{\\rtf1\\uc2\\u26085\\'93\\'fa\\u12354 ab}", "日あ"},
        // Raw 8-bit CP932 bytes, as some writers emit them.
        {"{\\rtf1\\ansi\\ansicpg932 \x93\xfa\x8b\x4c}", "日記"},
        {"{\\rtf1 a\\~b\\-c\\emdash\\{\\}\\\\}", "a\xc2\xa0" "bc\xe2\x80\x94{}\\"},
        {"{\\rtf1 a\r\nb\\\r\nc}", "ab\r\nc"},
        // Without \\ansicpg, 8-bit text is in the Western code page.
        {"{\\rtf1\\ansi{\\fonttbl{\\f0 A;}}\\f0 \\'93caf\\'e9\\'94 \\'80 \x93x\x94}", "\xe2\x80\x9c" "caf\xc3\xa9\xe2\x80\x9d \xe2\x82\xac \xe2\x80\x9cx\xe2\x80\x9d"},
        // Only a space ends a control word and is dropped; a "-" without
        // digits, CR LF and a second space are not part of it.
        {"{\\rtf1 a\\tab-b\\emdash- c\\par\r\n d\\line  e}", "a\t-b\xe2\x80\x94- c\r\n d\r\n e"},
        // A raw tab byte and an escaped one are tabs.
        {"{\\rtf1 a\tb\\fs20\t c}", "a\tb\t c"},
        {"{\\rtf1 a\\'09b}", "a\tb"},
    };
    for (const Case& c : cases) {
        QTextDocument doc;
        ASSERT_TRUE(ReadRtf(QByteArray(c.rtf), doc)) << c.rtf;
        EXPECT_EQ(PlainCrlf(doc), QString::fromUtf8(c.expected)) << c.rtf;
    }
}

TEST(RtfReader, PlainPardAndCf0ResetTheFormat)
{
    QTextDocument doc;
    doc.setDefaultFont(QFont(QStringLiteral("Fallback"), 9));
    const QByteArray rtf =
        "{\\rtf1{\\fonttbl{\\f0 A;}{\\f1 B;}}{\\colortbl;\\red255\\green0\\blue0;}"
        "\\f1\\fs40\\cf1\\b x\\pard y\\cf0 z\\plain w{\\b\\cf1 v}u}";
    ASSERT_TRUE(ReadRtf(rtf, doc));
    const std::vector<std::string> expected = {
        Line(QStringLiteral("xy"), Fmt(QStringLiteral("B"), 40, 255, true)),
        Line(QStringLiteral("z"), Fmt(QStringLiteral("B"), 40, -1, true)),
        Line(QStringLiteral("w"), Fmt(QStringLiteral("A"), 24)),
        Line(QStringLiteral("v"), Fmt(QStringLiteral("A"), 24, 255, true)),
        Line(QStringLiteral("u"), Fmt(QStringLiteral("A"), 24)),
        Line(QStringLiteral("¶"), Fmt(QStringLiteral("A"), 24)),
    };
    EXPECT_EQ(Describe(doc), expected);
}

TEST(RtfReader, FontNamesInUnicodeOrCp932Bytes)
{
    for (const QByteArray& table : {QByteArray("{\\f0\\fcharset128 \\'82\\'6c\\'82\\'72 \\'82\\'6f\\'83\\'53\\'83\\'56\\'83\\'62\\'83\\'4e;}"),
                                    QByteArray("{\\f0\\fcharset128 \\uc1\\u-211?\\u-205? \\u-208?\\u12468?\\u12471?\\u12483?\\u12463?;}"),
                                    QByteArray("\\f0\\fnil\\fcharset128 \\'82\\'6c\\'82\\'72 \\'82\\'6f\\'83\\'53\\'83\\'56\\'83\\'62\\'83\\'4e;")}) {
        QTextDocument doc;
        ASSERT_TRUE(ReadRtf("{\\rtf1{\\fonttbl" + table + "}\\f0 a}", doc)) << table.constData();
        EXPECT_EQ(ResolveRunFormat(doc.begin().begin().fragment().charFormat(), doc).family, kGothic) << table.constData();
    }
}

// n runs, each in a size of its own.
QByteArray DistinctSizes(int n)
{
    QByteArray rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 A;}}";
    for (int i = 0; i < n; ++i) rtf += "\\fs" + QByteArray::number(2 + i) + " x";
    return rtf + '}';
}

QByteArray Lines(int n)
{
    QByteArray rtf = "{\\rtf1\\ansi ";
    for (int i = 0; i < n; ++i) rtf += "l" + QByteArray::number(i) + "\\par\r\n";
    return rtf + '}';
}

QString LinesText(int from, int to)
{
    QStringList lines;
    for (int i = from; i < to; ++i) lines << QStringLiteral("l%1").arg(i);
    return lines.join(QLatin1Char('\n'));
}

TEST(RtfReader, PastTheBoundsReadsTheTextOnlyAndKeepsTheRest)
{
    // With its mark, a line of n - 1 characters reaches the bound of n.
    const int n = kRtfMaxCharacters;
    const QByteArray longLine(n - 1, 'a');
    const QByteArray halfAsManyAt24Points(n / 2 - 1, 'b');
    struct Case {
        const char* name;
        QByteArray rtf;
        bool textOnly;
        QString shown, unshown;  // "\n" between lines
        double textOnlyPoints = 0;
    };
    const Case cases[] = {
        {"formats at the bound", DistinctSizes(kRtfMaxFormats), false, QString(kRtfMaxFormats, QLatin1Char('x')), {}},
        {"one format more", DistinctSizes(kRtfMaxFormats + 1), true, QString(kRtfMaxFormats + 1, QLatin1Char('x')), {}},
        {"paragraphs at the bound", Lines(kRtfMaxParagraphs), false, LinesText(0, kRtfMaxParagraphs), {}},
        {"one paragraph more", Lines(kRtfMaxParagraphs + 2), true, LinesText(0, kRtfMaxParagraphs),
         QLatin1Char('\n') + LinesText(kRtfMaxParagraphs, kRtfMaxParagraphs + 2)},
        {"characters at the bound", "{\\rtf1 " + longLine + "}", false, QString::fromLatin1(longLine), {}},
        // The cut does not split the surrogate pair of an emoji.
        {"a line too long", "{\\rtf1 " + longLine + "\\u-10179?\\u-8704?\\par c}", true,
         QString::fromLatin1(longLine), QStringLiteral("😀\nc")},
        {"24-point characters at the bound", "{\\rtf1\\fs48 " + halfAsManyAt24Points + "}", false,
         QString::fromLatin1(halfAsManyAt24Points), {}},
        {"one 24-point character more", "{\\rtf1\\fs48 " + halfAsManyAt24Points + "b}", true,
         QString::fromLatin1(halfAsManyAt24Points + 'b'), {}},
        // Smaller than 12 points, a character still counts as a 12-point one.
        {"100,001 characters at 8 points", "{\\rtf1\\fs16 " + QByteArray(n + 1, 'c') + "}", true,
         QString(n, QLatin1Char('c')), QStringLiteral("c")},
        {"text shown in 24 points", "{\\rtf1\\fs48 " + halfAsManyAt24Points + "bc}", true,
         QString::fromLatin1(halfAsManyAt24Points + 'b'), QStringLiteral("c"), 24},
    };
    for (const Case& c : cases) {
        QTextDocument doc;
        QTextCharFormat plain;
        plain.setFontFamilies({QStringLiteral("Plain")});
        if (c.textOnlyPoints > 0) plain.setFontPointSize(c.textOnlyPoints);
        const RtfResult r = ReadRtf(c.rtf, doc, plain);
        ASSERT_TRUE(r) << c.name;
        EXPECT_EQ(r.textOnly, c.textOnly) << c.name;
        EXPECT_TRUE(doc.toPlainText() == c.shown) << c.name << ": " << doc.toPlainText().size() << " characters shown";
        EXPECT_EQ(r.unshownText.toStdString(), c.unshown.toStdString()) << c.name;
        const bool plainFormat = ResolveRunFormat(doc.lastBlock().charFormat(), doc).family == QStringLiteral("Plain");
        EXPECT_EQ(plainFormat, c.textOnly) << c.name << ": text only takes the given format";
    }
}

TEST(RtfReader, RefusesAFileTooLargeToOpen)
{
    for (const qsizetype size : {kRtfMaxFileBytes, kRtfMaxFileBytes + 1}) {
        // The padding is a destination the reader skips, so only the size counts.
        const QByteArray head = "{\\rtf1 {\\*\\pad ", tail = "}ok}";
        const QByteArray rtf = head + QByteArray(size - head.size() - tail.size(), 'a') + tail;
        QTextDocument doc;
        doc.setPlainText(QStringLiteral("unchanged"));
        const RtfResult r = ReadRtf(rtf, doc);
        if (size == kRtfMaxFileBytes) {
            EXPECT_TRUE(r) << r.error.toStdString();
            EXPECT_EQ(doc.toPlainText(), QStringLiteral("ok"));
        } else {
            EXPECT_FALSE(r);
            EXPECT_TRUE(r.error.contains(QStringLiteral("大きすぎる"))) << r.error.toStdString();
            EXPECT_EQ(doc.toPlainText(), QStringLiteral("unchanged"));
        }
    }
}

// What reaches the user's box: first what is wrong with the file in plain
// words, then, on its own line, where the reading stopped.
TEST(RtfReader, AFileThatBreaksTheFormatIsToldDamagedWithTheDetailBelow)
{
    const struct {
        QByteArray input;
        const char* told;
        const char* detail;
    } cases[] = {
        {"{\\rtf1 {\\pict\\bin99999 ab}}", "ファイルの中身が壊れているため、読み込めません。",
         "（埋め込まれたデータがファイルの終わりを越えています）"},
        {"{\\rtf1 a\\'zz}", "ファイルの中身が壊れているため、読み込めません。", "（文字の指定が正しくありません）"},
        {"{\\rtf1" + QByteArray(5000, '{') + "x" + QByteArray(5000, '}') + "}",
         "書式の重なりが複雑すぎるため、読み込めません。", "（書式の入れ子が 1000 段を超えています）"},
    };
    for (const auto& c : cases) {
        QTextDocument doc;
        const RtfResult r = ReadRtf(c.input, doc);
        ASSERT_FALSE(r) << c.input.left(40).constData();
        EXPECT_EQ(r.error.split(QLatin1Char('\r')), (QStringList{QString::fromUtf8(c.told), QString::fromUtf8(c.detail)}))
            << r.error.toStdString();
    }
}

TEST(RtfReader, RefusesBrokenInputAndKeepsTheDocument)
{
    const QByteArray good = ReadFileBytes(TestDataPath(QStringLiteral("rtf/richedit_cp932.rtf")));
    const QList<QByteArray> broken = {
        "",
        "   ",
        "hello",
        "{\\rtf",                                 // ends at once
        "{\\rtf1 text",                           // no closing brace
        "{\\rtf1 {\\b bold}",                     // an inner group left open
        "{\\rtf1 a\\'9",                          // \' cut short
        "{\\rtf1 a\\'zz}",                        // not hex
        "{\\rtf1 a\\",                            // backslash at the end
        "{\\rtf1 {\\pict\\bin99999 ab}}",          // binary data past the end
        "{\\rtf1 {\\pict\\bin-5 ab}}",
        "{\\rtf1" + QByteArray(5000, '{') + "x" + QByteArray(5000, '}') + "}",  // too deep
        QByteArray("\x00\x01\xff\xfe{\\rtf1}", 10),
        "{\\pard not rtf}",
        good.left(good.size() / 2),
        good.left(good.indexOf("\\fonttbl") + 20),
    };
    for (const QByteArray& input : broken) {
        QTextDocument doc;
        doc.setPlainText(QStringLiteral("unchanged"));
        const RtfResult r = ReadRtf(input, doc);
        EXPECT_FALSE(r) << input.left(60).constData();
        EXPECT_FALSE(r.error.isEmpty());
        EXPECT_EQ(doc.toPlainText(), QStringLiteral("unchanged")) << input.left(60).constData();
    }
}

TEST(RtfReader, EveryTruncationOfAFileFailsOrReadsWhole)
{
    // Cut at every byte: a cut inside the last group fails; only the whole
    // file (plus nothing but the trailing bytes) reads.
    const QByteArray good = ReadFileBytes(TestDataPath(QStringLiteral("rtf/richedit_cp932.rtf")));
    const qsizetype end = good.lastIndexOf('}') + 1;
    for (qsizetype n = 0; n < end; ++n) {
        QTextDocument doc;
        EXPECT_FALSE(ReadRtf(good.left(n), doc)) << n;
    }
    QTextDocument doc;
    EXPECT_TRUE(ReadRtf(good.left(end), doc));
}

TEST(RtfReader, GarbageNeverCrashesOrHangs)
{
    // Deterministic pseudo-random bytes after a valid start, mixed with
    // the characters the parser cares about.
    const char alphabet[] = "{}\\'*uc-0123456789abf \x82\xa0\r\n;";
    quint32 seed = 12345;
    int failures = 0;
    for (int round = 0; round < 300; ++round) {
        QByteArray input = "{\\rtf1 ";
        for (int i = 0; i < 200; ++i) {
            seed = seed * 1103515245 + 12345;
            input.append(alphabet[(seed >> 16) % (sizeof alphabet - 1)]);
        }
        QTextDocument doc;
        if (!ReadRtf(input, doc)) ++failures;
    }
    EXPECT_GT(failures, 0);  // most of these are unbalanced
}

}  // namespace
