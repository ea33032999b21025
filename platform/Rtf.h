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
    // A read past the bounds below: the document holds the text only.
    bool textOnly = false;
    // The text past the shown part ("\n" between lines), continuing its
    // last line; empty when the whole text is shown.
    QString unshownText;
    explicit operator bool() const { return ok; }
    static RtfResult failure(const QString& why)
    {
        RtfResult r;
        r.ok = false;
        r.error = why;
        return r;
    }
};

// Bounds on one read, so that any file opens at once: the editor's layout
// grows fast with distinct fonts, with paragraphs and with the length of a
// paragraph, and stalls on a document too tall. A file within them is read
// with its formats. Past any of them the text is read without formats, and
// the document shows at most the first kRtfMaxParagraphs lines and
// kRtfMaxCharacters characters; a file larger than kRtfMaxFileBytes is
// refused. Characters count by size: one larger than 12 points counts as
// many 12-point ones as its size holds, and so does each line's mark.
inline constexpr int kRtfMaxFormats = 500;  // distinct font, size, colour and bold
inline constexpr int kRtfMaxParagraphs = 10000;
inline constexpr int kRtfMaxCharacters = 100000;
inline constexpr int kRtfCharacterHalfPoints = 24;
inline constexpr qsizetype kRtfMaxFileBytes = 32 * 1024 * 1024;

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

// The whole document as RTF; unshownText (see RtfResult) continues its
// last line in that line's format.
QByteArray WriteRtf(const QTextDocument& document, const QString& unshownText = QString());

// Replaces the document's content by the RTF's. On a failure the document
// is left as it was and the result says why. Text read past the bounds
// takes textOnlyFormat.
RtfResult ReadRtf(const QByteArray& rtf, QTextDocument& document,
                  const QTextCharFormat& textOnlyFormat = QTextCharFormat());

// Replaces the document's content by the text ("\n" between lines) in one
// format, as a read past the bounds shows it: the result's unshownText holds
// what the document does not show.
RtfResult FillTextOnly(QTextDocument& document, QString text, const QTextCharFormat& format);
// True when a text of that many characters and lines in that format is past
// the bounds on the shown part.
bool RtfTextExceedsBounds(qsizetype characters, qsizetype lines, const QTextCharFormat& format);

// The format of a paragraph's mark. QTextDocument has no character for it,
// so the reader keeps it in the block format; a paragraph typed in the
// editor falls back to its last character (or, when empty, its own format).
QTextCharFormat ParagraphMarkFormat(const QTextBlock& block);
void SetParagraphMarkFormat(const QTextBlock& block, const QTextCharFormat& format);
// A block format that carries the given mark format.
QTextBlockFormat ParagraphMarkBlockFormat(const RtfRunFormat& mark);
