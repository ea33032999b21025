/*
 * Tests the diary's topic palette, Form6, whose keyword box lets keywords be picked, formatted,
 * saved as a template and dragged into the diary entry. The free tests cover KeywordAtCaret's
 * keyword cutting and the help text chosen by pointer height. The fixture tests drive the window
 * opened from the diary page: template layout, captions, opening, click selection, formatting,
 * saving and loading the template file, the save notice, failures, start-up, dropping a keyword
 * and resizing. ExpectPicks runs tables of caret positions through KeywordAtCaret.
 * NoticeWatchingWait replaces the wait service during a save, recording the notice's visibility at
 * each pause while the fake clock moves.
 */
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <gtest/gtest.h>

#include "app/MDIForm1.h"
#include "core/FileRoutines.h"
#include "core/Messages.h"
#include "diary/Form6.h"
#include "diary/TopicPalette.h"
#include "platform/Services.h"
#include "platform/Twips.h"
#include "tests/diary/EntryTestFixture.h"

namespace {

// One row of a pick table: the caret position given to KeywordAtCaret, plus the start and length
// it should return.
struct Pick {
    int caret;
    int start;   // -1: nothing picked
    int length;
};

// Checks every row, printing the caret and any unexpected pick on failure.
void ExpectPicks(const QString& text, std::initializer_list<Pick> picks)
{
    for (const Pick& p : picks) {
        const std::optional<KeywordSelection> k = KeywordAtCaret(text, p.caret);
        if (p.start < 0) {
            EXPECT_FALSE(k.has_value()) << p.caret << " picked " << (k ? k->start : 0) << "+" << (k ? k->length : 0);
            continue;
        }
        // ASSERT ends this helper call, so k is never dereferenced when nothing was picked.
        ASSERT_TRUE(k.has_value()) << p.caret;
        EXPECT_EQ(k->start, p.start) << p.caret;
        EXPECT_EQ(k->length, p.length) << p.caret;
    }
}

// Writes down whether the save notice is shown at every pause.
class NoticeWatchingWait : public WaitService {
public:
    // Processes no events; advancing the fake clock by each pause keeps timed code moving as if
    // the pause had passed.
    NoticeWatchingWait(const QLabel* notice, FakeClock* clock) : notice_(notice), clock_(clock) {}
    void runEventsFor(int ms, bool) override
    {
        // Zero-length pauses are not recorded, so seen holds only real pauses.
        if (ms > 0) seen.push_back({ms, notice_->isVisible()});
        clock_->advanceMs(ms);
    }
    // Pairs of pause length in ms and whether the notice was visible when the pause began.
    std::vector<std::pair<int, bool>> seen;

private:
    const QLabel* notice_;
    FakeClock* clock_;
};

}  // namespace

// A keyword runs up to and including the delimiter after it. A caret touching its last letter
// picks it, as caret 2 gives 天気 with its space at 0+3. A caret right after a delimiter takes the
// following keyword, as caret 3 gives 散歩 plus CR at 3+3.
TEST(KeywordPick, KeywordsAreCutAtTheDelimitersAndTakeTheOneAfter)
{
    // 天0 気1 ' '2 散3 歩4 CR5 LF6 朝7 ご8 は9 ん10 CR11 LF12
    ExpectPicks(QStringLiteral("天気 散歩\r\n朝ごはん\r\n"), {
        {0, -1, 0},   // the very start of the text
        {1, 0, 3},    // right after the first character: the keyword and its space
        {2, 0, 3},    // at its end
        {3, 3, 3},    // before the next keyword: that one, with the CR of the break
        {5, 3, 3},
        {7, 7, 5},    // the start of the second line
        {10, 7, 5},
        {13, -1, 0},  // after the last break
        {40, -1, 0},  // beyond the text
    });
    // a0 '1 b2 TAB3 c4 U+3000 5 d6 LF7; two spaces at 9 and 10
    ExpectPicks(QStringLiteral("a'b\tc\u3000d\nx  y\n"), {
        {3, 2, 2},
        {5, 4, 2},
        {7, 6, 2},
        {9, 8, 2},
        {10, -1, 0},  // between two spaces: no keyword there
        {11, 11, 2},
    });
}

// The length is the x run plus the CR taken with it, so 200 x's give 201. One more character and
// nothing is picked.
TEST(KeywordPick, KeywordsUpTo200CharactersAreFound)
{
    const struct {
        int size;
        bool picked;
    } cases[] = {{101, true}, {102, true}, {150, true}, {200, true}, {201, false}, {350, false}};
    for (const auto& c : cases) {
        const QString text = QString(c.size, QLatin1Char('x')) + QStringLiteral("\r\nnext\r\n");
        const std::optional<KeywordSelection> k = KeywordAtCaret(text, 1);
        ASSERT_EQ(k.has_value(), c.picked) << c.size;
        if (k) {
            EXPECT_EQ(k->length, c.size + 1) << c.size;
        }
    }
}

// Heights are in twips, and each 1000-twip band has its own text: 0–999 and 5000–5999 give the
// drag hint, 1000–1999 the click hint, 2000 and 4999 the edit hint and 3500 the hide hint. From
// 6000 down the text is empty.
TEST(KeywordPick, PointerHelpFollowsThe1000TwipBands)
{
    const QString drop = QStringLiteral("登録済みのキーワードを日記エリアにドラッグ＆ドロップでコピー出来ます。");
    const QString click = QStringLiteral("キーワードをクリックすると反転します。その状態で左ボタンを押しながら日記エリアにドラッグします。");
    const QString edit = QStringLiteral("キーワードの内容や装飾は自由に変更出来ます。変更した場合は保存をクリックしてください。");
    const QString hide = QStringLiteral("ドラッグ＆ドロップが終了するとこのフォームは非表示になります。");
    const std::pair<int, QString> cases[] = {
        {0, drop},    {999, drop}, {1000, click}, {1999, click}, {2000, edit}, {3500, hide},
        {4999, edit}, {5000, drop}, {5999, drop},  {6000, {}},    {12000, {}},
    };
    for (const auto& [y, text] : cases) EXPECT_EQ(PaletteEditorHelpText(y), text) << y;
}

class TopicPaletteTest : public EntryTest {
protected:
    // The palette and its keyword box are taken after the base setup has built the forms.
    void SetUp() override
    {
        EntryTest::SetUp();
        palette = &form6();
        keywords = palette->RichTextBox1;
    }

    // The diary page's Command3 is what opens the palette.
    void openPalette() { page->Command3->click(); }

    Form6* palette = nullptr;
    RichTextBox* keywords = nullptr;
};

// The template a program folder is given, as the palette first shows it:
// every line the editor lays out ends at a keyword's end (a blank or the end
// of its paragraph), none inside 外食, 久しぶりの人, 手料理 or 疲れた.
TEST_F(TopicPaletteTest, TheGivenTemplateShowsEveryKeywordWholeOnItsLine)
{
    const QString folder = path(QStringLiteral("Database/RT定型文/"));
    QDir().mkpath(folder);
    // The template installed with the program is copied into the data folder so the palette loads
    // it on opening.
    ASSERT_TRUE(QFile::copy(QStringLiteral(TOWA_INSTALLED_FILES "/Database/RT定型文/定型文.rtf"),
                            folder + QStringLiteral("定型文.rtf")));
    ShowWindowMaximised(*page);
    openPalette();
    ASSERT_TRUE(keywords->isVisible());
    ASSERT_TRUE(keywords->toPlainText().contains(QStringLiteral("久しぶりの人")));
    // Processing events lets the editor lay out at its shown width before its lines are inspected.
    QCoreApplication::processEvents();
    // Laid out for the editor's own width, as it is drawn.
    ASSERT_LE(keywords->document()->textWidth(), keywords->viewport()->width());
    int lines = 0;
    for (QTextBlock b = keywords->document()->begin(); b.isValid(); b = b.next()) {
        const QTextLayout* layout = b.layout();
        // Every line but the last in each block must end in a full-width or ASCII space; the last
        // ends at the paragraph end, so a wrap inside a keyword would fail here.
        for (int i = 0; i + 1 < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            const QString text = b.text().mid(line.textStart(), line.textLength());
            EXPECT_TRUE(text.endsWith(QChar(0x3000)) || text.endsWith(QLatin1Char(' ')))
                << text.toStdString() << " | " << b.text().mid(line.textStart() + line.textLength()).toStdString();
        }
        lines += layout->lineCount();
    }
    // More than ten lines shows the template was actually laid out and not read as empty.
    EXPECT_GT(lines, 10);
}

TEST_F(TopicPaletteTest, CaptionsAndTheWindowTitle)
{
    EXPECT_EQ(palette->windowTitle(), QStringLiteral("日記のネタ"));
    const std::pair<QAbstractButton*, QString> captions[] = {
        {palette->Command7[3], QStringLiteral("太字")}, {palette->Command3, QStringLiteral("適用")},
        {palette->新規保存, QStringLiteral("保存")},  {palette->Command1, QStringLiteral("戻る")},
    };
    for (const auto& [button, text] : captions) EXPECT_EQ(button->text(), text);
    EXPECT_EQ(palette->Frame8->title(), QStringLiteral("FontName  FontSize"));
    EXPECT_EQ(palette->colourFrame->title(), QStringLiteral("Color Style"));
    // Label1 is not visible before any save.
    EXPECT_FALSE(palette->Label1->isVisibleTo(palette));
}

TEST_F(TopicPaletteTest, OpeningFillsTheBoxesOnceAndLeavesTheDiaryPageAlone)
{
    page->Combo1->clear();
    page->Combo1->addItems({QStringLiteral("ＭＳ 明朝"), QStringLiteral("Meiryo UI"), QStringLiteral("游ゴシック")});
    page->Combo2->setEditText(QStringLiteral("14"));
    mdiForm1().setGeometryTwips(600, 450, 15000, 10100);
    // Opening twice checks that the lists are filled only once: the sizes are exactly 8 to 32 with
    // no repeats.
    openPalette();
    openPalette();
    ASSERT_TRUE(IsWindowShown(*palette));
    EXPECT_TRUE(IsWindowShown(*page));
    QStringList sizes;
    for (int i = 0; i < palette->Combo2->count(); ++i) sizes << palette->Combo2->itemText(i);
    QStringList expected;
    for (int s = 8; s <= 32; ++s) expected << QString::number(s);
    EXPECT_EQ(sizes, expected);
    // The palette's size starts at 11 whatever the page's own size box shows.
    EXPECT_EQ(palette->Combo2->currentText(), QStringLiteral("11"));
    EXPECT_EQ(page->Combo2->currentText(), QStringLiteral("14"));
    ASSERT_EQ(palette->Combo1->count(), 3);
    EXPECT_EQ(palette->Combo1->itemText(2), QStringLiteral("游ゴシック"));
    EXPECT_EQ(palette->Combo1->currentText(), QStringLiteral("Meiryo UI"));
    // The palette opens 2500 twips right and down from the main window's top-left.
    EXPECT_EQ(palette->pos(), QPoint(TwipsToPx(mdiForm1().leftTwips() + 2500), TwipsToPx(mdiForm1().topTwips() + 2500)));
    // Opening makes the template folder when it is missing.
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("Database/RT定型文"))).isDir());
}

TEST_F(TopicPaletteTest, AClickPicksTheKeywordAndHidesTheOverlays)
{
    keywords->setText(QStringLiteral("天気 散歩\r\n朝ごはん\r\n"));
    page->Text3[1]->show();
    page->Text3[2]->show();
    // The caret sits inside 散歩, so the click selects from 3 through the line break, which
    // QTextCursor reports as U+2029.
    keywords->setSelStart(4);
    palette->RichTextBox1_Click();
    EXPECT_EQ(keywords->selStart(), 3);
    EXPECT_EQ(keywords->textCursor().selectedText(), QStringLiteral("散歩\u2029"));
    // A click in the palette also hides the page's two Text3 overlays.
    EXPECT_FALSE(page->Text3[1]->isVisibleTo(page));
    EXPECT_FALSE(page->Text3[2]->isVisibleTo(page));

    keywords->setSelStart(0);
    // A caret at the very start picks nothing, so the selection stays empty.
    palette->RichTextBox1_Click();
    EXPECT_EQ(keywords->selLength(), 0);
    // A range the user has dragged over stays for formatting.
    keywords->select(1, 3);
    palette->RichTextBox1_Click();
    EXPECT_EQ(keywords->selStart(), 1);
    EXPECT_EQ(keywords->selLength(), 3);
}

TEST_F(TopicPaletteTest, TheFirstClickInAnUnendedTextAddsABreakAndKeepsTheDecoration)
{
    keywords->setText(QStringLiteral("天気 散歩"));
    // 散歩 is made coloured and bold before the click, to show the break appended at the end does
    // not lose its formatting.
    keywords->select(3, 2);
    keywords->setSelColor(255);
    keywords->setSelBold(true);
    keywords->setSelStart(4);
    palette->RichTextBox1_Click();
    // Text without a final break gets CRLF appended before the keyword is picked.
    EXPECT_EQ(keywords->text(), QStringLiteral("天気 散歩\r\n"));
    EXPECT_EQ(keywords->selStart(), 3);
    EXPECT_EQ(keywords->textCursor().selectedText(), QStringLiteral("散歩\u2029"));
    keywords->select(3, 2);
    EXPECT_EQ(keywords->selColor(), 255);
    EXPECT_EQ(keywords->selBold(), true);
}

TEST_F(TopicPaletteTest, FormattingChangesThePaletteSelectionOnly)
{
    openPalette();
    editor->setText(QStringLiteral("entry"));
    // The entry's RTF is kept to show that no palette formatting reaches the diary entry.
    editor->selectAll();
    const QByteArray entryBefore = editor->rtf();
    keywords->setText(QStringLiteral("天気 散歩\r\n"));
    const std::pair<int, int> colours[] = {{1, 255}, {2, 16711680}, {0, 0}};
    for (const auto& [button, colour] : colours) {
        keywords->select(0, 2);
        // Command7 buttons 0 to 2 each set one colour on the palette selection.
        palette->Command7[button]->click();
        EXPECT_EQ(keywords->selColor(), colour) << button;
    }
    keywords->select(0, 2);
    palette->Command7[3]->click();
    EXPECT_EQ(keywords->selBold(), true);
    // A mixed selection becomes all bold on the first press and plain on the next.
    keywords->select(0, 5);  // bold and not bold mixed: all bold
    palette->Command7[3]->click();
    EXPECT_EQ(keywords->selBold(), true);
    palette->Command7[3]->click();
    EXPECT_EQ(keywords->selBold(), false);

    keywords->select(3, 2);
    palette->Combo2->setCurrentIndex(palette->Combo2->findText(QStringLiteral("20")));
    // Choosing a size from the list applies it to the selection at once.
    emit palette->Combo2->activated(palette->Combo2->currentIndex());
    EXPECT_EQ(keywords->selFontSize(), 20.0);
    EXPECT_EQ(editor->rtf(), entryBefore);

    // Typing in the font box applies at once; a choice from the list waits for 適用.
    palette->Combo1->clear();
    palette->Combo1->addItems({QStringLiteral("Noto Sans CJK JP"), QStringLiteral("Noto Serif CJK JP")});
    palette->Combo1->setEditText(QString());
    // Typing in the font box applies each change straight away, so the typed text is the font
    // name.
    QTest::keyClicks(palette->Combo1->lineEdit(), QStringLiteral("Noto Sans"));
    EXPECT_EQ(keywords->selFontName(), QStringLiteral("Noto Sans"));
    // Picking a font from the list does not apply it until 適用 (Command3) is pressed.
    palette->Combo1->setCurrentIndex(1);
    emit palette->Combo1->activated(1);
    EXPECT_EQ(keywords->selFontName(), QStringLiteral("Noto Sans"));
    palette->Combo2->setEditText(QStringLiteral("16"));
    palette->Command3->click();
    EXPECT_EQ(keywords->selFontName(), QStringLiteral("Noto Serif CJK JP"));
    EXPECT_EQ(keywords->selFontSize(), 16.0);
    // 適用 with an empty size box changes only the font, so the 16 stays.
    palette->Combo2->setEditText(QString());  // no size: the size stays
    palette->Command3->click();
    EXPECT_EQ(keywords->selFontSize(), 16.0);
    EXPECT_EQ(editor->rtf(), entryBefore);
}

TEST_F(TopicPaletteTest, SavedTemplateComesBackAfterUnsavedEdits)
{
    openPalette();
    keywords->setText(QStringLiteral("天気\r\n散歩\r\n"));
    keywords->select(0, 2);
    keywords->setSelColor(16711680);
    keywords->setSelFontSize(14);
    // Saving writes the palette's text and formatting to 定型文.rtf and ends with the notice hidden.
    palette->新規保存->click();
    ASSERT_TRUE(QFileInfo::exists(path(QStringLiteral("Database/RT定型文/定型文.rtf"))));
    EXPECT_FALSE(palette->Label1->isVisibleTo(palette));

    keywords->setText(QStringLiteral("書きかけ"));
    // Command1 only hides the palette; the unsaved text stays until the next opening reloads the
    // saved template.
    palette->Command1->click();
    EXPECT_FALSE(IsWindowShown(*palette));
    EXPECT_EQ(keywords->text(), QStringLiteral("書きかけ"));  // kept while hidden
    openPalette();
    EXPECT_EQ(keywords->text(), QStringLiteral("天気\r\n散歩\r\n"));
    keywords->select(0, 2);
    EXPECT_EQ(keywords->selColor(), 16711680);
    EXPECT_EQ(keywords->selFontSize(), 14.0);
}

TEST_F(TopicPaletteTest, TheSaveNoticeBlinksTwiceAndEndsHidden)
{
    openPalette();
    keywords->setText(QStringLiteral("天気\r\n"));
    auto* seen = new NoticeWatchingWait(palette->Label1, clock);
    // After the first swap the service owns the watcher; the second swap gives it back to
    // watching, which frees it at the end of the test, so seen stays valid throughout.
    std::unique_ptr<WaitService> watching(seen);
    std::swap(services().wait, watching);
    palette->新規保存->click();
    // The notice blinks on and off twice in four 200 ms pauses.
    const std::vector<std::pair<int, bool>> expected = {{200, true}, {200, false}, {200, true}, {200, false}};
    EXPECT_EQ(seen->seen, expected);
    std::swap(services().wait, watching);
    EXPECT_FALSE(palette->Label1->isVisibleTo(palette));
    EXPECT_EQ(palette->Label1->text(), QStringLiteral("保存しました。"));
}

TEST_F(TopicPaletteTest, AFailedSaveIsReportedAndNotCalledSaved)
{
    openPalette();
    keywords->setText(QStringLiteral("天気\r\n"));
    // A first save that succeeds gives the bytes the failed save must leave untouched.
    palette->新規保存->click();
    const QByteArray saved = ReadFileBytes(TemplateFilePath());
    ReadOnlyFolder readOnly(path(QStringLiteral("Database/RT定型文")));
    // Without a read-only folder the failure cannot be produced, so the test is skipped.
    if (!readOnly.active()) GTEST_SKIP() << "no way to make a folder read-only here";
    keywords->setText(QStringLiteral("新しい話題\r\n"));
    // The queued OK answers the error box the failed save shows.
    boxes->answer(Msg::OK);
    const qint64 waitedBefore = waits->waitedMs();
    palette->新規保存->click();
    ASSERT_EQ(boxes->shown().size(), 1u);
    EXPECT_TRUE(boxes->shown()[0].text.contains(QStringLiteral("日記のネタを保存できませんでした。")));
    EXPECT_TRUE(boxes->shown()[0].text.contains(QStringLiteral("ファイルやフォルダーの読み書きが許可されていません。")))
        << boxes->shown()[0].text.toStdString();
    EXPECT_TRUE(boxes->shown()[0].text.contains(QStringLiteral(
        "入力した内容は画面に残っています。ディスクの空き容量や保存先を確かめてから、もう一度保存してください。")));
    EXPECT_TRUE(keywords->text().contains(QStringLiteral("新しい話題")));
    // No time passes, so a failed save never blinks the notice, and the typed text stays in the
    // box.
    EXPECT_EQ(waits->waitedMs(), waitedBefore);
    EXPECT_FALSE(palette->Label1->isVisibleTo(palette));
    EXPECT_EQ(ReadFileBytes(TemplateFilePath()), saved);
}

TEST_F(TopicPaletteTest, LoadingKeepsTheTextWithoutAFileAndReportsABrokenOne)
{
    keywords->setText(QStringLiteral("いまの話題"));
    // With no template file the load keeps the current text and creates the folder.
    LoadTemplateText();
    EXPECT_EQ(keywords->text(), QStringLiteral("いまの話題"));
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("Database/RT定型文"))).isDir());

    WriteFileBytes(TemplateFilePath(), QByteArray("{\\rtf1 {\\b never closed"));
    const QByteArray broken = ReadFileBytes(TemplateFilePath());
    boxes->answer(Msg::OK);
    // A broken template file brings up a box naming its path, keeps the current text and leaves
    // the file as it was.
    LoadTemplateText();
    // The test is skipped when the reader accepts this unclosed RTF without an error.
    if (boxes->shown().empty()) GTEST_SKIP() << "the reader accepts this file";
    EXPECT_TRUE(boxes->shown()[0].text.contains(TemplateFilePath()));
    EXPECT_EQ(keywords->text(), QStringLiteral("いまの話題"));
    EXPECT_EQ(ReadFileBytes(TemplateFilePath()), broken);
}

TEST_F(TopicPaletteTest, StartUpLoadsTheTemplate)
{
    RichTextBox written;
    written.setText(QStringLiteral("旅行\r\n読書\r\n"));
    // The folder must exist before the template can be saved into it.
    MakeFolderTree(path(QStringLiteral("Database/RT定型文")));
    ASSERT_TRUE(written.saveRtf(TemplateFilePath()));
    // Start-up loads the template into the palette without showing the palette.
    StartApplication();
    EXPECT_EQ(form6().RichTextBox1->text(), QStringLiteral("旅行\r\n読書\r\n"));
    EXPECT_FALSE(IsWindowShown(form6()));
}

TEST_F(TopicPaletteTest, ADroppedKeywordIsCopiedIntoTheEntryAndHidesThePalette)
{
    openPalette();
    keywords->setText(QStringLiteral("天気 散歩\r\n"));
    keywords->setSelStart(1);
    // The click selects 天気 with its space, which copy then places on the clipboard as the drag
    // data.
    palette->RichTextBox1_Click();
    keywords->copy();
    const QMimeData* data = QApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    const int changesBefore = gEntryChangeCount;
    const QPoint at = editor->cursorRect().center();
    // The drag-enter is sent first, because a drop on a view that never accepted the enter is not
    // handled.
    QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(editor->viewport(), &enter);
    QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(editor->viewport(), &drop);
    // The drop is taken as a copy: the entry gains the keyword and counts a change, the palette
    // hides, and its own text is unchanged.
    EXPECT_EQ(drop.dropAction(), Qt::CopyAction);
    EXPECT_TRUE(editor->text().startsWith(QStringLiteral("天気 "))) << editor->text().toStdString();
    EXPECT_GT(gEntryChangeCount, changesBefore);
    EXPECT_FALSE(IsWindowShown(*palette));
    EXPECT_EQ(keywords->text(), QStringLiteral("天気 散歩\r\n"));
}

TEST_F(TopicPaletteTest, ResizeFitsTheEditorAndLeavesItWhenTooSmall)
{
    palette->resize(TwipsToPx(6000), TwipsToPx(9000));
    // Form_Resize sizes Frame2 to the form and the editor to the form minus 420 twips across and
    // 2620 down.
    palette->Form_Resize();
    EXPECT_EQ(palette->Frame2->size(), palette->size());
    EXPECT_EQ(palette->RichTextBox1->width(), TwipsToPx(6000 - 120 - 300));
    EXPECT_EQ(palette->RichTextBox1->height(), TwipsToPx(9000 - 1920 - 700));
    const QSize fitted = palette->RichTextBox1->size();
    // At 3000x2000 the editor's height would drop below zero, so its previous size is left as it
    // was.
    palette->resize(TwipsToPx(3000), TwipsToPx(2000));
    palette->Form_Resize();
    EXPECT_EQ(palette->Frame2->size(), palette->size());
    EXPECT_EQ(palette->RichTextBox1->size(), fitted);
}

TEST_F(TopicPaletteTest, PointerHelpOverTheControls)
{
    const std::pair<QWidget*, QString> cases[] = {
        {palette->Command1, QStringLiteral("このフォームを非表示にします。")},
        {palette->Command3, QStringLiteral("指定されたフォント、文字大きさを範囲選択に適用します。")},
        {palette->新規保存, QStringLiteral("入力されたキーワードを保存します。")},
        {palette->Frame2, QString()},
        {palette->Frame8, QString()},
    };
    for (const auto& [control, text] : cases) {
        // Seeding the help line before each event makes an unchanged line fail the check.
        ShowMouseHelp(QStringLiteral("before"));
        QMouseEvent move(QEvent::MouseMove, QPointF(3, 3), QPointF(3, 3), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(control, &move);
        EXPECT_EQ(mdiForm1().Label1->text(), text);
    }
    ShowMouseHelp(QStringLiteral("before"));
    // Over the keyword box, the help follows the pointer's height: 3200 twips falls in the band of
    // the hide hint.
    palette->RichTextBox1_MouseMove(MouseArgs{0, 0, 100, 3200});
    EXPECT_EQ(mdiForm1().Label1->text(), QStringLiteral("ドラッグ＆ドロップが終了するとこのフォームは非表示になります。"));

    const std::pair<QComboBox*, QString> focusCases[] = {
        {palette->Combo1, QStringLiteral("範囲選択されたキーワードのフォントを変更します。　適用で変更になります。")},
        {palette->Combo2, QStringLiteral("範囲選択されたキーワードの文字大きさを変更します。　適用で変更になります。")},
    };
    for (const auto& [box, text] : focusCases) {
        // Focus entering a combo box shows its help, checked from an empty line.
        ShowMouseHelp(QString());
        QFocusEvent focus(QEvent::FocusIn);
        QCoreApplication::sendEvent(box, &focus);
        EXPECT_EQ(mdiForm1().Label1->text(), text);
    }
}
