/*
 * Builds the topic palette window: a rich-text editor with font, size, colour and bold controls, a
 * save button with a blinking notice, and a back button. The constructor sizes the window, then
 * createControls places every widget in twips inside Frame2, and wireEvents connects them;
 * wireEvents must come second because it dereferences the pointers createControls fills. A plain
 * click in the editor selects the keyword under the caret, so the formatting buttons act on that
 * keyword. Hover and focus handlers write to the shared help line, and resizing stretches Frame2
 * and the editor.
 */
#include "diary/Form6.h"

#include <QApplication>
#include <QResizeEvent>

#include "core/AppWindows.h"
#include "core/Messages.h"
#include "core/TextRoutines.h"
#include "diary/EntryToolbar.h"
#include "diary/Form1.h"
#include "diary/TopicPalette.h"
#include "platform/WidgetEvents.h"
#include "platform/Controls.h"
#include "platform/Twips.h"

namespace {

// The editor's fixed top left in twips, shared by createControls and Form_Resize, so a resize
// changes only the editor's size and never its corner.
constexpr int kEditorLeft = 120;
constexpr int kEditorTop = 1920;

// The handler ignores the mouse arguments and runs on every move over the widget, whatever the
// position or buttons.
void SetPointerHelp(QWidget* widget, std::function<void()> handler)
{
    // The frames behind clear the line; a control's own help must stay.
    widget->setAttribute(Qt::WA_NoMousePropagation);
    OnMouseMove(widget, [handler = std::move(handler)](const MouseArgs&) { handler(); });
}


// With NoInsert, text typed into the box is never added to its list, so Combo1 and Combo2 take
// free text without their lists growing.
QComboBox* NewBox(QWidget* parent)
{
    auto* box = new QComboBox(parent);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    return box;
}

}  // namespace

Form6::Form6()
{
    setWindowTitle(QStringLiteral("日記のネタ"));
    resize(TwipsToPx(5400), TwipsToPx(8000));
    createControls();
    wireEvents();
}

void Form6::createControls()
{
    Frame2 = new QWidget(this);
    Frame8 = new QGroupBox(QStringLiteral("FontName  FontSize"), Frame2);
    PlaceTwips(Frame8, 120, 60, 5100, 840);
    Combo1 = NewBox(Frame8);
    PlaceTwips(Combo1, 120, 330, 2700, 375);
    Combo2 = NewBox(Frame8);
    PlaceTwips(Combo2, 2880, 330, 900, 375);
    Command3 = new QPushButton(QStringLiteral("適用"), Frame8);
    PlaceTwips(Command3, 3900, 330, 1050, 375);

    colourFrame = new QGroupBox(QStringLiteral("Color Style"), Frame2);
    PlaceTwips(colourFrame, 120, 960, 3300, 840);
    // These two arrays run in the same order as Command7_Click's cases: index 0 black, 1 red, 2
    // blue.
    const int colours[] = {kTextBlack, kTextRed, kTextBlue};
    const QString names[] = {QStringLiteral("黒"), QStringLiteral("赤"), QStringLiteral("青")};
    for (int i = 0; i <= 2; ++i) {
        Command7[i] = new QPushButton(names[i], colourFrame);
        // Lefts step by 630 twips (120, 750, 1380), and each button is 570 wide, leaving 60
        // between them; the bold button then starts at 2040.
        PlaceTwips(Command7[i], 120 + 630 * i, 330, 570, 375);
        SetColourButtonLook(Command7[i], colours[i]);
    }
    Command7[3] = new QPushButton(QStringLiteral("太字"), colourFrame);
    PlaceTwips(Command7[3], 2040, 330, 1140, 375);

    新規保存 = new QPushButton(QStringLiteral("保存"), Frame2);
    PlaceTwips(新規保存, 3540, 1050, 840, 375);
    Command1 = new QPushButton(QStringLiteral("戻る"), Frame2);
    PlaceTwips(Command1, 4440, 1050, 840, 375);
    Label1 = new QLabel(QStringLiteral("保存しました。"), Frame2);
    Label1->setAlignment(Qt::AlignCenter);
    SetBackColor(Label1, QColor(255, 255, 192));
    PlaceTwips(Label1, 3540, 1470, 1740, 330);
    // Stays hidden until 新規保存_Click shows it.
    Label1->hide();

    RichTextBox1 = new RichTextBox(Frame2);
    PlaceTwips(RichTextBox1, kEditorLeft, kEditorTop, 4980, 5380);
}

void Form6::wireEvents()
{
    RichTextBox1->onClick = [this] { RichTextBox1_Click(); };
    RichTextBox1->onMouseMove = [this](const MouseArgs& m) { RichTextBox1_MouseMove(m); };
    // i is captured by value, so each button passes its own index.
    for (int i = 0; i <= 3; ++i)
        connect(Command7[i], &QPushButton::clicked, this, [this, i] { Command7_Click(i); });
    // Only typing applies the font at once; a choice from the list waits for 適用.
    connect(Combo1->lineEdit(), &QLineEdit::textEdited, this, [this] { Combo1_Change(); });
    // A size taken from Combo2's list is applied at once, while a typed size waits for 適用.
    connect(Combo2, &QComboBox::activated, this, [this] { Combo2_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(新規保存, &QPushButton::clicked, this, [this] { 新規保存_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    OnFocusIn(Combo1, [this] { Combo1_GotFocus(); });
    OnFocusIn(Combo2, [this] { Combo2_GotFocus(); });
    SetPointerHelp(Command1, [this] { Command1_MouseMove(); });
    SetPointerHelp(Command3, [this] { Command3_MouseMove(); });
    SetPointerHelp(新規保存, [this] { 新規保存_MouseMove(); });
    SetPointerHelp(Frame2, [this] { Frame2_MouseMove(); });
    SetPointerHelp(Frame8, [this] { Frame8_MouseMove(); });
}

// The pick needs a delimiter after the last keyword. The break is added
// without touching the formats and the caret, so that a click neither
// spoils the template's decoration nor loses the keyword clicked on.
void Form6::endWithLineBreak()
{
    // When the text already ends in a break, nothing is added, so repeated clicks do not pile up
    // empty lines.
    if (RichTextBox1->text().endsWith(QLatin1Char('\n'))) return;
    // The selection is saved before the insert because a caret at the very end would otherwise be
    // carried past the new break.
    const int start = RichTextBox1->selStart();
    const int length = RichTextBox1->selLength();
    QTextCursor end(RichTextBox1->document());
    end.movePosition(QTextCursor::End);
    end.insertBlock();
    RichTextBox1->select(start, length);
}

void Form6::RichTextBox1_Click()
{
    // A range the user has just selected by dragging is left for formatting.
    if (RichTextBox1->selLength() == 0) {
        // The break comes first so that KeywordAtCaret sees a delimiter after the last keyword.
        endWithLineBreak();
        if (const auto keyword = KeywordAtCaret(RichTextBox1->text(), RichTextBox1->selStart()))
            RichTextBox1->select(keyword->start, keyword->length);
    }
    // These two boxes of the diary page are hidden on every click, a drag selection included.
    Form1& page = form1();
    page.Text3[1]->hide();
    page.Text3[2]->hide();
}

void Form6::Command7_Click(int index)
{
    // Colours are set outright, while bold toggles from the selection's current state; indexes
    // outside 0..3 do nothing.
    switch (index) {
    case 0: RichTextBox1->setSelColor(kTextBlack); break;
    case 1: RichTextBox1->setSelColor(kTextRed); break;
    case 2: RichTextBox1->setSelColor(kTextBlue); break;
    case 3: RichTextBox1->setSelBold(RichTextBox1->selBold() != true); break;
    default: break;
    }
}

void Form6::Combo1_Change()
{
    // This runs on every keystroke, so typing "Meiryo" applies "M", "Me" and so on, each in turn,
    // to the selection.
    RichTextBox1->setSelFontName(Combo1->currentText());
}

void Form6::Combo2_Click()
{
    RichTextBox1->setSelFontSize(LeadingNumber(Combo2->currentText()));
    // Focus goes back to the editor so the selection stays in view and typing can go on.
    RichTextBox1->giveFocus();
}

void Form6::Command3_Click()
{
    // 適用 applies whatever each box currently holds, whether it was typed or chosen.
    RichTextBox1->setSelFontName(Combo1->currentText());
    RichTextBox1->setSelFontSize(LeadingNumber(Combo2->currentText()));
    RichTextBox1->giveFocus();
}

void Form6::新規保存_Click()
{
    Label1->setText(QStringLiteral("保存しました。"));
    Label1->show();
    if (!SaveTemplateText()) return;
    // On success the notice blinks shown, hidden, shown, hidden, 0.2 s each with user input held,
    // about 0.8 s in all, and then ends hidden.
    const bool shown[] = {true, false, true, false};
    for (bool s : shown) {
        Label1->setVisible(s);
        WaitSeconds(0.2, WaitMode::HoldUserInput);
    }
    Label1->hide();
}

void Form6::Command1_Click()
{
    HideWindow(*this);
}

void Form6::Form_Resize()
{
    // Worked example: the 5400 x 8000 twips window gives an editor width of 5400 - 120 - 300 =
    // 4980 and a height of 8000 - 1920 - 700 = 5380, which are the sizes createControls uses.
    const int w = PxToTwips(width());
    const int h = PxToTwips(height());
    PlaceTwips(Frame2, 0, 0, w, h);
    // A window too small for the editor leaves the editor as it was.
    const int editorWidth = w - kEditorLeft - 300;
    const int editorHeight = h - kEditorTop - 700;
    // A zero width or height is still applied; only a negative one keeps the old geometry.
    if (editorWidth < 0 || editorHeight < 0) return;
    PlaceTwips(RichTextBox1, kEditorLeft, kEditorTop, editorWidth, editorHeight);
}

void Form6::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The base handler runs first, then the controls are fitted to the new size.
    Form_Resize();
}

void Form6::Combo1_GotFocus()
{
    ShowMouseHelp(QStringLiteral("範囲選択されたキーワードのフォントを変更します。　適用で変更になります。"));
}

void Form6::Combo2_GotFocus()
{
    ShowMouseHelp(QStringLiteral("範囲選択されたキーワードの文字大きさを変更します。　適用で変更になります。"));
}

void Form6::Command1_MouseMove()
{
    ShowMouseHelp(QStringLiteral("このフォームを非表示にします。"));
}

void Form6::Command3_MouseMove()
{
    ShowMouseHelp(QStringLiteral("指定されたフォント、文字大きさを範囲選択に適用します。"));
}

void Form6::新規保存_MouseMove()
{
    ShowMouseHelp(QStringLiteral("入力されたキーワードを保存します。"));
}

void Form6::Frame2_MouseMove()
{
    // An empty text clears the help line when the pointer is over the frame's background.
    ShowMouseHelp(QString());
}

void Form6::Frame8_MouseMove()
{
    ShowMouseHelp(QString());
}

void Form6::RichTextBox1_MouseMove(const MouseArgs& mouse)
{
    // The help text depends only on the pointer's vertical position in the editor.
    ShowMouseHelp(PaletteEditorHelpText(mouse.y));
}

Form6& form6() { return LoadedWindow<Form6>(WindowKind::Free); }
