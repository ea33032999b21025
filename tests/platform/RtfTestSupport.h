#pragma once
// Documents described run by run, so that two documents compare with one
// EXPECT_EQ and a failure shows where they differ.
#include <QTextBlock>
#include <QTextDocument>
#include <ostream>
#include <vector>

#include "platform/Rtf.h"
#include "tests/support/TestDoubles.h"

struct Seg {
    QString text;  // "\n" ends a paragraph; its format becomes the mark's
    RtfRunFormat format;
};

inline RtfRunFormat Fmt(const QString& family, int halfPoints, int colour = -1, bool bold = false)
{
    return RtfRunFormat{family, halfPoints, colour, bold};
}

inline void Build(QTextDocument& doc, const std::vector<Seg>& segs)
{
    doc.clear();
    doc.setDefaultFont(QFont(QStringLiteral("Meiryo UI"), 11));
    QTextCursor c(&doc);
    for (const Seg& s : segs) {
        if (s.text == QLatin1String("\n")) {
            SetParagraphMarkFormat(c.block(), CharFormatOf(s.format));
            c.insertBlock(QTextBlockFormat(), CharFormatOf(s.format));
        } else {
            c.insertText(s.text, CharFormatOf(s.format));
        }
    }
}

// One line per run: "text" family size colour bold; marks as "¶".
inline std::vector<std::string> Describe(const QTextDocument& doc)
{
    std::vector<std::string> out;
    const auto line = [&](const QString& text, const QTextCharFormat& f) {
        const RtfRunFormat r = ResolveRunFormat(f, doc);
        out.push_back(QStringLiteral("%1 | %2 %3 %4%5")
                          .arg(text, r.family)
                          .arg(r.halfPoints)
                          .arg(r.colour)
                          .arg(r.bold ? QStringLiteral(" bold") : QString())
                          .toStdString());
    };
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) line(it.fragment().text(), it.fragment().charFormat());
        line(QStringLiteral("¶"), ParagraphMarkFormat(b));
    }
    return out;
}

inline QString PlainCrlf(const QTextDocument& doc)
{
    return doc.toRawText().replace(QChar(0x2029), QStringLiteral("\r\n"));
}

inline std::string Line(const QString& text, const RtfRunFormat& f)
{
    return QStringLiteral("%1 | %2 %3 %4%5")
        .arg(text, f.family)
        .arg(f.halfPoints)
        .arg(f.colour)
        .arg(f.bold ? QStringLiteral(" bold") : QString())
        .toStdString();
}

// Reads RTF bytes into a document whose default font no file names, so that
// a run that lost its font shows.
inline std::vector<std::string> ReadRuns(const QByteArray& bytes, QString* text = nullptr)
{
    QTextDocument doc;
    doc.setDefaultFont(QFont(QStringLiteral("Fallback"), 9));
    const RtfResult r = ReadRtf(bytes, doc);
    EXPECT_TRUE(r) << r.error.toStdString();
    if (text) *text = PlainCrlf(doc);
    return Describe(doc);
}

inline const QString kGothic = QStringLiteral("ＭＳ Ｐゴシック");

// What Windows' RichEdit wrote into tests/data/rtf/richedit_cp932.rtf: a red
// title, a bold blue word, a run in a second font, CP932's own characters
// and a character outside the basic plane.
inline const QString kRichEditFixtureText = QStringLiteral("今日の日記\r\n朝は散歩をした。\r\n\r\nABC\tx{y}\\z ①～－ｶﾞ\r\n😀 絵");

inline std::vector<std::string> RichEditFixtureRuns()
{
    const RtfRunFormat body = Fmt(kGothic, 22, -1);
    return {
        Line(QStringLiteral("今日の日記"), Fmt(kGothic, 28, 255)),
        Line(QStringLiteral("¶"), body),  // the title's break keeps its own size
        Line(QStringLiteral("朝は"), body),
        Line(QStringLiteral("散歩"), Fmt(kGothic, 22, 16711680, true)),
        Line(QStringLiteral("をした。"), body),
        Line(QStringLiteral("¶"), body),
        Line(QStringLiteral("¶"), body),
        Line(QStringLiteral("ABC\tx{y}\\z "), Fmt(QStringLiteral("Meiryo UI"), 22)),
        Line(QStringLiteral("①～－ｶﾞ"), body),
        Line(QStringLiteral("¶"), body),
        Line(QStringLiteral("😀 絵"), body),
        Line(QStringLiteral("¶"), body),
    };
}
