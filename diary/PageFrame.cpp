/*
 * Builds the diary page's frame parts (the clock line, the captions and the background shape
 * Shape1) and keeps the editor side of the page fitted to the window's width.
 * CreatePageFrameControls creates them and connects Timer1 and Command6. Form_Resize, called from
 * resizeEvent, reads the current widths through currentEditorSide, has FitEditorSide compute new
 * ones, and applies them. Timer1_Timer refreshes the clock labels and the readout in Label11, and
 * the hover handlers pick help text by caption index.
 */
#include "diary/PageFrame.h"

#include <QResizeEvent>

#include "core/AppWindows.h"
#include "core/DayIndex.h"
#include "core/FileRoutines.h"
#include "core/Messages.h"
#include "core/SharedState.h"
#include "diary/DayTextLabels.h"
#include "diary/Form1.h"
#include "platform/Services.h"
#include "platform/Twips.h"
#include "platform/WidgetEvents.h"

namespace {

const QString kClockHelp = QStringLiteral("現在の日時を表示しています。");
const QString kOpenDayHelp = QStringLiteral("暦で選択された日付を表示しています。");

int widthTwips(const QWidget* w) { return PxToTwips(w->width()); }
int leftTwips(const QWidget* w) { return PxToTwips(w->x()); }

void setWidthTwips(QWidget* w, int width) { w->resize(TwipsToPx(width), w->height()); }
void setLeftTwips(QWidget* w, int left) { w->move(TwipsToPx(left), w->y()); }

// Plain text format makes each caption show its text literally, never as rich text.
QLabel* makeLabel(QWidget* parent, const QString& text, int left, int top, int width, int height,
                  Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto* label = new QLabel(text, parent);
    PlaceTwips(label, left, top, width, height);
    label->setAlignment(align);
    label->setTextFormat(Qt::PlainText);
    // The help written here must not be emptied again by the area beneath.
    label->setAttribute(Qt::WA_NoMousePropagation);
    return label;
}

void setPointSize(QLabel* label, double points)
{
    QFont font = label->font();
    font.setPointSizeF(points);
    label->setFont(font);
}

// The clock line under the advice: "現在の日時は" 2024 年 5 月 9 日 10:00:00.
void createClock(Form1& page)
{
    constexpr int top = 8460, height = 300;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    page.Label3[11] = makeLabel(page.Frame3, QStringLiteral("現在の日時は"), 240, top, 1140, height);
    // Label10[1..4] hold the year, month, day and time, filled by Timer1_Timer from ClockTexts in
    // that order; the numbers are right-aligned so they end against their 年, 月 and 日 captions.
    page.Label10[1] = makeLabel(page.Frame3, {}, 1380, top, 480, height, right);
    page.Label3[8] = makeLabel(page.Frame3, QStringLiteral("年"), 1860, top, 240, height);
    page.Label10[2] = makeLabel(page.Frame3, {}, 2100, top, 300, height, right);
    page.Label3[9] = makeLabel(page.Frame3, QStringLiteral("月"), 2400, top, 240, height);
    page.Label10[3] = makeLabel(page.Frame3, {}, 2640, top, 300, height, right);
    page.Label3[10] = makeLabel(page.Frame3, QStringLiteral("日"), 2940, top, 240, height);
    page.Label10[4] = makeLabel(page.Frame3, {}, 3240, top, 960, height);
    for (int i = 1; i <= 4; ++i) {
        setPointSize(page.Label10[i], 9);
        OnMouseMove(page.Label10[i], [&page, i](const MouseArgs&) { page.Label10_MouseMove(i); });
    }
}

// The calendar's year and month captions are made with the calendar; they
// join the page's captions so that hovering over them empties the help line.
void adoptCalendarCaptions(Form1& page)
{
    const QString texts[] = {QStringLiteral("年"), QStringLiteral("月")};
    // Only Frame2's direct children are searched, and the first 年 and 月 labels found fill
    // Label3[0] and Label3[1]; a slot already filled is kept, and one that finds no match stays
    // null and is skipped when hover help is connected.
    for (QLabel* label : page.Frame2->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
        for (int i = 0; i <= 1; ++i)
            if (!page.Label3[i] && label->text() == texts[i]) page.Label3[i] = label;
}

// The captions of the open day's date and of the toolbar's boxes and colours.
void createCaptions(Form1& page)
{
    page.Label3[4] = makeLabel(page.Frame3, QStringLiteral("暦日付"), 240, 180, 900, 375);
    // No room inside the toolbar above its font box: the caption stands just
    // above the toolbar and moves with it.
    page.Label3[5] = makeLabel(page.Frame3, QStringLiteral("Font Name"), 6180, 330, 1400, 240);
    page.Label3[6] = makeLabel(page.Frame4, QStringLiteral("Font Size"), 1020, 540, 1035, 360);
    page.Label3[7] = makeLabel(page.Frame4, QStringLiteral("Color Style"), 60, 1455, 1995, 165);
    for (int i : {5, 6}) setPointSize(page.Label3[i], 8);
    setPointSize(page.Label3[7], 6);
    adoptCalendarCaptions(page);
    // Indexes 2 and 3 are not used by these captions.
    for (int i : {0, 1, 4, 5, 6, 7, 8, 9, 10, 11}) {
        if (!page.Label3[i]) continue;
        OnMouseMove(page.Label3[i], [&page, i](const MouseArgs&) { page.Label3_MouseMove(i); });
    }
    for (int i = 1; i <= 2; ++i) {
        // Label9[1] and Label9[2] must already exist; they are not created here, only given hover
        // help.
        page.Label9[i]->setAttribute(Qt::WA_NoMousePropagation);
        OnMouseMove(page.Label9[i], [&page](const MouseArgs&) { page.Label9_MouseMove(); });
    }
}

EditorSideLayout currentEditorSide(const Form1& page)
{
    // The values follow the field order of EditorSideLayout, which is aggregate-initialised here.
    return {widthTwips(page.Frame3), widthTwips(page.Shape1), leftTwips(page.Frame4),
            widthTwips(page.RichTextBox1), widthTwips(page.Frame13)};
}

}  // namespace

EditorSideLayout FitEditorSide(int pageWidth, const EditorSideLayout& current)
{
    constexpr int frame3Left = 6180, shape1Left = 60, editorLeft = 240;
    // A computed width below zero keeps the current one.
    const auto widthOrKept = [](int width, int kept) { return width < 0 ? kept : width; };
    EditorSideLayout next;
    // Worked example for a page 12000 wide: frame3 12000 - 6180 + 100 = 5920, shape1 12000 - 60 -
    // 6700 + 100 = 5340, frame4Left 5340 - 2160 = 3180, editor 3180 - 240 - 100 = 2840, frame13
    // 5340 - 200 = 5140. At 6000 wide both of the first two results are negative, so the current
    // widths are kept.
    next.frame3Width = widthOrKept(pageWidth - frame3Left + 100, current.frame3Width);
    next.shape1Width = widthOrKept(pageWidth - shape1Left - 6700 + 100, current.shape1Width);
    // A left may be negative; only widths are refused.
    next.frame4Left = next.shape1Width - 2160;
    next.editorWidth = widthOrKept(next.frame4Left - editorLeft - 100, current.editorWidth);
    next.frame13Width = widthOrKept(next.shape1Width - 200, current.frame13Width);
    return next;
}

std::array<QString, 4> ClockTexts(const QDateTime& now)
{
    const QDate d = now.date();
    // Numbers are not zero-padded and the time is on a 24-hour clock: 2024-05-09 10:00:00 gives
    // "2024", "5", "9" and "10:00:00".
    return {QString::number(d.year()), QString::number(d.month()), QString::number(d.day()),
            now.time().toString(QStringLiteral("HH:mm:ss"))};
}

QString DeveloperReadOut(int entryChangeCount, int selectedCell)
{
    // For example, 3 and 17 give "Ed=3 Pt=17".
    return QStringLiteral("Ed=") + QString::number(entryChangeCount) + QStringLiteral(" Pt=") +
           QString::number(selectedCell);
}

void CreatePageFrameControls(Form1& page)
{
    page.Shape1 = new Shape(page.Frame3);
    PlaceTwips(page.Shape1, 60, 540, 8235, 7995);
    // The shape is lowered so that it is drawn behind Frame3's other controls.
    page.Shape1->lower();
    createClock(page);
    createCaptions(page);
    QObject::connect(page.Timer1, &QTimer::timeout, &page, [&page] { page.Timer1_Timer(); });
    QObject::connect(page.Command6, &QPushButton::clicked, &page, [&page] { page.Command6_Click(); });
    CreateDayTextControls(page);
}

void Form1::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Form_Resize();
}

void Form1::Form_Resize()
{
    KeepFrameQuitButtonInPlace();
    const EditorSideLayout fitted = FitEditorSide(PxToTwips(width()), currentEditorSide(*this));
    setWidthTwips(Frame3, fitted.frame3Width);
    // Only the width changes; the left of 60, the top of 540 and the height of 7995 twips stay
    // fixed.
    Shape1->setGeometry(TwipsToPx(60), TwipsToPx(540), TwipsToPx(fitted.shape1Width), TwipsToPx(7995));
    setLeftTwips(Frame4, fitted.frame4Left);
    setLeftTwips(Label3[5], fitted.frame4Left + 60);
    setWidthTwips(RichTextBox1, fitted.editorWidth);
    setWidthTwips(Frame13, fitted.frame13Width);
}

void Form1::Timer1_Timer()
{
    const auto texts = ClockTexts(Now());
    // texts[0..3] go to Label10[1..4].
    for (int i = 1; i <= 4; ++i) Label10[i]->setText(texts[i - 1]);
    Label11->setText(DeveloperReadOut(gEntryChangeCount, gSelectedCell));
}

void Form1::Command6_Click()
{
    try {
        // A file error is shown in a box rather than passed out of the click handler.
        RebuildDiaryRecordFile();
    } catch (const FileRoutineError& e) {
        ShowSubroutineError(QStringLiteral("Sub Form1_Command6_Click"), e.error);
    }
}

void Form1::Label3_MouseMove(int index)
{
    switch (index) {
    case 4: ShowMouseHelp(kOpenDayHelp); break;
    case 5: ShowMouseHelp(QStringLiteral("選択範囲文字列のフォントを変更します。")); break;
    case 6: ShowMouseHelp(QStringLiteral("選択範囲文字列のフォントサイズを変更します。")); break;
    case 7: ShowMouseHelp(QStringLiteral("選択範囲文字列の文字色を変更します。")); break;
    case 8: case 9: case 10: case 11: ShowMouseHelp(kClockHelp); break;
    // The default case covers the 年 and 月 captions (indexes 0 and 1) and empties the help line.
    default: ShowMouseHelp(QString()); break;
    }
}

void Form1::Label9_MouseMove() { ShowMouseHelp(kOpenDayHelp); }

void Form1::Label10_MouseMove(int) { ShowMouseHelp(kClockHelp); }
