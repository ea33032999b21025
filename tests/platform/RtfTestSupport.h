#pragma once
// Documents described run by run, so that two documents compare with one
// EXPECT_EQ and a failure shows where they differ.
#include <QTextBlock>
#include <QTextDocument>
#include <ostream>
#include <vector>

#include "platform/Rtf.h"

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
