#include "platform/Controls.h"

#include <algorithm>
#include <cmath>

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <optional>

#include "platform/ProgramPictures.h"
#include "platform/Twips.h"

void PlaceTwips(QWidget* w, int left, int top, int width, int height)
{
    w->setGeometry(TwipsToPx(left), TwipsToPx(top), TwipsToPx(width), TwipsToPx(height));
}

QColor ColorFromNumber(int n)
{
    return QColor(n & 0xFF, (n >> 8) & 0xFF, (n >> 16) & 0xFF);
}

int NumberFromColor(const QColor& c)
{
    return c.red() + 256 * c.green() + 65536 * c.blue();
}

QColor PaletteColor(int index)
{
    static const QColor palette[16] = {
        {0, 0, 0},       {0, 0, 128},   {0, 128, 0},   {0, 128, 128},
        {128, 0, 0},     {128, 0, 128}, {128, 128, 0}, {192, 192, 192},
        {128, 128, 128}, {0, 0, 255},   {0, 255, 0},   {0, 255, 255},
        {255, 0, 0},     {255, 0, 255}, {255, 255, 0}, {255, 255, 255},
    };
    return palette[index & 15];
}

namespace {

// Controls whose face is drawn in the base colour: what the user types into
// or reads in lists.
bool drawsOnBase(const QWidget* w)
{
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractScrollArea*>(w) ||
           qobject_cast<const QAbstractSpinBox*>(w);
}

// The style would lighten and pale a button's colour; the face shows it as
// given, a little darker while pressed.
void paintButtonFace(QWidget* button, const QColor& c)
{
    button->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; border: 1px solid %2; border-radius: 3px;"
                                         " padding: 1px 4px; }"
                                         " QPushButton:pressed { background-color: %3; }"
                                         " QPushButton:disabled { color: #8c8c8c; }")
                              .arg(c.name(), c.darker(160).name(), c.darker(115).name()));
}

}  // namespace

// Only the role that draws the widget's own face is set: a palette role set
// on a window passes on to every control in it, and a base colour given to a
// form would turn its grids, boxes and cell editors the same colour.
void SetBackColor(QWidget* w, const QColor& c)
{
    QPalette p = w->palette();
    if (qobject_cast<QAbstractButton*>(w) || qobject_cast<QComboBox*>(w)) {
        p.setColor(QPalette::Button, c);
        w->setPalette(p);
        if (qobject_cast<QPushButton*>(w)) paintButtonFace(w, c);
        return;
    }
    p.setColor(QPalette::Window, c);
    if (drawsOnBase(w)) p.setColor(QPalette::Base, c);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

void SetForeColor(QWidget* w, const QColor& c)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, c);
    p.setColor(QPalette::Text, c);
    p.setColor(QPalette::ButtonText, c);
    w->setPalette(p);
}

QFont FontFittingText(QFont font, const QString& text, const QSize& box, bool wrap)
{
    constexpr double kSmallestPoints = 6;
    constexpr double kStep = 0.25;
    const int flags = wrap ? int(Qt::TextWordWrap) : 0;
    const double largest = font.pointSizeF();
    const auto measured = [&] { return QFontMetrics(font).boundingRect(QRect(QPoint(0, 0), box), flags, text); };
    const auto need = [&](double points) {
        font.setPointSizeF(points);
        return measured();
    };
    // One line may stand a little above and below its box, as labels draw it.
    const auto fitsIn = [&](const QRect& r) { return r.width() <= box.width() && (!wrap || r.height() <= box.height()); };
    const QRect first = measured();
    if (fitsIn(first)) return font;
    // Every size is a font of its own to look up: start from the step that
    // the width at the largest size points to and walk to the largest step
    // that fits, which is the one a walk down from the top would stop at.
    const int lastStep = static_cast<int>(std::floor((largest - kSmallestPoints) / kStep));
    const double guess = largest * box.width() / std::max(1, first.width());
    int step = std::clamp(static_cast<int>(std::ceil((largest - guess) / kStep)), 1, std::max(1, lastStep));
    if (step > lastStep) return font;
    if (fitsIn(need(largest - step * kStep))) {
        while (step > 1 && fitsIn(need(largest - (step - 1) * kStep))) --step;
    } else {
        while (step < lastStep && !fitsIn(need(largest - (step + 1) * kStep))) ++step;
        if (step < lastStep) ++step;
    }
    font.setPointSizeF(largest - step * kStep);
    return font;
}

namespace {

bool endsPhrase(QChar c)
{
    static const QString marks = QStringLiteral("。、，．！？」）　 ");
    return marks.contains(c);
}

bool isHiragana(QChar c)
{
    return c.unicode() >= 0x3041 && c.unicode() <= 0x309F;
}

bool isKatakana(QChar c)
{
    return c.unicode() >= 0x30A1 && c.unicode() <= 0x30FA;
}

bool isKanji(QChar c)
{
    return c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF;
}

// Letters and digits, half-width or full-width, as in ＮＨＫ or 2024.
bool isLatinOrDigit(QChar c)
{
    const char16_t u = c.unicode();
    return (c.isLetterOrNumber() && u < 0x3000) || (u >= 0xFF10 && u <= 0xFF5A && c.isLetterOrNumber());
}

bool startsWord(QChar c)
{
    const char16_t u = c.unicode();
    return isKanji(c) || isKatakana(c) || isLatinOrDigit(c) || u == 0x300C || u == 0xFF08;
}

// Where one kind of word gives way to another: ＮＨＫ|ニュース, ニュース|速報.
bool kindChanges(QChar before, QChar after)
{
    const auto kind = [](QChar c) { return isLatinOrDigit(c) ? 1 : isKatakana(c) ? 2 : isKanji(c) ? 3 : 0; };
    return kind(before) != 0 && kind(after) != 0 && kind(before) != kind(after);
}

// The longest start of `line` that fits, ending at a phrase's end; 0 when
// none. A mark ends a phrase best, then the end of a run of hiragana, then
// the change from one kind of word to another.
qsizetype phraseBreak(const QString& line, const QFontMetrics& metrics, int width)
{
    qsizetype atMark = 0, atWord = 0, atKind = 0;
    for (qsizetype i = 1; i < line.size() && metrics.horizontalAdvance(line.left(i)) <= width; ++i) {
        if (endsPhrase(line[i - 1])) atMark = i;
        else if (isHiragana(line[i - 1]) && startsWord(line[i])) atWord = i;
        else if (kindChanges(line[i - 1], line[i])) atKind = i;
    }
    return atMark ? atMark : atWord ? atWord : atKind;
}

// One line of the text broken into lines that fit; empty where it cannot be.
std::optional<QStringList> breakLine(const QString& line, const QFontMetrics& metrics, int width)
{
    QStringList lines;
    QString rest = line;
    while (metrics.horizontalAdvance(rest) > width) {
        const qsizetype at = phraseBreak(rest, metrics, width);
        if (at == 0) return std::nullopt;
        lines << rest.left(at);
        rest = rest.mid(at);
    }
    lines << rest;
    return lines;
}

}  // namespace

QString BreakAtPhrases(const QString& text, const QFontMetrics& metrics, int width)
{
    QStringList lines;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        const auto broken = breakLine(line, metrics, width);
        lines << (broken ? *broken : QStringList{line});
    }
    return lines.join(QLatin1Char('\n'));
}

QString PhraseWrapLabel::shownText() const
{
    const QRect box = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    const QString shown = BreakAtPhrases(text(), fontMetrics(), box.width());
    const int flags = int(alignment()) | Qt::TextWordWrap;
    if (fontMetrics().boundingRect(box, flags, shown).height() > box.height()) return text();
    return shown;
}

void PhraseWrapLabel::paintEvent(QPaintEvent* event)
{
    const QString shown = shownText();
    if (shown == text()) return QLabel::paintEvent(event);
    QPainter p(this);
    const QRect box = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    style()->drawItemText(&p, box, int(alignment()) | Qt::TextWordWrap, palette(), isEnabled(), shown,
                          foregroundRole());
}

void FitTextToLabel(QLabel* label, double designPoints)
{
    QFont font = label->font();
    font.setPointSizeF(designPoints);
    QSize box = label->contentsRect().size();
    box -= QSize(2 * label->margin(), 2 * label->margin());
    label->setFont(FontFittingText(font, label->text(), box, label->wordWrap()));
}

namespace {

// A notice comes to the front each time it shows: a panel raised meanwhile
// must not hide it.
class RaiseOnShow : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) static_cast<QWidget*>(watched)->raise();
        return false;
    }
};

}  // namespace

QLabel* NewNoticeBox(QWidget* parent)
{
    auto* notice = new QLabel(parent);
    notice->installEventFilter(new RaiseOnShow(notice));
    SetBackColor(notice, QColor(0, 192, 192));
    QFont font(QStringLiteral("ＭＳ Ｐゴシック"));
    font.setPointSizeF(15.75);
    font.setBold(true);
    notice->setFont(font);
    notice->hide();
    return notice;
}

Shape::Shape(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
}

void Shape::setBorderColor(const QColor& c)
{
    border_ = c;
    update();
}

void Shape::setBorderWidth(int px)
{
    width_ = px;
    update();
}

void Shape::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QPen pen(border_);
    pen.setWidth(width_);
    pen.setJoinStyle(Qt::MiterJoin);
    p.setPen(pen);
    const int inset = width_ / 2;
    p.drawRect(rect().adjusted(inset, inset, -inset - (width_ % 2 ? 1 : 0), -inset - (width_ % 2 ? 1 : 0)));
}

PictureBox::PictureBox(QWidget* parent) : QLabel(parent) {}

void PictureBox::setPicture(const QPixmap& picture)
{
    picture_ = picture;
    pictureFile_.clear();
    update();
}

void PictureBox::setPictureFile(const QString& path)
{
    picture_ = QPixmap();
    pictureFile_ = path;
    update();
}

const QPixmap& PictureBox::picture() const
{
    if (!pictureFile_.isEmpty()) {
        // The program's own pictures are decoded once for every box.
        if (pictureFile_.startsWith(QLatin1String(":/"))) picture_ = ProgramPicture(pictureFile_);
        else picture_.load(pictureFile_);
        pictureFile_.clear();
    }
    return picture_;
}

void PictureBox::setStretch(bool stretch)
{
    stretch_ = stretch;
    update();
}

void PictureBox::paintEvent(QPaintEvent* event)
{
    const QPixmap& shown = picture();
    if (shown.isNull()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter p(this);
    if (stretch_)
        p.drawPixmap(rect(), shown);
    else
        p.drawPixmap(0, 0, shown);
    if (!text().isEmpty()) QLabel::paintEvent(event);
}
