// Generated documents through the writer and the reader, compared character
// by character. The run prints its seed; RTF_PROPERTY_SEED=<seed> repeats it.
#include <QTextBlock>
#include <QTextDocument>
#include <chrono>
#include <gtest/gtest.h>
#include <random>

#include "RtfTestSupport.h"

namespace {

// Documents per run; each is written, read, written again and read again.
constexpr int kDocuments = 3000;

// What the reader must give back: paragraphs of characters with their
// formats, and each paragraph's mark format.
struct ExpectedParagraph {
    // Each character carries its own resolved format, so that equal formats can be merged into
    // runs and compared.
    std::vector<std::pair<QChar, RtfRunFormat>> chars;
    RtfRunFormat mark;
};

// The family, half points, colour and a bold flag make up a line's format suffix; a colour of -1
// prints as it stands.
std::string FormatText(const RtfRunFormat& f)
{
    return QStringLiteral(" | %1 %2 %3%4")
        .arg(f.family)
        .arg(f.halfPoints)
        .arg(f.colour)
        .arg(f.bold ? QStringLiteral(" bold") : QString())
        .toStdString();
}

// Runs of equal format merged, one line each, the mark last: equal lines
// mean equal text and equal format on every character.
std::vector<std::string> Lines(const std::vector<ExpectedParagraph>& paragraphs)
{
    std::vector<std::string> out;
    for (const ExpectedParagraph& p : paragraphs) {
        QString run;
        for (size_t i = 0; i < p.chars.size(); ++i) {
            run += p.chars[i].first;
            // A run closes at the paragraph's last character or where the next character's format
            // differs, so the lines do not depend on how the text was split into fragments.
            if (i + 1 == p.chars.size() || !(p.chars[i + 1].second == p.chars[i].second)) {
                out.push_back(run.toStdString() + FormatText(p.chars[i].second));
                run.clear();
            }
        }
        // The mark gets a line of its own, so that paragraph mark formats are compared too.
        out.push_back("¶" + FormatText(p.mark));
    }
    return out;
}

// Empty when equal, else the first line that differs, both ways.
std::string Difference(const std::vector<std::string>& got, const std::vector<std::string>& expected)
{
    // Runs to the longer list, and the shorter side reads as (nothing), so a paragraph missing or
    // extra on either side is reported.
    for (size_t i = 0; i < std::max(got.size(), expected.size()); ++i) {
        const std::string a = i < got.size() ? got[i] : "(nothing)";
        const std::string b = i < expected.size() ? expected[i] : "(nothing)";
        if (a != b) return "line " + std::to_string(i) + "\n  read:     " + a + "\n  expected: " + b;
    }
    return {};
}

std::vector<ExpectedParagraph> ParagraphsOf(const QTextDocument& doc)
{
    std::vector<ExpectedParagraph> out;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        ExpectedParagraph p;
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const RtfRunFormat f = ResolveRunFormat(it.fragment().charFormat(), doc);
            // Every character of a fragment is given that fragment's resolved format.
            for (const QChar c : it.fragment().text()) p.chars.emplace_back(c, f);
        }
        p.mark = ResolveRunFormat(ParagraphMarkFormat(b), doc);
        out.push_back(std::move(p));
    }
    return out;
}

class DocumentGenerator {
public:
    explicit DocumentGenerator(quint64 seed) : random_(seed) {}

    // Segments for Build() and the last paragraph's mark.
    std::pair<std::vector<Seg>, RtfRunFormat> document()
    {
        std::vector<Seg> segs;
        // From 0 to 24 segments, so an empty document can occur; on average one segment in ten is
        // a bare line break.
        const int parts = pick(0, 24);
        for (int i = 0; i < parts; ++i) {
            const int kind = pick(0, 9);
            if (kind == 0) segs.push_back({QStringLiteral("\n"), format()});
            else segs.push_back({text(), format()});
        }
        return {segs, format()};
    }

private:
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
    template <size_t N> QString oneOf(const QString (&items)[N]) { return items[pick(0, N - 1)]; }

    RtfRunFormat format()
    {
        // Names with semicolons, braces, backslashes, quotes and non-Latin scripts must pass
        // through the font table unchanged.
        static const QString families[] = {
            QStringLiteral("Meiryo UI"),      QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("ＭＳ 明朝"),
            QStringLiteral("@ＭＳ ゴシック"), QStringLiteral("游ゴシック Light"), QStringLiteral("ｶﾞ半角ﾌｫﾝﾄ"),
            QStringLiteral("Semi;Colon"),     QStringLiteral("{Braced} \\Back"), QStringLiteral("O'Neil & Co. #1"),
            QStringLiteral("Ünïcödé Sans"),   QStringLiteral("한글 글꼴"),         QStringLiteral("DejaVu Sans"),
        };
        const int colourKind = pick(0, 3);
        // A quarter of formats get colour -1, a quarter 0, the rest any 24-bit value; sizes run
        // from 2 to 144 half points.
        const int colour = colourKind == 0 ? -1 : colourKind == 1 ? 0 : pick(0, 0xFFFFFF);
        return RtfRunFormat{oneOf(families), pick(2, 144), colour, pick(0, 1) == 1};
    }

    QString text()
    {
        // RTF control words, braces, backslashes, a tab, U+2028 and a character outside the Basic
        // Multilingual Plane appear as literal text that must come back as typed.
        static const QString pieces[] = {
            QStringLiteral("今日は"),   QStringLiteral("晴れ。"),   QStringLiteral("散歩"),  QStringLiteral("ｶﾞｷﾞ"),
            QStringLiteral("①～－＠￥"), QStringLiteral("　"),     QStringLiteral("😀"),    QStringLiteral("é한"),
            QStringLiteral("Walk"),     QStringLiteral(" "),       QStringLiteral("  x "), QStringLiteral("22"),
            QStringLiteral("-5"),       QStringLiteral("{a}\\b"), QStringLiteral(";?*~"), QStringLiteral("\\par x"),
            QStringLiteral("\t"),       QString(QChar(0x2028)),    QStringLiteral("\\'41"), QStringLiteral("\x7f"),
        };
        QString s;
        for (int n = pick(1, 6); n > 0; --n) s += oneOf(pieces);
        return s;
    }

    std::mt19937_64 random_;
};

// The reader's view of a generated document: a soft line break reads as a
// line break whose mark has the break's format, since the editor keeps its
// lines as paragraphs.
std::vector<ExpectedParagraph> Expected(const std::vector<Seg>& segs, const RtfRunFormat& lastMark)
{
    // Starts with one empty paragraph; each LF or U+2028 closes the current one with its segment's
    // format as the mark and opens the next.
    std::vector<ExpectedParagraph> out(1);
    for (const Seg& s : segs) {
        for (const QChar c : s.text) {
            if (c == QLatin1Char('\n') || c == QChar(0x2028)) {
                out.back().mark = s.format;
                out.emplace_back();
            } else {
                out.back().chars.emplace_back(c, s.format);
            }
        }
    }
    // The last paragraph's mark is the one set on the original with SetParagraphMarkFormat.
    out.back().mark = lastMark;
    return out;
}

quint64 PropertySeed()
{
    bool ok = false;
    const quint64 given = qEnvironmentVariable("RTF_PROPERTY_SEED").toULongLong(&ok);
    if (ok) return given;
    // Without a readable RTF_PROPERTY_SEED the clock gives a new seed each run.
    return static_cast<quint64>(std::chrono::steady_clock::now().time_since_epoch().count());
}

TEST(RtfProperty, GeneratedDocumentsReadBackExactly)
{
    const quint64 seed = PropertySeed();
    std::cout << "RTF_PROPERTY_SEED=" << seed << std::endl;
    DocumentGenerator generate(seed);
    for (int n = 0; n < kDocuments; ++n) {
        const auto [segs, lastMark] = generate.document();
        QTextDocument original, back;
        Build(original, segs);
        SetParagraphMarkFormat(original.lastBlock(), CharFormatOf(lastMark));
        // back is given the original's default font, so that formats left at the default resolve
        // alike on both sides.
        back.setDefaultFont(original.defaultFont());
        const QByteArray rtf = WriteRtf(original);
        const RtfResult read = ReadRtf(rtf, back);
        ASSERT_TRUE(read) << "RTF_PROPERTY_SEED=" << seed << " document " << n << ": " << read.error.toStdString();
        const auto expected = Lines(Expected(segs, lastMark));
        const std::string difference = Difference(Lines(ParagraphsOf(back)), expected);
        ASSERT_TRUE(difference.empty()) << "RTF_PROPERTY_SEED=" << seed << " document " << n << "\n"
                                        << difference << "\n" << rtf.constData();
        // Saved and read once more: nothing changes or grows save by save.
        const QByteArray again = WriteRtf(back);
        QTextDocument third;
        third.setDefaultFont(original.defaultFont());
        ASSERT_TRUE(ReadRtf(again, third));
        const std::string secondDifference = Difference(Lines(ParagraphsOf(third)), expected);
        ASSERT_TRUE(secondDifference.empty())
            << "RTF_PROPERTY_SEED=" << seed << " document " << n << " saved again\n" << secondDifference;
        // Writing the twice-read document must give the same bytes as the second write, so the
        // output is stable save after save.
        ASSERT_EQ(WriteRtf(third), again) << "RTF_PROPERTY_SEED=" << seed << " document " << n;
    }
}

}  // namespace
