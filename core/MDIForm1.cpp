/*
 * Builds the main frame: a fixed-height strip at the top holding the help label, a small copy
 * button and three picture boxes, with the MDI area filling the rest. setGeometryTwips places the
 * outer window in twips and records each asked twips value next to the pixels it produced, so the
 * twips getters give back the exact number while the window has not moved. A close by the user is
 * refused and handed to the unload routine unless every window is already being unloaded.
 * MDIForm1_MDIForm_Load shows the frame and runs the start-up sequence.
 */
#include "core/MDIForm1.h"

#include <QCloseEvent>
#include <QMdiArea>
#include <QVBoxLayout>

#include "core/AppWindows.h"
#include "core/StartUp.h"
#include "platform/Twips.h"

MDIForm1::MDIForm1()
{
    setWindowTitle(QStringLiteral("トワツヅリ"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    Picture1 = new QWidget(this);
    Picture1->setFixedHeight(TwipsToPx(795));
    SetBackColor(Picture1, QColor(0xE8, 0xE4, 0xDA));
    layout->addWidget(Picture1);

    Label1 = new QLabel(QStringLiteral("MouseHelp"), Picture1);
    PlaceTwips(Label1, 720, 90, 7395, 255);
    {
        QFont f(QStringLiteral("Meiryo UI"));
        f.setPointSizeF(9.75);
        Label1->setFont(f);
    }

    Command1 = new QPushButton(QStringLiteral("copy"), Picture1);
    PlaceTwips(Command1, 7860, 120, 315, 255);
    {
        QFont f(QStringLiteral("ＭＳ Ｐゴシック"));
        f.setPointSizeF(6);
        Command1->setFont(f);
    }

    // The three boxes are stored at indices 1 to 3, hence the i - 1 into these arrays.
    const int lefts[] = {9780, 11580, 13400};
    const int widths[] = {1730, 1730, 1250};
    for (int i = 1; i <= 3; ++i) {
        Picture3[i] = new PictureBox(Picture1);
        PlaceTwips(Picture3[i], lefts[i - 1], 120, widths[i - 1], 570);
    }

    mdiArea = new QMdiArea(this);
    mdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Stretch 1 gives the MDI area all the height beyond the fixed 795-twip strip.
    layout->addWidget(mdiArea, 1);
}

void MDIForm1::setGeometryTwips(int left, int top, int width, int height)
{
    // A maximised or minimised window would ignore move and resize, so the normal state comes
    // first.
    setWindowState(Qt::WindowNoState);
    move(TwipsToPx(left), TwipsToPx(top));
    // The window system adds its decorations outside the client area.
    const QSize decoration = frameGeometry().size() - geometry().size();
    resize(TwipsToPx(width) - decoration.width(), TwipsToPx(height) - decoration.height());
    // The frame's pixels are read after the move and resize so that readBack can tell later
    // whether they are still unchanged.
    left_ = {left, frameGeometry().left()};
    top_ = {top, frameGeometry().top()};
    width_ = {width, frameGeometry().width()};
}

int MDIForm1::readBack(const Placed& placed, int px) const
{
    // Converting to whole pixels loses fractions, so converting back need not return the value
    // that was set; while the pixels match, the recorded twips are returned instead. Once the user
    // moves or resizes the frame, plain conversion is used.
    return placed.px == px ? placed.twips : PxToTwips(px);
}

int MDIForm1::leftTwips() const { return readBack(left_, frameGeometry().left()); }
int MDIForm1::topTwips() const { return readBack(top_, frameGeometry().top()); }
int MDIForm1::widthTwips() const { return readBack(width_, frameGeometry().width()); }

void MDIForm1::closeEvent(QCloseEvent* event)
{
    // Only when unloadingAll is set does the close go through; otherwise the window stays and the
    // unload routine decides.
    if (unloadingAll) {
        event->accept();
        return;
    }
    event->ignore();
    MDIForm1_MDIForm_Unload();
}

bool MDIForm1_MDIForm_Load()
{
    MDIForm1& frame = mdiForm1();
    // The frame stays minimised while the work forms are hidden, and is restored afterwards.
    frame.showMinimized();
    HideWorkForms();
    frame.showNormal();
    // Only a SecondInstance gives false; any other exception still returns true.
    try {
        StartApplication();
    } catch (const SecondInstance&) {
        return false;
    } catch (...) {
        // The sequence ends where it failed; the splash stays in front.
    }
    return true;
}
