/*
 * Keeps the topic palette (form6): its template RTF below the program folder, its opening from the
 * diary page, the keyword a click picks and its mouse-help lines. LoadTemplateText reads the
 * template and SaveTemplateText writes it. Form1_Command3_Click shows the palette, loads the
 * template and fills the font box from the diary page's Combo1 and the size box. It then moves the
 * palette 2500 twips in from the frame window's corner and maximises the diary page.
 */
#include "diary/TopicPalette.h"

#include "core/AppWindows.h"
#include "core/FileRoutines.h"
#include "core/Messages.h"
#include "diary/EntryToolbar.h"
#include "diary/Form1.h"
#include "diary/Form6.h"
#include "platform/Services.h"
#include "platform/Twips.h"

namespace {

constexpr int kKeywordLimit = 200;  // the delimiter must come within 201 characters
constexpr int kSmallestSize = 8;
constexpr int kLargestSize = 32;

QString TemplateFolder()
{
    return ProgramFolder() + QStringLiteral("Database/RT定型文/");
}

void FillFontBox(QComboBox* box)
{
    const QComboBox* fonts = form1().Combo1;
    box->clear();
    for (int i = 0; i < fonts->count(); ++i) {
        box->addItem(fonts->itemText(i));
        // Meiryo UI becomes the edit text only when the diary page's font list holds it.
        if (fonts->itemText(i) == QLatin1String("Meiryo UI")) box->setEditText(fonts->itemText(i));
    }
}

void FillSizeBox(QComboBox* box)
{
    box->clear();
    for (int size = kSmallestSize; size <= kLargestSize; ++size) box->addItem(QString::number(size));
    // The list runs from 8 to 32, so "11" is its fourth item.
    box->setEditText(QStringLiteral("11"));
}

}  // namespace

QString TemplateFilePath()
{
    return TemplateFolder() + QStringLiteral("定型文.rtf");
}

void LoadTemplateText()
{
    MakeFolderTree(TemplateFolder());
    const QString path = TemplateFilePath();
    if (!FileIsPresent(path)) return;
    const RtfResult result = form6().RichTextBox1->loadRtf(path);
    if (!result)
        MsgBox(ComposeMessage({QStringLiteral("日記のネタのファイルを読み込めませんでした。"), path, FileErrorReason(result.error),
                               QStringLiteral("ファイルはそのまま残してあります。")}),
               Msg::Exclamation);
}

bool SaveTemplateText()
{
    MakeFolderTree(TemplateFolder());
    Form6& palette = form6();
    const QString path = TemplateFilePath();
    const RtfResult result = palette.RichTextBox1->saveRtf(path);
    if (!result) {
        palette.Label1->hide();
        MsgBox(ComposeMessage({QStringLiteral("日記のネタを保存できませんでした。"), path, FileErrorReason(result.error),
                               SaveAgainAdvice()}),
               Msg::Exclamation);
    }
    return result.ok;
}

void Form1_Command3_Click()
{
    Form6& palette = form6();
    ShowWindow(palette);
    LoadTemplateText();
    FillFontBox(palette.Combo1);
    FillSizeBox(palette.Combo2);
    const FrameWindow& frame = TheFrame();
    palette.move(TwipsToPx(frame.leftTwips() + 2500), TwipsToPx(frame.topTwips() + 2500));
    ShowWindowMaximised(form1());
}

std::optional<KeywordSelection> KeywordAtCaret(const QString& text, int caret)
{
    if (caret <= 0 || caret > text.size()) return std::nullopt;
    int first = 0;
    QString part = WordAtCaret(text, caret, first);
    // first is taken as 1-based, so start is the 0-based index of the word's first character.
    const int start = first - 1;
    int end = start + static_cast<int>(part.size());
    // A keyword may be longer than the entry's words: read on where the word stopped.
    while (!part.isEmpty() && end - start <= kKeywordLimit) {
        int unused = 0;
        part = WordAtCaret(text.mid(end), 0, unused);
        end += static_cast<int>(part.size());
    }
    const int length = end - start;
    // end is the index just after the last word read, and the character there is taken as the
    // delimiter. When no character is there, or the run is over 200, nothing is picked. For
    // example, start 4 and words of 3 and 2 characters give end 9 and length 5, so the selection
    // covers 6 characters through text[9].
    if (length < 1 || length > kKeywordLimit || end >= text.size()) return std::nullopt;
    return KeywordSelection{start, length + 1};
}

QString PaletteEditorHelpText(int y)
{
    // Integer division bands y by thousands, so 2500 gives band 2. Values from -1 to -999 also
    // fall in band 0, and 6000 and up give no line.
    switch (y / 1000) {
    case 0: case 5: return QStringLiteral("登録済みのキーワードを日記エリアにドラッグ＆ドロップでコピー出来ます。");
    case 1: return QStringLiteral("キーワードをクリックすると反転します。その状態で左ボタンを押しながら日記エリアにドラッグします。");
    case 2: case 4: return QStringLiteral("キーワードの内容や装飾は自由に変更出来ます。変更した場合は保存をクリックしてください。");
    case 3: return QStringLiteral("ドラッグ＆ドロップが終了するとこのフォームは非表示になります。");
    default: return {};
    }
}
