#pragma once
// Our Rich Text Format reader and writer over QTextDocument (Qt has none).
//
// What is kept: text, font name, size (half-points), colour and bold per
// run, and each paragraph's own mark format (the format of the CR that
// ends the line, as Windows rich-edit controls keep it). The writer emits
// \rtf1\ansi\ansicpg932 with a \fcharset128 font table (names as CP932
// bytes), a colour table, \uN text with a CP932 fallback and a \par after
// every paragraph. The reader takes the RTF that Windows word processors,
// rich-edit controls and LibreOffice write, and refuses broken input.
#include <QByteArray>
#include <QString>
#include <QTextCharFormat>

class QTextBlock;
class QTextDocument;

struct RtfResult {
    bool ok = true;
    QString error;  // why reading or writing failed; empty when ok
    explicit operator bool() const { return ok; }
    static RtfResult failure(const QString& why) { return {false, why}; }
};

// The attributes a run keeps, resolved against the document's default font.
// colour is -1 for the automatic colour, else a number with red in the low
// byte; sizes are whole half-points, as \fs stores them.
struct RtfRunFormat {
    QString family;
    int halfPoints = 24;
    int colour = -1;
    bool bold = false;
    bool operator==(const RtfRunFormat&) const = default;
};
RtfRunFormat ResolveRunFormat(const QTextCharFormat& format, const QTextDocument& document);
QTextCharFormat CharFormatOf(const RtfRunFormat& run);

// The whole document as RTF.
QByteArray WriteRtf(const QTextDocument& document);

// Replaces the document's content by the RTF's. On a failure the document
// is left as it was and the result says why.
RtfResult ReadRtf(const QByteArray& rtf, QTextDocument& document);

// The format of a paragraph's mark. QTextDocument has no character for it,
// so the reader keeps it in the block format; a paragraph typed in the
// editor falls back to its last character (or, when empty, its own format).
QTextCharFormat ParagraphMarkFormat(const QTextBlock& block);
void SetParagraphMarkFormat(const QTextBlock& block, const QTextCharFormat& format);
// A block format that carries the given mark format.
QTextBlockFormat ParagraphMarkBlockFormat(const RtfRunFormat& mark);
