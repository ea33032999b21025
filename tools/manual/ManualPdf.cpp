#include "tools/manual/ManualPdf.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QHash>
#include <QPainter>
#include <QPdfWriter>
#include <QRawFont>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>
#include <QUrl>
#include <optional>

namespace {

constexpr int kDpi = 300;
const QString kFontFamily = QStringLiteral("Noto Sans CJK JP");
const QString kTitle = QStringLiteral("トワツヅリ 取扱説明書");
const QString kTocMark = QStringLiteral("[[TOC]]");

const char* const kStyleSheet = R"(
h1 { font-size: 17pt; color: #7a2a14; margin-top: 0pt; margin-bottom: 10pt; }
h2 { font-size: 12.5pt; color: #7a2a14; margin-top: 16pt; margin-bottom: 5pt; }
h3 { font-size: 10.5pt; margin-top: 10pt; margin-bottom: 3pt; }
p { margin-top: 3pt; margin-bottom: 4pt; line-height: 145%; }
li { margin-top: 1pt; margin-bottom: 2pt; line-height: 140%; }
p.picture { line-height: 100%; }
td { padding: 4pt; }
th { padding: 4pt; background-color: #efe4d8; }
.picture { margin-top: 6pt; margin-bottom: 2pt; }
.caption { font-size: 8.5pt; color: #5a5a5a; margin-bottom: 8pt; }
.note { background-color: #fbf3e2; }
.toc1 { font-weight: bold; }
)";

struct PageGeometry {
    QRectF page;  // the paint rectangle of the writer, in device pixels
    qreal band;   // height of the header and of the footer band
    QSizeF body() const { return {page.width(), page.height() - 2 * band}; }
};

struct Heading {
    int level;
    QString text;
    int page;  // 1-based
};

// The page (from 0) of a position; a block that a page break moved starts
// exactly at the page's top, which rounding may put a hair above it.
int pageOf(qreal y, qreal bodyHeight)
{
    return int((y + 0.5) / bodyHeight);
}

// Where the first line of the block lies on the pages.
qreal firstLineTop(QTextDocument& doc, const QTextBlock& b)
{
    const qreal top = doc.documentLayout()->blockBoundingRect(b).top();
    const QTextLayout* layout = b.layout();
    return layout && layout->lineCount() > 0 ? top + layout->lineAt(0).y() : top;
}

QList<Heading> headingsOf(QTextDocument& doc, qreal bodyHeight)
{
    QList<Heading> out;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        const int level = b.blockFormat().headingLevel();
        if (level < 1 || level > 2) continue;
        const qreal top = firstLineTop(doc, b);
        out.append({level, b.text(), pageOf(top, bodyHeight) + 1});
    }
    return out;
}

QString tocHtml(const QList<Heading>& headings)
{
    QString rows;
    for (const Heading& h : headings) {
        const QString indent = h.level == 1 ? QString() : QStringLiteral("&nbsp;&nbsp;&nbsp;&nbsp;");
        rows += QStringLiteral("<tr><td class=\"toc%1\">%2%3</td><td align=\"right\" class=\"toc%1\">%4</td></tr>")
                    .arg(h.level)
                    .arg(indent, h.text.toHtmlEscaped())
                    .arg(h.page);
    }
    return QStringLiteral("<table width=\"100%\" cellspacing=\"0\">") + rows + QStringLiteral("</table>");
}

// The first heading (counted over h1..h3 in order) whose text begins on a
// later page than the heading itself; -1 when there is none.
int strandedHeading(QTextDocument& doc, qreal bodyHeight)
{
    int n = 0;
    for (QTextBlock b = doc.begin(); b.isValid() && b.next().isValid(); b = b.next()) {
        const int level = b.blockFormat().headingLevel();
        if (level < 1 || level > 3) continue;
        if (pageOf(firstLineTop(doc, b), bodyHeight) != pageOf(firstLineTop(doc, b.next()), bodyHeight)) return n;
        ++n;
    }
    return -1;
}

// The html with a page break before the headings of the given numbers.
QString withBreaksBefore(const QString& html, const QSet<int>& headings)
{
    static const QRegularExpression tag(QStringLiteral("<h([123])([^>]*)>"));
    QString out;
    qsizetype last = 0;
    int n = 0;
    for (auto it = tag.globalMatch(html); it.hasNext(); ++n) {
        const auto m = it.next();
        out += html.mid(last, m.capturedStart() - last);
        last = m.capturedEnd();
        if (headings.contains(n) && !m.captured(2).contains(QStringLiteral("page-break-before")))
            out += QStringLiteral("<h%1 style=\"page-break-before: always;\"%2>").arg(m.captured(1), m.captured(2));
        else
            out += m.captured(0);
    }
    return out + html.mid(last);
}

// A heading never stays alone at the foot of a page: it moves to the next
// page with its text.
void fillDocument(QTextDocument& doc, const QString& html, const QList<Heading>& toc, qreal bodyHeight)
{
    QString text = html;
    text.replace(QStringLiteral("<p>") + kTocMark + QStringLiteral("</p>"), tocHtml(toc));
    QSet<int> breaks;
    for (int round = 0; round < 50; ++round) {
        doc.setHtml(withBreaksBefore(text, breaks));
        const int stranded = strandedHeading(doc, bodyHeight);
        if (stranded < 0 || breaks.contains(stranded)) return;
        breaks.insert(stranded);
    }
}

// Lays the document out until the page numbers of its table of contents
// are those of the headings they name.
void layOut(QTextDocument& doc, const QString& html, qreal bodyHeight)
{
    fillDocument(doc, html, {}, bodyHeight);
    QList<Heading> toc = headingsOf(doc, bodyHeight);
    for (int pass = 0; pass < 4; ++pass) {
        fillDocument(doc, html, toc, bodyHeight);
        const QList<Heading> now = headingsOf(doc, bodyHeight);
        bool same = now.size() == toc.size();
        for (qsizetype i = 0; same && i < now.size(); ++i) same = now[i].page == toc[i].page;
        if (same) return;
        toc = now;
    }
}

// The first line of the block that lies on a later page than its first
// line; -1 when the block stands on one page.
int lineOnNextPage(QTextDocument& doc, const QTextBlock& b, qreal bodyHeight)
{
    const QTextLayout* layout = b.layout();
    if (!layout || layout->lineCount() < 2) return -1;
    const qreal top = doc.documentLayout()->blockBoundingRect(b).top();
    const int first = pageOf(top + layout->lineAt(0).y(), bodyHeight);
    for (int i = 1; i < layout->lineCount(); ++i)
        if (pageOf(top + layout->lineAt(i).y(), bodyHeight) != first) return i;
    return -1;
}

// Makes two paragraphs of each one that runs over a page break, the second
// starting the next page where its lines already stood. Qt draws the line
// just above the clip of a paragraph it paints, and the PDF keeps the text of
// what the clip hides, so a search or a copy would find that line twice.
void splitAtPageBreaks(QTextDocument& doc, qreal bodyHeight)
{
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        QTextCursor at(b);
        if (at.currentTable()) continue;
        const int line = lineOnNextPage(doc, b, bodyHeight);
        if (line < 0) continue;
        QTextBlockFormat before = b.blockFormat();
        before.setBottomMargin(0);
        at.setBlockFormat(before);
        QTextBlockFormat after = before;
        after.setTopMargin(0);
        after.setTextIndent(0);
        after.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        at.setPosition(b.position() + b.layout()->lineAt(line).textStart());
        at.insertBlock(after, at.charFormat());
        // The rest of a list item goes on under its text, with no mark of its own.
        if (QTextList* list = at.block().textList()) list->remove(at.block());
    }
}

void paintHeaderAndFooter(QPainter& p, const PageGeometry& g, int page)
{
    QFont small(kFontFamily);
    small.setPointSizeF(8);
    p.setFont(small);
    p.setPen(QColor(110, 90, 80));
    const qreal w = g.page.width();
    p.drawText(QRectF(0, 0, w, g.band * 0.7), Qt::AlignRight | Qt::AlignBottom, kTitle);
    p.setPen(QPen(QColor(190, 170, 160), 2));
    p.drawLine(QPointF(0, g.band * 0.8), QPointF(w, g.band * 0.8));
    p.setPen(QColor(110, 90, 80));
    p.drawText(QRectF(0, g.page.height() - g.band * 0.7, w, g.band * 0.7), Qt::AlignHCenter | Qt::AlignBottom,
               QString::number(page));
}

void paintPages(QPdfWriter& writer, QTextDocument& doc, const PageGeometry& g)
{
    QPainter p(&writer);
    const QSizeF body = g.body();
    for (int page = 0; page < doc.pageCount(); ++page) {
        if (page > 0) writer.newPage();
        // The first page is the cover.
        if (page > 0) paintHeaderAndFooter(p, g, page + 1);
        p.save();
        p.translate(0, g.band - page * body.height());
        const QRectF bodyRect(0, page * body.height(), body.width(), body.height());
        p.setClipRect(bodyRect);
        // A heading moved to the next page starts exactly at this page's foot,
        // which Qt's test of the clip would still let through.
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = bodyRect.adjusted(0, 1, 0, -1);
        doc.documentLayout()->draw(&p, context);
        p.restore();
    }
}

}  // namespace

bool WriteManualPdf(const QString& html, const QMap<QString, QImage>& pictures, const QDateTime& creation,
                    const QString& path, QString* error)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(kDpi);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(20, 12, 20, 12), QPageLayout::Millimeter);
    writer.setTitle(kTitle);
    writer.setCreator(QStringLiteral("トワツヅリ"));
    const PageGeometry g{writer.pageLayout().paintRectPixels(kDpi), 10.0 / 25.4 * kDpi};

    QTextDocument doc;
    doc.documentLayout()->setPaintDevice(&writer);
    QFont base(kFontFamily);
    base.setPointSizeF(10);
    // Shaping gives the digits of a Latin run ("F1") glyphs of their own that
    // no character names, and their text would be lost to a search.
    base.setStyleStrategy(QFont::PreferNoShaping);
    doc.setDefaultFont(base);
    doc.setDefaultStyleSheet(QString::fromUtf8(kStyleSheet));
    doc.setDocumentMargin(0);
    doc.setPageSize(g.body());
    for (auto it = pictures.cbegin(); it != pictures.cend(); ++it)
        doc.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("shot:") + it.key()), it.value());
    layOut(doc, html, g.body().height());
    splitAtPageBreaks(doc, g.body().height());
    paintPages(writer, doc, g);
    buffer.close();

    QByteArray pdf = buffer.data();
    RestoreTextCodePoints(pdf, doc.toPlainText() + kTitle + QStringLiteral("0123456789"), kFontFamily);
    SetCreationDate(pdf, creation);
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(pdf) != pdf.size() || !out.commit()) {
        if (error) *error = out.errorString();
        return false;
    }
    return true;
}

namespace {

// The glyphs of one weight of the font, and the document's characters by glyph.
class GlyphNames {
public:
    GlyphNames(const QString& family, bool bold, const QSet<char16_t>& own)
    {
        QFont f(family);
        f.setBold(bold);
        font_ = QRawFont::fromFont(f);
        for (const char16_t c : own)
            if (const quint32 g = glyphOf(c); g && (!byGlyph_.contains(g) || c < byGlyph_[g])) byGlyph_.insert(g, c);
    }
    quint32 glyphOf(char16_t c) const
    {
        const QList<quint32> g = font_.glyphIndexesForString(QString(QChar(c)));
        return g.isEmpty() ? 0u : g.first();
    }
    // The document's character that shows the same glyph as `u`, if any.
    std::optional<char16_t> ownFor(char16_t u) const
    {
        const auto mine = byGlyph_.constFind(glyphOf(u));
        if (mine == byGlyph_.cend()) return std::nullopt;
        return *mine;
    }

private:
    QRawFont font_;
    QHash<quint32, char16_t> byGlyph_;
};

// Whether the text map that starts at `at` belongs to a bold font: the font
// object naming it as its /ToUnicode says so in its /BaseFont.
bool mapOfBoldFont(const QByteArray& pdf, qsizetype at)
{
    const qsizetype objectStart = pdf.lastIndexOf(" 0 obj", at);
    const qsizetype numberStart = pdf.lastIndexOf('\n', objectStart) + 1;
    const QByteArray reference = "/ToUnicode " + pdf.mid(numberStart, objectStart - numberStart) + " 0 R";
    const qsizetype user = pdf.indexOf(reference);
    if (user < 0) return false;
    const qsizetype fontStart = pdf.lastIndexOf("/BaseFont", user);
    const qsizetype lineEnd = pdf.indexOf('\n', fontStart);
    return pdf.mid(fontStart, lineEnd - fontStart).contains("Bold");
}

}  // namespace

void SetCreationDate(QByteArray& pdf, const QDateTime& when)
{
    const QByteArray key = "/CreationDate (D:";
    const qsizetype at = pdf.indexOf(key);
    if (at < 0) return;
    const qsizetype start = at + key.size();
    const qsizetype end = pdf.indexOf(')', start);
    const QByteArray stamp = when.toUTC().toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1() + 'Z';
    // Of the same length, so that the offsets of the file stay valid.
    if (end - start == stamp.size()) pdf.replace(start, stamp.size(), stamp);
}

void RestoreTextCodePoints(QByteArray& pdf, const QString& documentText, const QString& fontFamily)
{
    QSet<char16_t> own;
    for (const QChar c : documentText)
        if (!c.isSurrogate()) own.insert(c.unicode());
    const GlyphNames regular(fontFamily, false, own), bold(fontFamily, true, own);
    // The destinations of the text maps: the entries of "[...]" arrays.
    static const QRegularExpression arrays(QStringLiteral("\\[([0-9A-Fa-f<> ]*)\\]"));
    static const QRegularExpression code(QStringLiteral("<([0-9A-Fa-f]{4})>"));
    for (qsizetype from = 0;;) {
        const qsizetype start = pdf.indexOf("beginbfrange", from);
        if (start < 0) break;
        const qsizetype end = pdf.indexOf("endbfrange", start);
        if (end < 0) break;
        const GlyphNames& names = mapOfBoldFont(pdf, start) ? bold : regular;
        const QString section = QString::fromLatin1(pdf.mid(start, end - start));
        for (auto a = arrays.globalMatch(section); a.hasNext();) {
            const auto array = a.next();
            for (auto m = code.globalMatch(section, array.capturedStart(1)); m.hasNext();) {
                const auto c = m.next();
                if (c.capturedStart() >= array.capturedEnd(1)) break;
                const char16_t u = char16_t(c.captured(1).toUInt(nullptr, 16));
                if (own.contains(u)) continue;
                const auto mine = names.ownFor(u);
                if (!mine) continue;
                const QByteArray hex = QByteArray::number(int(*mine), 16).toUpper().rightJustified(4, '0');
                pdf.replace(start + c.capturedStart(1), 4, hex);
            }
        }
        from = end;
    }
}
