#include "platform/Controls.h"

#include <QEvent>
#include <QPainter>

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

void SetBackColor(QWidget* w, const QColor& c)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, c);
    p.setColor(QPalette::Base, c);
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
    update();
}

void PictureBox::setStretch(bool stretch)
{
    stretch_ = stretch;
    update();
}

void PictureBox::paintEvent(QPaintEvent* event)
{
    if (picture_.isNull()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter p(this);
    if (stretch_)
        p.drawPixmap(rect(), picture_);
    else
        p.drawPixmap(0, 0, picture_);
    if (!text().isEmpty()) QLabel::paintEvent(event);
}
