/*
 * Builds the editing side of the diary page: the font and size boxes, the colour and bold buttons
 * with their markers, the standard-style, topic, discard and save buttons, the no-entry overlays
 * and the save notice. Every control is placed in twips and wired to the Form1 handlers below.
 * Most handlers act on the editor's selection and give focus back to the editor. A change in the
 * editor counts up the entry's change counter and moves the colour marker. A double click takes
 * the word around the caret and, when it reads as a web or mail address, flashes it and opens it
 * through the shell service.
 */
#include "diary/EntryToolbar.h"

#include <QCloseEvent>
#include <QEvent>
#include <algorithm>
#include <cmath>

#include "core/AppWindows.h"
#include "core/Messages.h"
#include "core/SettingsTable.h"
#include "core/SharedState.h"
#include "core/ShellOpen.h"
#include "core/TextRoutines.h"
#include "diary/EntryFiles.h"
#include "diary/Form1.h"
#include "diary/Form6.h"
#include "diary/TopicPalette.h"
#include "platform/WidgetEvents.h"
#include "platform/Services.h"

namespace {

// The key code that RichTextBox1_KeyDown compares; that key applies the standard text style.
constexpr int kF1 = 112;
// WordAtCaret stops collecting a word at this many characters.
constexpr int kWordLimit = 101;

bool IsWordDelimiter(QChar c)
{
    switch (c.unicode()) {
    // Only these end a word, the full-width space and the apostrophe included; a comma or other
    // punctuation stays inside it.
    case '\n': case ' ': case 0x3000: case '\t': case '\'': case '\r': return true;
    default: return false;
    }
}

bool IsMailCharacter(QChar c)
{
    // Words are checked after ConvertToHalfWidthUpper, so the set needs no lower-case or
    // full-width letters.
    static const QString allowed = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ@\\._%+-[]{}01234567890");
    return allowed.contains(c);
}

// The new button is stored through the caller's pointer, with the given parent.
void PlaceButton(QPushButton*& button, QWidget* parent, const QString& caption, int top)
{
    button = new QPushButton(caption, parent);
    PlaceTwips(button, 60, top, 1995, 435);
}

void CreateToolbarControls(Form1& f)
{
    f.Frame4 = new QWidget(f.Frame3);
    PlaceTwips(f.Frame4, 6120, 600, 2115, 5835);
    f.Combo1 = new QComboBox(f.Frame4);
    PlaceTwips(f.Combo1, 60, 120, 1995, 360);
    f.Combo2 = new QComboBox(f.Frame4);
    PlaceTwips(f.Combo2, 60, 540, 900, 360);
    // Both boxes show a text of their own, also one that is not in the list.
    for (QComboBox* box : {f.Combo1, f.Combo2}) {
        box->setEditable(true);
        box->setInsertPolicy(QComboBox::NoInsert);
    }
    // Index i takes element i - 1: 1 is black, 2 red, 3 blue, the same order Command7_Click and
    // ShowColourMarker use.
    const int colours[] = {kTextBlack, kTextRed, kTextBlue};
    const QString names[] = {QStringLiteral("黒"), QStringLiteral("赤"), QStringLiteral("青")};
    for (int i = 1; i <= 3; ++i) {
        f.Shape5[i]->setParent(f.Frame4);
        f.Command7[i]->setParent(f.Frame4);
        f.Command7[i]->setText(names[i - 1]);
        PlaceTwips(f.Command7[i], 120 + 660 * (i - 1), 1020, 540, 435);
        SetColourButtonLook(f.Command7[i], colours[i - 1]);
        f.Shape5[i]->setBorderColor(QColor(255, 128, 0));
        f.Shape5[i]->setBorderWidth(2);
        // Each marker is lowered so that it stays behind the buttons placed over it.
        f.Shape5[i]->lower();
    }
    f.Command7[4]->setParent(f.Frame4);
    f.Command7[4]->setText(QStringLiteral("太字にする"));
    PlaceTwips(f.Command7[4], 60, 1620, 1995, 435);
    f.Command7[5]->setParent(f.Frame4);
    f.Command7[5]->setText(QStringLiteral("標準の太さ"));
    PlaceTwips(f.Command7[5], 60, 2115, 1995, 435);
    PlaceButton(f.Command5, f.Frame4, QStringLiteral("標準の装飾"), 2700);
    PlaceButton(f.Command3, f.Frame4, QStringLiteral("日記のネタ"), 3360);
    PlaceButton(f.Command4, f.Frame4, QStringLiteral("修正を戻す"), 4020);
    PlaceButton(f.Command2, f.Frame4, QStringLiteral("保存"), 4920);
    // The save button is placed again, taller than the others (615 instead of 435).
    PlaceTwips(f.Command2, 60, 4920, 1995, 615);
}

void LayOutEditorSide(Form1& f)
{
    PlaceTwips(f.Label9[1], 1200, 180, 900, 375);
    PlaceTwips(f.Label9[2], 2100, 180, 1500, 375);
    for (int i = 1; i <= 2; ++i) {
        // The two no-entry overlays lie 600 apart over the editor.
        PlaceTwips(f.Text3[i], 600, 1200 + 600 * (i - 1), 5100, 450);
        f.Text3[i]->setAlignment(Qt::AlignCenter);
        f.Text3[i]->setFrame(false);
        f.Text3[i]->raise();
        // A click on an overlay is a click on the editor below it: the
        // overlays go and the caret stands in the entry, ready for typing.
        f.Text3[i]->setAttribute(Qt::WA_TransparentForMouseEvents);
        f.Text3[i]->setFocusPolicy(Qt::NoFocus);
    }
    // The notice starts hidden; BlinkSaveNotice moves it and blinks it after a save.
    f.Text4 = new QLineEdit(QStringLiteral("保存しました。"), f.Frame3);
    f.Text4->setReadOnly(true);
    f.Text4->setAlignment(Qt::AlignCenter);
    PlaceTwips(f.Text4, 1500, 3200, 3000, 495);
    SetBackColor(f.Text4, QColor(255, 255, 192));
    f.Text4->hide();
}

void SetPointerHelp(QWidget* widget, const QString& text)
{
    // Each widget keeps its own help text, taken by value into the handler.
    OnMouseMove(widget, [text](const MouseArgs&) { ShowMouseHelp(text); });
}

void WirePointerHelp(Form1& f)
{
    SetPointerHelp(f.Command3, QStringLiteral(
        "日記のネタ　を表示します。気に入った内容をドラッグアンドドロップしてください。"));
    SetPointerHelp(f.Command4, QStringLiteral("修正した内容を破棄して保存されているデータに戻します。"));
    SetPointerHelp(f.Command5, QStringLiteral("変更した文字装飾を標準に設定します。設定値は各種設定で変更できます。"));
    const QString colourHelp[] = {
        QStringLiteral("選択されている文字列を黒に変更します。"),
        QStringLiteral("選択されている文字列を赤に変更します。"),
        QStringLiteral("選択されている文字列を青に変更します。"),
        QStringLiteral("選択されている文字列を太字に変更します。"),
        QStringLiteral("選択されている文字列を標準太さに変更します。"),
    };
    for (int i = 1; i <= 5; ++i) SetPointerHelp(f.Command7[i], colourHelp[i - 1]);
}

void WireEvents(Form1& f)
{
    // The boxes react to activated, which comes from the user's choice only, and not to changes
    // made by code.
    QObject::connect(f.Combo1, &QComboBox::activated, &f, [&f] { f.Combo1_Click(); });
    OnFocusIn(f.Combo1, [&f] { f.Combo1_GotFocus(); });
    QObject::connect(f.Combo2, &QComboBox::activated, &f, [&f] { f.Combo2_Click(); });
    for (int i = 1; i <= 5; ++i)
        QObject::connect(f.Command7[i], &QPushButton::clicked, &f, [&f, i] { f.Command7_Click(i); });
    QObject::connect(f.Command5, &QPushButton::clicked, &f, [&f] { f.Command5_Click(); });
    QObject::connect(f.Command4, &QPushButton::clicked, &f, [&f] { f.Command4_Click(); });
    QObject::connect(f.Command2, &QPushButton::clicked, &f, [&f] { f.Command2_Click(); });
    QObject::connect(f.Command3, &QPushButton::clicked, &f, [] { Form1_Command3_Click(); });
    RichTextBox* editor = f.RichTextBox1;
    editor->onChange = [&f] { f.RichTextBox1_Change(); };
    editor->onClick = [&f] { f.RichTextBox1_Click(); };
    editor->onDoubleClick = [&f] { f.RichTextBox1_DblClick(); };
    editor->onKeyDown = [&f](int key, int shift) { f.RichTextBox1_KeyDown(key, shift); };
    editor->onMouseMove = [&f](const MouseArgs& m) { f.RichTextBox1_MouseMove(m); };
    // A paste too large for the editor's formats tells the user through ShowTextOnlyPaste.
    editor->onTextOnlyPaste = ShowTextOnlyPaste;
}

// Makes the word bold for a moment so that the user sees what is opened; it
// is left selected and not bold.
void FlashWord(int start, int length)
{
    RichTextBox* editor = form1().RichTextBox1;
    // The start is 1-based as WordAtCaret gives it, so it is moved back by one for select.
    editor->select(start - 1, length);
    editor->setSelBold(true);
    WaitSeconds(0.5, WaitMode::HoldUserInput);
    // The same range is selected again so that the bold comes off exactly what was flashed.
    editor->select(start - 1, length);
    editor->setSelBold(false);
}

bool IsMailWord(const QString& word)
{
    // Full-width and lower-case letters are turned half-width and upper-case first, so they pass
    // the character set.
    const QString checked = ConvertToHalfWidthUpper(word);
    return std::all_of(checked.begin(), checked.end(), IsMailCharacter);
}

}  // namespace

void SetColourButtonLook(QPushButton* button, int colour)
{
    // The colour number is turned into a QColor, and its name is used as the stylesheet colour.
    button->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; color: white; }")
                              .arg(ColorFromNumber(colour).name()));
}

void CreateEntryToolbar(Form1& page)
{
    CreateToolbarControls(page);
    LayOutEditorSide(page);
    WirePointerHelp(page);
    WireEvents(page);
}

void ShowColourMarker(int index)
{
    Form1& f = form1();
    for (int i = 1; i <= 3; ++i) f.Shape5[i]->setVisible(i == index);
}

void ApplyStandardTextStyle()
{
    Form1& f = form1();
    RichTextBox* editor = f.RichTextBox1;
    const double size = SettingFontSize(SettingRow::EntryTextSize);
    editor->setSelColor(SettingColour(SettingRow::EntryTextColour));
    editor->setSelFontSize(size);
    editor->setSelBold(false);
    editor->giveFocus();
    f.Combo2->setEditText(QString::number(size));
}

QString WordAtCaret(const QString& text, int caret, int& start)
{
    // The caret is clamped to 0..size so that an out-of-range position reads at the text's ends.
    const int c = qBound(0, caret, static_cast<int>(text.size()));
    // The character just before the caret counts too: a caret put before a
    // word's first character must not find the word before it.
    int first = 0;
    // Scans back from the character before the caret. With "ab cd" and caret 3, index 2 is the
    // space, so first is 3, the word is "cd" and start is 4.
    for (int i = c - 1; i >= 0; --i) {
        if (IsWordDelimiter(text[i])) {
            first = i + 1;
            break;
        }
    }
    QString word;
    // Collects until a delimiter, the end of the text, or kWordLimit characters.
    for (int i = first; i < text.size() && word.size() < kWordLimit && !IsWordDelimiter(text[i]); ++i)
        word += text[i];
    // The start is handed back 1-based, one past the word's index.
    start = first + 1;
    return word;
}

QString GetWordAtCaret(int& start)
{
    const RichTextBox* editor = form1().RichTextBox1;
    return WordAtCaret(editor->text(), editor->selStart(), start);
}

std::optional<QUrl> WordActionAddress(const QString& word)
{
    // Only a word that begins with lower-case "http" goes to WebAddress. A mail word needs an '@',
    // and every one of its characters must be in the allowed set.
    if (word.left(4) == QLatin1String("http")) return WebAddress(word, false);
    if (word.contains(QLatin1Char('@')) && IsMailWord(word)) return MailAddress(word);
    return std::nullopt;
}

QString EditorHelpText(int y)
{
    const QString saved = QStringLiteral("日記が入力や修正された場合、暦やメインメニューボタンをクリックすると保存されます。");
    // Heights outside 0..6000 give no help text. Inside that range the bands are: up to 300, up to
    // 700, up to 1000, below 2000 (the save note), up to 4000 (mail), and the rest (the save note
    // again).
    if (y < 0 || y > 6000) return {};
    if (y <= 300) return QStringLiteral("先頭行に　Enter を挿入すると　見出用として文字が装飾されます。");
    if (y <= 700) return QStringLiteral("装飾は各種設定のユーザー設定変更で変更出来ます。");
    if (y <= 1000) return QStringLiteral("URLを入力しダブルクリックするとインターネットエクスプローラが起動します。");
    if (y < 2000) return saved;
    if (y <= 4000) return QStringLiteral("メールアドレスを入力しダブルクリックするとアウトルックが起動します。");
    return saved;
}

// ---- handlers of the diary page ----

void Form1::Combo1_Click()
{
    RichTextBox1->setSelFontName(Combo1->currentText());
    RichTextBox1->giveFocus();
}

void Form1::Combo1_GotFocus()
{
    ShowMouseHelp(QStringLiteral("選択されている文字列のフォントを変更します。"));
}

void Form1::Combo2_Click()
{
    // The size box is editable, so its text is read through LeadingNumber rather than taken from
    // the list.
    RichTextBox1->setSelFontSize(LeadingNumber(Combo2->currentText()));
    RichTextBox1->giveFocus();
}

void Form1::Command2_Click()
{
    // The result is not used: a failed save has already shown its own box and keeps the entry
    // marked as changed.
    SaveDiaryEntry();
}

void Form1::Command4_Click()
{
    // The discard runs only when the user answers Yes; any other answer leaves the edits in place.
    gMsgAnswer = MsgBox(ComposeMessage({QStringLiteral("修正内容を破棄します。"), QStringLiteral("実行しますか?")}),
                        static_cast<int>(Msg::YesNo) | Msg::Question);
    if (gMsgAnswer != Msg::Yes) return;
    const std::optional<QDate> open = OpenEntryDate();
    if (!open) return;
    // The counter goes to -1 first, so the edits are given up. gShownDate is then set to the open
    // day, so the reload reads that day's stored file.
    SetEntryChangeCount(-1);
    gShownDate.DateText = open->toString(QStringLiteral("yyyy/MM/dd"));
    gShownDate.Year = open->year();
    gShownDate.Month = open->month();
    gShownDate.Day = open->day();
    ShowSelectedDayEntry();
}

void Form1::Command5_Click()
{
    ApplyStandardTextStyle();
}

void Form1::Command7_Click(int index)
{
    switch (index) {
    case 1: case 2: case 3:
        // The colour is set on the selection, and the matching marker moves to the pressed button.
        RichTextBox1->setSelColor(index == 1 ? kTextBlack : index == 2 ? kTextRed : kTextBlue);
        ShowColourMarker(index);
        break;
    case 4: RichTextBox1->setSelBold(true); break;
    case 5: RichTextBox1->setSelBold(false); break;
    default: return;
    }
    RichTextBox1->giveFocus();
}

void Form1::RichTextBox1_Change()
{
    // The no-entry overlays stand over an empty editor only: text typed
    // with the caret already in it would be drawn under them.
    if (!RichTextBox1->document()->isEmpty()) RichTextBox1_Click();
    // The first change from -1 gives 0, which EntryIsModified already counts as a modification.
    SetEntryChangeCount(gEntryChangeCount + 1);
    HideWindow(form6());
    const std::optional<int> colour = RichTextBox1->selColor();
    // Any colour other than black or red, including no single colour for the selection, shows the
    // blue marker.
    ShowColourMarker(colour == kTextBlack ? 1 : colour == kTextRed ? 2 : 3);
}

void Form1::RichTextBox1_Click()
{
    Text3[1]->hide();
    Text3[2]->hide();
}

void Form1::RichTextBox1_DblClick()
{
    int start = 0;
    const QString word = GetWordAtCaret(start);
    const std::optional<QUrl> address = WordActionAddress(word);
    if (!address) return;
    // The word is flashed before the shell opens it, so the user sees what is being opened.
    FlashWord(start, static_cast<int>(word.size()));
    services().shell->open(*address);
}

void Form1::RichTextBox1_KeyDown(int keyCode, int)
{
    if (keyCode == kF1) ApplyStandardTextStyle();
}

void Form1::RichTextBox1_MouseMove(const MouseArgs& mouse)
{
    ShowMouseHelp(EditorHelpText(mouse.y));
}

void Form1::Form_Unload()
{
    // Leaving the page saves the open entry first.
    SaveDiaryEntry();
}

void Form1::closeEvent(QCloseEvent* event)
{
    // The close goes ahead whatever the save returns.
    Form_Unload();
    QWidget::closeEvent(event);
}
