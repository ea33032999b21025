/*
 * Builds the numerology window from twip positions and wires its two buttons and its mouse-over
 * help. The back button stops any typing under way, hides the window and returns the shell to the
 * diary tab. The picture button opens the method's web page behind a page notice. That notice
 * stays up for three seconds. The openingPage flag guards this path against re-entry. Moving over
 * the window itself outside the buttons clears the help text.
 */
#include "daytexts/Form71.h"

#include "core/AppWindows.h"
#include "core/Messages.h"
#include "core/SharedState.h"
#include "core/ShellOpen.h"
#include "core/ShellRequests.h"
#include "daytexts/Numerology.h"
#include "platform/Controls.h"
#include "platform/ProgramPictures.h"
#include "platform/RunningFlag.h"
#include "platform/WidgetEvents.h"

namespace {

// Shared with the RunningFlag in Command3_Click.
bool openingPage = false;

QLabel* lineLabel(QWidget* parent, int left, int top, int width, int height)
{
    auto* label = new QLabel(parent);
    PlaceTwips(label, left, top, width, height);
    return label;
}

}  // namespace

Form71::Form71()
{
    setWindowTitle(QStringLiteral("環月数秘"));
    resize(600, 440);
    Label1 = lineLabel(this, 360, 240, 2400, 360);
    Label1->setText(QStringLiteral("ユーザーの誕生日"));
    Label4 = lineLabel(this, 2760, 240, 2400, 360);

    Frame1 = new QGroupBox(this);
    PlaceTwips(Frame1, 240, 720, 8520, 2280);
    for (int i = 1; i <= 5; ++i) Label2[i] = lineLabel(Frame1, 240, 240 + 390 * (i - 1), 8040, 360);

    Frame2 = new QGroupBox(this);
    PlaceTwips(Frame2, 240, 3120, 8520, 2640);
    Label3[1] = lineLabel(Frame2, 240, 240, 8040, 360);
    Label3[2] = new PhraseWrapLabel(Frame2);
    PlaceTwips(Label3[2], 240, 660, 8040, 1860);
    Label3[2]->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label3[2]->setWordWrap(true);

    Command2 = new QPushButton(QStringLiteral("戻る"), this);
    PlaceTwips(Command2, 7560, 5880, 1200, 480);
    // A picture button: the picture carries its caption.
    Command3 = new QPushButton(this);
    PlaceTwips(Command3, 240, 5880, 4200, 480);
    Command3->setIcon(ProgramPicture(QStringLiteral(":/pictures/numerology_more.png")));
    // Comes after PlaceTwips so the button already has its size and the picture fills it.
    Command3->setIconSize(Command3->size());
    Command3->setAccessibleName(QStringLiteral("環月数秘 について、詳しくはコチラ"));
    Command3->setFlat(true);
    Command3->setCursor(Qt::PointingHandCursor);

    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    OnMouseMove(Command2, [this](const MouseArgs&) { Command2_MouseMove(); });
    OnMouseMove(Command3, [this](const MouseArgs&) { Command3_MouseMove(); });
    OnMouseMove(this, [this](const MouseArgs&) { Form_MouseMove(); });
}

void Form71::Command2_Click()
{
    // Stopped before hiding so a typing still under way writes no more characters into the labels.
    StopNumerologyTyping();
    HideWindow(*this);
    TheShell().selectPageTab(PageTabDiary);
}

void Form71::Command3_Click()
{
    const RunningFlag opening(openingPage);
    // When the flag reports no entry, the click does nothing.
    if (!opening.entered()) return;
    TheShell().showPageNotice(QStringLiteral("環月数秘のサイトにアクセスします。"));
    OpenWebAddress(NumerologyPageAddress(), false);
    // The notice stays for three seconds after the page is requested, then is removed.
    WaitSeconds(3);
    TheShell().hidePageNotice();
}

void Form71::Command2_MouseMove()
{
    ShowMouseHelp(QStringLiteral("この画面を閉じます。"));
}

void Form71::Command3_MouseMove()
{
    ShowMouseHelp(QStringLiteral("環月数秘のサイトにアクセスします。インターネットエクスプローラが必要です。"));
}

void Form71::Form_MouseMove()
{
    ShowMouseHelp(QString());
}

Form71& form71() { return LoadedWindow<Form71>(WindowKind::Free); }
