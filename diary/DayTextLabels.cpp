/*
 * Builds the advice band and the month-message panel on the diary page and gives the day texts
 * their hover help. Timer2 rotates the advice: it draws an index unlike the last where it can,
 * fades the text down through greys, swaps it while it matches the band and fades it back up. The
 * fades wait, so a flag keeps a tick during them from starting another rotation. Hover handlers
 * stop mouse moves from reaching the widgets beneath.
 */
#include "diary/DayTextLabels.h"

#include <QPlainTextEdit>

#include "core/Messages.h"
#include "daytexts/TextTables.h"
#include "diary/Form1.h"
#include "platform/RunningFlag.h"
#include "platform/Services.h"
#include "platform/Controls.h"
#include "platform/Twips.h"
#include "platform/WidgetEvents.h"

namespace {

const QColor kBandColour(52, 38, 25);
constexpr int kAdviceDraws = 5;
constexpr int kShortAnniversaryLength = 10;

// Set while a rotation fades, so a tick during its waits starts no second one.
bool gRotating = false;

void fadeAdvice(QLabel* label, std::initializer_list<int> greys)
{
    // Each grey lasts 0.1 s, so five steps take about half a second.
    for (int g : greys) {
        SetForeColor(label, QColor(g, g, g));
        WaitSeconds(0.1);
    }
}

void onMove(QWidget* widget, std::function<void()> handler)
{
    // The help written here must not be emptied again by the area beneath.
    widget->setAttribute(Qt::WA_NoMousePropagation);
    OnMouseMove(widget, [handler = std::move(handler)](const MouseArgs&) { handler(); });
}

void createAdvice(Form1& page)
{
    // The band runs from 2100 to 8240 twips and the text from 2160 to 8240, inset 60 on the left.
    page.Image2 = new PictureBox(page.Frame3);
    PlaceTwips(page.Image2, 240, 7950, 1800, 420);
    page.Image2->setPictureFile(QStringLiteral(":/pictures/advice_badge.png"));
    page.Shape2 = new QWidget(page.Frame3);
    PlaceTwips(page.Shape2, 2100, 7980, 6140, 360);
    SetBackColor(page.Shape2, kBandColour);
    PlaceTwips(page.Label17, 2160, 7980, 6080, 360);
    page.Label17->setTextFormat(Qt::PlainText);
    SetForeColor(page.Label17, Qt::white);
    page.Shape2->stackUnder(page.Label17);
}

void createMonthMessagePanel(Form1& page)
{
    // Placed in twips but sized in pixels, as are its children. Hovering the close mark Label14
    // shows the hint Label15; moving elsewhere on the panel hides it, which works because the mark
    // keeps its moves from reaching the panel.
    page.Picture2 = new PictureBox(&page);
    page.Picture2->setStretch(false);
    // Decoded when a month's message first shows it.
    page.Picture2->setPictureFile(QStringLiteral(":/pictures/month_message_panel.png"));
    page.Picture2->setGeometry(TwipsToPx(3700), TwipsToPx(3180), 418, 152);
    page.Label12 = new PhraseWrapLabel(page.Picture2);
    page.Label12->setGeometry(24, 46, 370, 86);
    page.Label12->setWordWrap(true);
    page.Label12->setTextFormat(Qt::PlainText);
    page.Label12->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    page.Label14 = new QLabel(page.Picture2);
    page.Label14->setGeometry(386, 6, 24, 24);
    page.Label15 = new QLabel(QStringLiteral("メッセージを閉じます。"), page.Picture2);
    page.Label15->setGeometry(250, 30, 150, 20);
    page.Label15->setAlignment(Qt::AlignCenter);
    SetBackColor(page.Label15, QColor(255, 255, 225));
    page.Label15->hide();
    page.Picture2->hide();
    OnClick(page.Label14, [&page] { page.Label14_Click(); });
    onMove(page.Label14, [&page] { page.Label14_MouseMove(); });
    onMove(page.Picture2, [&page] { page.Picture2_MouseMove(); });
}

}  // namespace

// Example: with last 3 and draws 3, 3, 7, the third draw, 7, stands. With no last the first draw
// stands.
int DrawAdviceIndex(std::optional<int> last)
{
    int i = 0;
    for (int draw = 1; draw <= kAdviceDraws; ++draw) {
        i = AdviceIndex(services().random->next());
        if (!last || i != *last) break;
    }
    return i;
}

// Example: a caption of 11 characters is shown itself; one of 10 or fewer gives the generic text.
QString FamilyAnniversaryHelp(const QString& caption)
{
    // Counted in characters, also those outside the basic plane.
    if (caption.toUcs4().size() > kShortAnniversaryLength) return caption;
    return QStringLiteral("クリックした日付で登録されている家族の記念日を表示します。");
}

void CreateDayTextControls(Form1& page)
{
    createAdvice(page);
    createMonthMessagePanel(page);
    QObject::connect(page.Timer2, &QTimer::timeout, &page, [&page] { page.Timer2_Timer(); });
    onMove(page.Image2, [&page] { page.Image2_MouseMove(); });
    onMove(page.Label17, [&page] { page.Label17_MouseMove(); });
    onMove(page.Label4, [&page] { page.Label4_MouseMove(); });
    onMove(page.Label7, [&page] { page.Label7_MouseMove(); });
    onMove(page.Label8, [&page] { page.Label8_MouseMove(); });
    onMove(page.Text2->viewport(), [&page] { page.Text2_MouseMove(); });
}

void Form1::Timer2_Timer()
{
    // A tick that finds gRotating already set returns at once.
    const RunningFlag rotating(gRotating);
    if (!rotating.entered()) return;
    const int i = DrawAdviceIndex(LastAdviceIndex);
    // Stored before the fade so the next tick draws against this one.
    LastAdviceIndex = i;
    fadeAdvice(Label17, {250, 200, 150, 100, 50});
    // Text in the band's own colour is invisible, so the swap is not seen between the fades.
    SetForeColor(Label17, kBandColour);
    Label17->setText(gAdviceTexts[i]);
    fadeAdvice(Label17, {50, 100, 150, 200, 250});
}

void Form1::Label14_Click()
{
    Picture2->hide();
    Label15->hide();
}

void Form1::Label14_MouseMove() { Label15->show(); }

void Form1::Picture2_MouseMove() { Label15->hide(); }

void Form1::Image2_MouseMove()
{
    ShowMouseHelp(QStringLiteral("この日記を継続するためのワンポイントアドバイスです。"));
}

void Form1::Label17_MouseMove()
{
    ShowMouseHelp(QStringLiteral("この日記を継続するためのワンポイントアドバイスです。継続は力です。"));
}

void Form1::Label4_MouseMove() { ShowMouseHelp(QStringLiteral("クリックした日付の占いを表示します。")); }

void Form1::Label7_MouseMove() { ShowMouseHelp(FamilyAnniversaryHelp(Label7->text())); }

void Form1::Label8_MouseMove()
{
    ShowMouseHelp(QStringLiteral("クリックした日付で登録されている日本の記念日を表示します。"));
}

void Form1::Text2_MouseMove() { ShowMouseHelp(QStringLiteral("今月の占いを表示しています。")); }
