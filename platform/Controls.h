#pragma once
// Small controls of the window code: a frame shape drawn over other controls,
// a picture box, and placement in twips.
#include <QColor>
#include <QFontMetrics>
#include <QLabel>
#include <QPixmap>
#include <QWidget>

// Places a widget at a position and size given in twips.
void PlaceTwips(QWidget* widget, int left, int top, int width, int height);
// Colours of the diary: 24-bit numbers with red in the low byte.
QColor ColorFromNumber(int number);
int NumberFromColor(const QColor& color);
// The 16-colour palette numbers the window code uses (0..15).
QColor PaletteColor(int index);
// Sets a widget's background or text colour; a button takes it as its
// button colour.
void SetBackColor(QWidget* widget, const QColor& color);
void SetForeColor(QWidget* widget, const QColor& color);

// The font, made smaller in quarter points until the text fits into the box
// whole, never below 6 points: on one line into its width, or wrapped when
// `wrap` into its width and height.
QFont FontFittingText(QFont font, const QString& text, const QSize& box, bool wrap = false);
// Gives the label its design font size, or the largest smaller one at which
// its text shows whole.
void FitTextToLabel(QLabel* label, double designPoints);
// The text with a line break wherever it would pass `width`: after a full
// stop, comma or blank where one fits, else where a run of hiragana ends,
// else where one kind of word gives way to another (ＮＨＫ|ニュース), so
// that no word is cut in two. Its own line breaks stay. A line that fits, or
// that has no such place that fits, stays as it is (the label's own wrapping
// then takes over for it).
QString BreakAtPhrases(const QString& text, const QFontMetrics& metrics, int width);
// A word-wrapped label that breaks its lines only between phrases.
class PhraseWrapLabel : public QLabel {
public:
    using QLabel::QLabel;
    // The text as the label draws it, with the line breaks it puts in;
    // the text itself where the label's own wrapping draws it.
    QString shownText() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};
// A notice box of the diary's pages: bold "ＭＳ Ｐゴシック" 15.75 pt on
// RGB(0, 192, 192), hidden until a notice shows and then in front.
QLabel* NewNoticeBox(QWidget* parent);

// A rectangle outline over other controls; the mouse passes through it.
class Shape : public QWidget {
public:
    explicit Shape(QWidget* parent = nullptr);
    void setBorderColor(const QColor& c);
    QColor borderColor() const { return border_; }
    void setBorderWidth(int px);
    int borderWidth() const { return width_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QColor border_ = Qt::black;
    int width_ = 1;
};

// A picture box or image: shows a picture, stretched to its size or at its own.
class PictureBox : public QLabel {
public:
    explicit PictureBox(QWidget* parent = nullptr);
    void setPicture(const QPixmap& picture);
    // A picture file, decoded when the box is first painted or its picture
    // asked for: a panel that stays hidden never decodes it.
    void setPictureFile(const QString& path);
    const QPixmap& picture() const;
    void setStretch(bool stretch);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    mutable QPixmap picture_;
    mutable QString pictureFile_;
    bool stretch_ = true;
};
