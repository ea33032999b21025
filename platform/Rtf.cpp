/*
 * Writes a QTextDocument as code-page-932 RTF and resolves the effective run formats that the
 * editor and the writer share. A paragraph's mark format is stored as user properties in its block
 * format, so it can differ from its last character's format. WriteRtf runs one RtfBodyWriter over
 * every block; the writer adds fonts and colours to RtfTables as it meets them. The header is
 * built after the body, because only then are the tables complete, and the header is then put
 * before the body. The writer remembers the last format it wrote and writes only the control words
 * that change.
 */
#include "platform/Rtf.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <cmath>
#include <vector>

#include "platform/Controls.h"
#include "platform/Cp932.h"

namespace {

// Where a paragraph keeps its mark format inside its QTextBlockFormat.
enum MarkProperty {
    // Counted from QTextFormat::UserProperty, so they stay clear of Qt's own properties.
    MarkFamily = QTextFormat::UserProperty + 1,
    MarkHalfPoints,
    MarkColour,
    MarkBold,
};

}  // namespace

RtfRunFormat ResolveRunFormat(const QTextCharFormat& format, const QTextDocument& document)
{
    RtfRunFormat run;
    const QStringList families = format.fontFamilies().toStringList();
    // Each property the format lacks comes from the document's default font: family, point size
    // and bold.
    run.family = families.isEmpty() ? document.defaultFont().family() : families.first();
    const double points = format.hasProperty(QTextFormat::FontPointSize)
                              ? format.fontPointSize()
                              : document.defaultFont().pointSizeF();
    // A size of 0 or less becomes 24 half points (12 points).
    run.halfPoints = points > 0 ? static_cast<int>(std::lround(points * 2)) : 24;
    // A brush of style NoBrush counts as no colour, so colour keeps RtfRunFormat's own default.
    if (format.hasProperty(QTextFormat::ForegroundBrush) && format.foreground().style() != Qt::NoBrush)
        run.colour = NumberFromColor(format.foreground().color());
    // DemiBold and heavier weights count as bold.
    run.bold = format.hasProperty(QTextFormat::FontWeight) ? format.fontWeight() >= QFont::DemiBold
                                                           : document.defaultFont().bold();
    return run;
}

QTextCharFormat CharFormatOf(const RtfRunFormat& run)
{
    QTextCharFormat f;
    f.setFontFamilies(QStringList{run.family});
    f.setFontPointSize(run.halfPoints / 2.0);
    f.setFontWeight(run.bold ? QFont::Bold : QFont::Normal);
    // A negative (automatic) colour sets no foreground, so the text takes the default colour.
    if (run.colour >= 0) f.setForeground(ColorFromNumber(run.colour));
    return f;
}

QTextCharFormat ParagraphMarkFormat(const QTextBlock& block)
{
    const QTextBlockFormat bf = block.blockFormat();
    // MarkHalfPoints marks a paragraph whose mark format is stored.
    if (bf.hasProperty(MarkHalfPoints)) {
        RtfRunFormat run;
        run.family = bf.stringProperty(MarkFamily);
        run.halfPoints = bf.intProperty(MarkHalfPoints);
        run.colour = bf.intProperty(MarkColour);
        run.bold = bf.boolProperty(MarkBold);
        return CharFormatOf(run);
    }
    // Without a stored mark, an empty paragraph uses its block character format; any other
    // paragraph uses the format of its last fragment.
    if (block.length() <= 1) return block.charFormat();
    QTextBlock::iterator last;
    for (auto it = block.begin(); !it.atEnd(); ++it) last = it;
    return last.fragment().charFormat();
}

QTextBlockFormat ParagraphMarkBlockFormat(const RtfRunFormat& mark)
{
    QTextBlockFormat bf;
    bf.setProperty(MarkFamily, mark.family);
    bf.setProperty(MarkHalfPoints, mark.halfPoints);
    bf.setProperty(MarkColour, mark.colour);
    bf.setProperty(MarkBold, mark.bold);
    return bf;
}

void SetParagraphMarkFormat(const QTextBlock& block, const QTextCharFormat& format)
{
    // Resolved first, so the stored values are concrete. mergeBlockFormat keeps the block's other
    // properties.
    QTextCursor(block).mergeBlockFormat(ParagraphMarkBlockFormat(ResolveRunFormat(format, *block.document())));
}

namespace {

// Font and colour tables, filled while the body is written.
class RtfTables {
public:
    int fontIndex(const QString& family)
    {
        // The first use fixes a font's index; WriteRtf adds the default font before the body, so
        // it is \f0, as \deff0 declares.
        const int i = fonts_.indexOf(family);
        if (i >= 0) return i;
        fonts_.append(family);
        return fonts_.size() - 1;
    }
    // 0 is the automatic colour.
    int colourIndex(int colour)
    {
        // Every automatic colour shares index 0, the empty first entry of \colortbl.
        if (colour < 0) return 0;
        // Table entries count from 1: the first colour met gets index 1.
        for (size_t i = 0; i < colours_.size(); ++i)
            if (colours_[i] == colour) return static_cast<int>(i) + 1;
        colours_.push_back(colour);
        return static_cast<int>(colours_.size());
    }
    QByteArray header() const;

private:
    QStringList fonts_;
    std::vector<int> colours_;
};

void AppendHexByte(QByteArray& out, unsigned char b)
{
    static const char digits[] = "0123456789abcdef";
    out.append("\\'");
    // High nibble, then low: byte 0x8a goes out as \'8a.
    out.append(digits[b >> 4]);
    out.append(digits[b & 15]);
}

// Font names go out as CP932 bytes: other readers decode those under
// \fcharset128, where not all of them take \u in the font table. Only a
// character CP932 lacks goes out as \u, with "?" for those readers.
void AppendFontName(QByteArray& out, const QString& name)
{
    for (const QChar ch : name) {
        const QByteArray bytes = Cp932Encode(QString(ch));
        const char c = bytes.at(0);
        // Printable ASCII goes out as it is, except the RTF special characters and ';', which ends
        // a name in the font table.
        const bool literal = bytes.size() == 1 && uchar(c) >= 0x20 && uchar(c) < 0x80 &&
                             c != '\\' && c != '{' && c != '}' && c != ';';
        if (bytes == "?" && ch != QLatin1Char('?'))
            out.append("\\u" + QByteArray::number(static_cast<int16_t>(ch.unicode())) + '?');
        else if (literal) out.append(c);
        else for (const char b : bytes) AppendHexByte(out, static_cast<unsigned char>(b));
    }
}

QByteArray RtfTables::header() const
{
    // Declares code page 932 and Japanese as the language, with font 0 as the default.
    QByteArray out = "{\\rtf1\\ansi\\ansicpg932\\deff0\\deflang1041{\\fonttbl";
    for (int i = 0; i < fonts_.size(); ++i) {
        // Every font is marked charset 128, so the bytes of its name are read as CP932.
        out.append("{\\f" + QByteArray::number(i) + "\\fnil\\fcharset128 ");
        AppendFontName(out, fonts_[i]);
        out.append(";}");
    }
    out.append("}\r\n{\\colortbl ;");
    // Unpacked with red in the low byte: 0x0080FF gives red 255, green 128, blue 0.
    for (const int c : colours_)
        out.append("\\red" + QByteArray::number(c & 0xFF) + "\\green" +
                   QByteArray::number((c >> 8) & 0xFF) + "\\blue" +
                   QByteArray::number((c >> 16) & 0xFF) + ";");
    out.append("}\r\n");
    return out;
}

class RtfBodyWriter {
public:
    RtfBodyWriter(const QTextDocument& doc, RtfTables& tables) : doc_(doc), tables_(tables) {}

    // continuation: lines ("\n" between them) that follow the block's
    // text, in its mark's format.
    void paragraph(const QTextBlock& block, const QString& continuation = QString())
    {
        // Each fragment's format goes out before its text.
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            format(fragment.charFormat());
            text(fragment.text());
        }
        const QTextCharFormat mark = ParagraphMarkFormat(block);
        if (!continuation.isEmpty()) {
            bool first = true;
            // Every line of the continuation after the first starts a new paragraph in the mark's
            // format: "x\ny" writes x, \par, y, then the final \par.
            for (const QStringView line : QStringView(continuation).split(u'\n')) {
                if (!first) endParagraph(mark);
                first = false;
                format(mark);
                text(line);
            }
        }
        endParagraph(mark);
    }
    // Moves the output out; after this call the writer holds no output.
    QByteArray take() { return std::move(out_); }

private:
    void endParagraph(const QTextCharFormat& mark)
    {
        format(mark);
        // CR LF ends \par as a delimiter would, and readers drop it: text
        // after it needs no space (one would be read as text).
        out_.append("\\par\r\n");
        delimit_ = false;
    }
    // Emits only the control words whose value changes.
    void format(const QTextCharFormat& f)
    {
        // Resolving and interning happen on every call, even when nothing changes; an unchanged
        // font or colour gets its existing index back.
        const RtfRunFormat run = ResolveRunFormat(f, doc_);
        const int font = tables_.fontIndex(run.family);
        const int colour = tables_.colourIndex(run.colour);
        const bool first = !started_;
        started_ = true;
        // \f alone names the Latin font; LibreOffice and Word take the
        // Japanese one from \af under \dbch.
        if (first || font != font_) {
            control("\\loch\\f", font);
            control("\\hich\\af", font);
            control("\\dbch\\af", font);
        }
        if (first || run.halfPoints != halfPoints_) control("\\fs", run.halfPoints);
        if (first || colour != colour_) control("\\cf", colour);
        // \b and \b0 are control words, so plain text after them needs the delimiting space.
        if (first || run.bold != bold_) out_.append(run.bold ? "\\b" : "\\b0"), delimit_ = true;
        font_ = font;
        halfPoints_ = run.halfPoints;
        colour_ = colour;
        bold_ = run.bold;
    }
    void control(const char* word, int value)
    {
        out_.append(word);
        out_.append(QByteArray::number(value));
        delimit_ = true;
    }
    // A control word before plain text needs its delimiting space.
    void plain(char c)
    {
        // After \b the text "x" becomes "\b x"; after "\par\r\n" no space is added.
        if (delimit_) out_.append(' ');
        delimit_ = false;
        out_.append(c);
    }
    void text(QStringView s)
    {
        for (qsizetype i = 0; i < s.size(); ++i) {
            const QChar ch = s[i];
            const char16_t u = ch.unicode();
            // Escaped with a backslash; a control symbol needs no delimiter after it.
            if (u == '\\' || u == '{' || u == '}') {
                out_.append('\\');
                out_.append(char(u));
                delimit_ = false;
            } else if (u == '\t') {
                out_.append("\\tab"), delimit_ = true;
            } else if (u == 0x2028 || u == 0x2029) {
                out_.append("\\line"), delimit_ = true;
            } else if (u == QChar::ObjectReplacementCharacter) {
                continue;  // a picture or object we do not store
            } else if (u >= 0x20 && u < 0x7F) {
                // Printable ASCII is written as it is.
                plain(char(u));
            } else if (u >= 0x20) {
                // Reached for 0x7F and above. Characters below 0x20 other than tab match no branch
                // and are dropped. A surrogate pair is passed on as one two-unit string.
                const bool pair = ch.isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate();
                unicode(pair ? s.mid(i, 2).toString() : QString(ch));
                if (pair) ++i;
            }
        }
    }
    // \uN for every unit, with the CP932 bytes as the fallback of readers
    // that do not know \u; a character CP932 lacks falls back to "?".
    void unicode(const QString& units)
    {
        // A pair gets no fallback; only a single unit is encoded to CP932.
        QByteArray fallback = units.size() == 1 ? Cp932Encode(units) : QByteArray();
        if (fallback == "?" && units != QStringLiteral("?")) fallback.clear();
        const int skip = fallback.isEmpty() ? 1 : static_cast<int>(fallback.size());
        if (skip != uc_) control("\\uc", skip), uc_ = skip;
        for (const QChar unit : units) {
            control("\\u", static_cast<int16_t>(unit.unicode()));
            if (fallback.isEmpty()) out_.append('?');
            delimit_ = false;
        }
        for (const char b : fallback) AppendHexByte(out_, static_cast<unsigned char>(b));
    }

    const QTextDocument& doc_;
    RtfTables& tables_;
    QByteArray out_;
    bool started_ = false, delimit_ = false, bold_ = false;
    int font_ = 0, halfPoints_ = 0, colour_ = 0, uc_ = 1;
};

}  // namespace

QByteArray WriteRtf(const QTextDocument& document, const QString& unshownText)
{
    RtfTables tables;
    // Registered before the body, so the default font gets index 0.
    tables.fontIndex(document.defaultFont().family());
    RtfBodyWriter body(document, tables);
    for (QTextBlock b = document.begin(); b.isValid(); b = b.next())
        body.paragraph(b, b.next().isValid() ? QString() : unshownText);
    // The header is built only now, because the body has filled the tables.
    QByteArray out = tables.header();
    // \pard\plain starts from default paragraph and character properties; the trailing space
    // delimits them from the body.
    out.append("\\viewkind4\\uc1\\pard\\plain ");
    out.append(body.take());
    out.append("}\r\n");
    return out;
}
