/*
 * Builds the user settings window and wires its events to the handler methods: a row of five
 * buttons across the top, the grid below them, and a notice label that starts hidden. Positions
 * and sizes are given in twips and placed through PlaceTwips. The grid reports cell entry,
 * finished edits and mouse presses through callback members rather than Qt signals, which is why
 * the destructor has to drop them. Each button's click and, for the first four only, its mouse
 * movement go to the matching member method. Any change of size goes to Form_Resize.
 */
#include "core/Form70.h"

#include "core/AppWindows.h"
#include "platform/Controls.h"
#include "platform/Twips.h"

namespace {

// Every button shares the same top (200), width (1900) and height (500), so only `left` varies;
// with lefts stepping by 2000 the gap is 100 twips, e.g. Command1 spans 300 to 2200 and Command2
// starts at 2300.
QPushButton* button(QWidget* parent, const char* caption, int left)
{
    auto* b = new QPushButton(QString::fromUtf8(caption), parent);
    PlaceTwips(b, left, 200, 1900, 500);
    return b;
}

}  // namespace

Form70::Form70()
{
    setWindowTitle(QStringLiteral("ユーザー設定"));
    SetBackColor(this, QColor(86, 63, 45));
    resize(TwipsToPx(15000), TwipsToPx(10100));
    Command1 = button(this, "全項目初期化", 300);
    Command2 = button(this, "ユーザー設定読込", 2300);
    Command4 = button(this, "保存", 4300);
    Command3 = button(this, "戻る", 6300);
    Command5 = button(this, "全列表示", 8300);
    VSFlexGrid1 = new FlexGrid(this);
    PlaceTwips(VSFlexGrid1, 300, 900, 13500, 8000);
    // The notice label sits on the button row's right side and stays hidden until a handler shows
    // it.
    コメント表示 = new QLabel(this);
    PlaceTwips(コメント表示, 10400, 200, 6000, 500);
    コメント表示->setAlignment(Qt::AlignCenter);
    SetBackColor(コメント表示, QColor(255, 255, 192));
    コメント表示->hide();

    // These are plain callback members, not connections, so they are not cut off when the window
    // goes; the destructor clears them.
    VSFlexGrid1->onEnterCell = [this] { VSFlexGrid1_EnterCell(); };
    VSFlexGrid1->onAfterEdit = [this](int row, int col) { VSFlexGrid1_AfterEdit(row, col); };
    VSFlexGrid1->onMouseDown = [this](const MouseArgs& mouse) { VSFlexGrid1_MouseDown(mouse); };
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
    connect(Command5, &QPushButton::clicked, this, [this] { Command5_Click(); });
    // Command5 gets no mouse-move handler, only a click.
    OnMouseMove(Command1, [this](const MouseArgs&) { Command1_MouseMove(); });
    OnMouseMove(Command2, [this](const MouseArgs&) { Command2_MouseMove(); });
    OnMouseMove(Command3, [this](const MouseArgs&) { Command3_MouseMove(); });
    OnMouseMove(Command4, [this](const MouseArgs&) { Command4_MouseMove(); });
}

// An editor still open closes as the window goes; nothing of it may run then.
Form70::~Form70() { VSFlexGrid1->dropHandlers(); }

void Form70::resizeEvent(QResizeEvent*)
{
    Form_Resize();
}

Form70& form70() { return LoadedWindow<Form70>(WindowKind::Child); }
