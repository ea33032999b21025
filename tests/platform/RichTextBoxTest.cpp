/*
 * Drives a RichTextBox through a small subclass, Editor, by sending it key, mouse and drag events
 * and reading back its text, selection and character formats. Editor counts each onChange callback
 * and each time mime data is built from the selection, and most tests check those counts alongside
 * the text. Positions given to select, selStart and selLength count a line break as two
 * characters, CR then LF, while the QTextDocument underneath holds one paragraph per line. RTF is
 * set and read with setRtf and rtf, and files with loadRtf, saveRtf and savePlainText; a default
 * format is set first wherever read-back formats are compared.
 */
#include <QApplication>
#include <QMimeData>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QUrl>
#include <gtest/gtest.h>
#include <optional>

#include "RtfTestSupport.h"
#include "platform/Cp932.h"
#include "platform/RichTextBox.h"
#include "tests/support/OutsidePrograms.h"
#include "tests/support/TestDoubles.h"

namespace {

// Reaches the clipboard and drop hooks that QTextEdit keeps protected.
class Editor : public RichTextBox {
public:
    // Gives the widget a known size, so that cursorRect and the event points built from it fall
    // inside the viewport, and counts every onChange the box raises.
    Editor()
    {
        resize(400, 300);
        onChange = [this] { ++changes; };
    }
    // Counts each time the box builds mime data from its selection, so a test can tell how many
    // copies or drags began.
    QMimeData* createMimeDataFromSelection() const override
    {
        ++selectionsTaken;
        return RichTextBox::createMimeDataFromSelection();
    }
    using RichTextBox::insertFromMimeData;
    using RichTextBox::canInsertFromMimeData;
    int changes = 0;
    mutable int selectionsTaken = 0;  // for a copy or a drag
};

// Sends only a press, never a release, straight to the widget; text is what the press types and
// stays empty for keys that type nothing, such as F1 or Backspace.
void Key(QWidget* w, int key, const QString& text = QString(), Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(w, &press);
}

// A release reports no button held and every other type reports the left button, as a real left
// click does; the event goes to the viewport because QTextEdit takes its mouse input there.
void Mouse(Editor& e, QEvent::Type type, QPoint at)
{
    QMouseEvent ev(type, at, e.viewport()->mapToGlobal(at), Qt::LeftButton,
                   type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(e.viewport(), &ev);
}

class RichTextBoxTest : public DiaryTest {};

TEST_F(RichTextBoxTest, RaisesOneChangePerLoadAndPerEmptying)
{
    Editor e;
    e.setDefaultFormat(QStringLiteral("Meiryo UI"), 11, 0);
    const QString path = TestDataPath(QStringLiteral("rtf/richedit_cp932.rtf"));
    // Each load counts as one change, even when the same file is loaded again.
    ASSERT_TRUE(e.loadRtf(path));
    EXPECT_EQ(e.changes, 1);
    ASSERT_TRUE(e.loadRtf(path));
    EXPECT_EQ(e.changes, 2);

    // A broken or missing file leaves the editor and the count alone.
    const QString before = e.text();
    // An RTF cut short before its closing brace fails to read, as does a path that does not exist.
    EXPECT_FALSE(e.setRtf("{\\rtf1 cut"));
    EXPECT_FALSE(e.loadRtf(QStringLiteral("/nonexistent/T20190509.rtf")));
    EXPECT_EQ(e.changes, 2);
    EXPECT_EQ(e.text(), before);

    e.clear();
    EXPECT_EQ(e.changes, 3);
    e.clear();  // already empty
    EXPECT_EQ(e.changes, 3);
    e.setText(QStringLiteral("キーワード"));
    EXPECT_EQ(e.changes, 4);

    // Typing and deleting: one change per key.
    e.setSelStart(5);
    // Position 5 is the end of the five-character keyword, so a is appended and Backspace removes
    // it again: two keys, two changes, 4 + 2 = 6.
    Key(&e, Qt::Key_A, QStringLiteral("a"));
    Key(&e, Qt::Key_Backspace);
    EXPECT_EQ(e.changes, 6);
    EXPECT_EQ(e.text(), QStringLiteral("キーワード"));
}

TEST_F(RichTextBoxTest, TextAndSelectionCountLineBreaksAsCrLf)
{
    Editor e;
    // A bare LF and a CRLF both read back as CRLF, and the blank line keeps its own CRLF, giving
    // 11 positions.
    e.setText(QStringLiteral("ab\ncd\r\n\r\ne"));
    EXPECT_EQ(e.text(), QStringLiteral("ab\r\ncd\r\n\r\ne"));
    // start and length are what is asked for; readStart and readLength are what the box reports
    // once the selection is fitted to whole breaks and to the text's bounds.
    struct Case {
        int start, length;
        const char* selected;  // with "\n" for a break
        int readStart, readLength;
    };
    // Positions run a0 b1 CR2 LF3 c4 d5 CR6 LF7 CR8 LF9 e10; for example {3,3} begins on the LF at
    // 3, so the box starts at 4 and keeps c and d only, length 2, and {-3,2} begins at 0.
    const Case cases[] = {
        {0, 2, "ab", 0, 2},
        {2, 1, "\n", 2, 2},   // the CR alone selects the whole break
        {2, 2, "\n", 2, 2},   // CR and LF
        {4, 2, "cd", 4, 2},
        {3, 3, "cd", 4, 2},   // from the LF: the next line's start
        {0, 11, "ab\ncd\n\ne", 0, 11},
        {10, 5, "e", 10, 1},  // past the end
        {-3, 2, "ab", 0, 2},
    };
    for (const Case& c : cases) {
        e.select(c.start, c.length);
        // selectedText gives U+2029 at a paragraph boundary, which is turned into LF to match the
        // cases.
        EXPECT_EQ(e.textCursor().selectedText().replace(QChar(0x2029), QLatin1Char('\n')),
                  QString::fromUtf8(c.selected)) << c.start << "," << c.length;
        EXPECT_EQ(e.selStart(), c.readStart) << c.start;
        EXPECT_EQ(e.selLength(), c.readLength) << c.start;
    }
    e.select(4, 2);
    // setSelStart drops the selection to a caret; setSelLength(3) then takes CR8, LF9 and e10,
    // which in the document is one paragraph separator and e.
    e.setSelStart(8);
    EXPECT_EQ(e.selStart(), 8);
    EXPECT_EQ(e.selLength(), 0);
    e.setSelLength(3);
    EXPECT_EQ(e.textCursor().selectedText(), QStringLiteral("\u2029e"));
}

TEST_F(RichTextBoxTest, MixedSelectionsReadAsNoSingleValue)
{
    Editor e;
    e.setDefaultFormat(QStringLiteral("Meiryo UI"), 11, 0);
    e.setText(QStringLiteral("赤青\r\n黒"));
    // Only the first character gets colour 255, size 14, bold and the Gothic face; the second then
    // gets colour 16711680 and nothing else.
    e.select(0, 1);
    e.setSelColor(255);
    e.setSelFontSize(14);
    e.setSelBold(true);
    e.setSelFontName(QStringLiteral("ＭＳ Ｐゴシック"));
    e.select(1, 1);
    e.setSelColor(16711680);

    // nullopt stands for a selection whose characters differ in that property, so no single value
    // can be read.
    struct Case {
        int start, length;
        std::optional<int> colour;
        std::optional<double> size;
        std::optional<bool> bold;
        std::optional<QString> font;
    };
    const std::optional<QString> meiryo = QStringLiteral("Meiryo UI");
    // Positions are 赤0 青1 CR2 LF3 黒4; {0,2} differs in everything, {1,5} differs only in colour,
    // {4,1} is black with the default colour 0, and the caret at 1 reads the format of 赤 before
    // it.
    const Case cases[] = {
        {0, 1, 255, 14.0, true, QStringLiteral("ＭＳ Ｐゴシック")},
        {1, 1, 16711680, 11.0, false, meiryo},
        {0, 2, std::nullopt, std::nullopt, std::nullopt, std::nullopt},
        {1, 5, std::nullopt, 11.0, false, meiryo},  // blue and black, the break included
        {4, 1, 0, 11.0, false, meiryo},
        {1, 0, 255, 14.0, true, QStringLiteral("ＭＳ Ｐゴシック")},  // the caret takes the format before it
    };
    for (const Case& c : cases) {
        e.select(c.start, c.length);
        EXPECT_EQ(e.selColor(), c.colour) << c.start << "," << c.length;
        EXPECT_EQ(e.selFontSize(), c.size) << c.start << "," << c.length;
        EXPECT_EQ(e.selBold(), c.bold) << c.start << "," << c.length;
        EXPECT_EQ(e.selFontName(), c.font) << c.start << "," << c.length;
    }
    EXPECT_NE(e.selColor(), std::optional<int>(0));

    // With nothing selected the caret's format is set: typing uses it.
    e.setSelStart(5);
    // With no selection the colour and size go to the caret's format, and a size of 0 leaves 20 in
    // place.
    e.setSelColor(255);
    e.setSelFontSize(20);
    e.setSelFontSize(0);  // ignored
    Key(&e, Qt::Key_X, QStringLiteral("x"));
    // The typed x sits at 5, so selecting 5 to 6 reads back the format it was typed in.
    e.select(5, 1);
    EXPECT_EQ(e.selColor(), 255);
    EXPECT_EQ(e.selFontSize(), 20.0);
}

TEST_F(RichTextBoxTest, TitleStylingOfTheFirstBreakStaysOffTheNextLine)
{
    Editor e;
    e.setDefaultFormat(QStringLiteral("Meiryo UI"), 11, 0);
    e.setText(QStringLiteral("題名\r\n\r\n本文"));
    // indexOf gives 2 and p is 3, so select(p - 1, 1) selects the first break's CR at 0-based
    // position 2.
    const int p = e.text().indexOf(QStringLiteral("\r\n")) + 1;  // 1-based
    e.select(p - 1, 1);
    EXPECT_EQ(e.selFontSize(), 11.0);
    // Selecting 0 to 3 takes the title and its break, so the break gets the title's colour and
    // size as well.
    e.select(0, p);
    e.setSelColor(255);
    e.setSelFontSize(14);
    e.select(p - 1, 1);
    EXPECT_EQ(e.selFontSize(), 14.0);
    EXPECT_EQ(e.selColor(), 255);

    // Typing into the empty second line keeps the normal format.
    e.setSelStart(p + 1);
    // Position p + 1, which is 4, starts the empty second line; the a typed there must not take
    // the break's size 14 or colour 255.
    Key(&e, Qt::Key_A, QStringLiteral("a"));
    e.select(p + 1, 1);
    EXPECT_EQ(e.text(), QStringLiteral("題名\r\na\r\n本文"));
    EXPECT_EQ(e.selFontSize(), 11.0);
    EXPECT_EQ(e.selColor(), 0);

    // The break's size survives a save and a load.
    const QByteArray rtf = e.rtf();
    Editor back;
    ASSERT_TRUE(back.setRtf(rtf));
    // The reloaded break is checked alone for size, and the title without the break for colour.
    back.select(p - 1, 1);
    EXPECT_EQ(back.selFontSize(), 14.0);
    back.select(0, p - 1);
    EXPECT_EQ(back.selColor(), 255);
}

TEST_F(RichTextBoxTest, PlainTextCopyMatchesIconv)
{
    Editor e;
    // The text mixes tabs, quotes, a comma, half-width kana, a CRLF blank line and a character
    // outside the Basic Multilingual Plane.
    const QString text = QStringLiteral("日記①～－ｶﾞ\t\"a,b\"\r\n\r\n次の行😀");
    e.setText(text);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("T20190509.txt"));
    ASSERT_TRUE(e.savePlainText(path));

    // iconv converts the same text without the emoji, so its output is the expected bytes of all
    // but the last character.
    const ProgramRun iconv = RunProgram(QStringLiteral("iconv"), {QStringLiteral("-f"), QStringLiteral("UTF-8"), QStringLiteral("-t"), QStringLiteral("CP932")},
                                        QStringLiteral("日記①～－ｶﾞ\t\"a,b\"\r\n\r\n次の行").toUtf8());
    ASSERT_TRUE(iconv.succeeded()) << iconv.errors.toStdString();
    // The emoji, which CP932 lacks, is written as "?".
    EXPECT_EQ(ReadFileBytes(path), iconv.output + "?");
}

TEST_F(RichTextBoxTest, SavesAndLoadsRtfFiles)
{
    Editor e;
    e.setDefaultFormat(QStringLiteral("Meiryo UI"), 11, 0);
    ASSERT_TRUE(e.loadRtf(TestDataPath(QStringLiteral("rtf/richedit_cp932.rtf"))));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("T20190509.rtf"));
    ASSERT_TRUE(e.saveRtf(path));
    // What was written reads as what RichEdit wrote, format for format.
    QString written;
    // ReadRuns splits the written bytes into runs of text and format and puts the plain text in
    // written; both must equal what the fixture file holds.
    EXPECT_EQ(ReadRuns(ReadFileBytes(path), &written), RichEditFixtureRuns());
    EXPECT_EQ(written, kRichEditFixtureText);
    Editor back;
    back.setDefaultFormat(QStringLiteral("Meiryo UI"), 11, 0);
    ASSERT_TRUE(back.loadRtf(path));
    EXPECT_EQ(back.text(), e.text());
    // A saved file loaded again must give the same RTF bytes, so load and save are stable.
    EXPECT_EQ(back.rtf(), e.rtf());
    // Saving into a folder that does not exist returns false.
    EXPECT_FALSE(e.saveRtf(dir.filePath(QStringLiteral("missing/folder/x.rtf"))));
}

// A file past the reader's bounds shows its start only; the rest is kept
// and saved after what the user edited, so a save loses no text.
TEST_F(RichTextBoxTest, AFileTooLargeToShowKeepsItsUnshownTextThroughASave)
{
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg932{\\fonttbl{\\f0\\fcharset128 A;}}";
    QStringList lines;
    // Each of the kRtfMaxParagraphs + 5 paragraphs gets size \fs20, \fs21 or \fs22 by i % 3, so
    // the file is not of one format.
    for (int i = 0; i < kRtfMaxParagraphs + 5; ++i) {
        rtf += "\\fs" + QByteArray::number(20 + i % 3) + " \\'93\\'fa" + QByteArray::number(i) + "\\par\r\n";
        lines << QStringLiteral("日%1").arg(i);
    }
    rtf += '}';
    Editor e;
    e.setDefaultFormat(QStringLiteral("Meiryo UI"), 11, 255);
    const RtfResult r = e.setRtf(rtf);
    ASSERT_TRUE(r);
    // textOnly tells that the file went past the bounds, so only its text was taken and not its
    // formats.
    EXPECT_TRUE(r.textOnly);
    EXPECT_EQ(e.document()->blockCount(), kRtfMaxParagraphs);
    // text() still holds every line, shown or not, while the document holds only kRtfMaxParagraphs
    // blocks.
    EXPECT_EQ(e.text(), lines.join(QStringLiteral("\r\n")));
    e.selectAll();
    EXPECT_EQ(e.selColor(), 255) << "the shown text takes the default format";
    EXPECT_EQ(e.selFontSize(), 11.0);

    e.setSelStart(0);
    // A key typed at 0 edits the shown start; the unshown tail must follow unchanged in text() and
    // in the saved RTF.
    Key(&e, Qt::Key_A, QStringLiteral("a"));
    lines[0].prepend(QLatin1Char('a'));
    EXPECT_EQ(e.text(), lines.join(QStringLiteral("\r\n")));
    Editor back;
    ASSERT_TRUE(back.setRtf(e.rtf()));
    EXPECT_EQ(back.text(), e.text());
    QTextDocument whole;
    // Read straight into a plain document, the saved RTF gives the shown part and reports the rest
    // in unshownText; joined, they hold every line.
    const RtfResult again = ReadRtf(e.rtf(), whole);
    EXPECT_EQ(whole.toPlainText() + again.unshownText, lines.join(QLatin1Char('\n')));

    e.setText(QStringLiteral("new"));
    EXPECT_EQ(e.text(), QStringLiteral("new")) << "the unshown text belongs to the file it came from";
}

TEST_F(RichTextBoxTest, DoubleClickLeavesTheCaretAtTheClick)
{
    Editor e;
    e.setText(QStringLiteral("see http://example.com now"));
    e.show();
    int clicks = 0, doubles = 0, caret = -1, selected = -1;
    e.onClick = [&] { ++clicks; };
    e.onDoubleClick = [&] {
        ++doubles;
        caret = e.selStart();
        selected = e.selLength();
    };
    // r is the rect of position 0, used to make sure the click point lies to the right of the
    // text's start.
    const QRect r = e.cursorRect(QTextCursor(e.document()));
    QTextCursor at(e.document());
    at.setPosition(10);
    // Position 10 lies inside the link; one pixel right of that caret line maps back to 10.
    const QPoint point = e.cursorRect(at).center() + QPoint(1, 0);
    ASSERT_GT(point.x(), r.x());
    // The sequence a real double click makes: press, release, double-click, release, of which the
    // first press and release make the one click.
    Mouse(e, QEvent::MouseButtonPress, point);
    Mouse(e, QEvent::MouseButtonRelease, point);
    Mouse(e, QEvent::MouseButtonDblClick, point);
    Mouse(e, QEvent::MouseButtonRelease, point);
    EXPECT_EQ(doubles, 1);
    EXPECT_EQ(clicks, 1);
    // Where QTextEdit would select the word, the box reports the caret at the click with nothing
    // selected.
    EXPECT_EQ(caret, 10);
    EXPECT_EQ(selected, 0);
}

TEST_F(RichTextBoxTest, ADragWhoseFirstMoveLeavesTheEditorStartsOnce)
{
    Editor e;
    e.setText(QStringLiteral("散歩\r\n読書\r\n"));
    e.select(0, 3);  // the keyword and its line break, as the palette's pick selects it
    // Kept so that the selection can be checked after the drag.
    const int start = e.selStart(), length = e.selLength();
    e.show();
    QTextCursor inKeyword(e.document());
    inKeyword.setPosition(1);
    const QPoint onKeyword = e.cursorRect(inKeyword).center();
    Mouse(e, QEvent::MouseButtonPress, onKeyword);
    // A quick pull: the first move the editor is told of lies above it.
    // The drag ends at once here; its release never reaches the editor,
    // as after a real drop.
    const QPoint above(onKeyword.x(), -40);
    QMouseEvent move(QEvent::MouseMove, above, e.viewport()->mapToGlobal(above), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(e.viewport(), &move);
    // The move that leaves the editor starts one drag, which takes the selection once.
    ASSERT_EQ(e.selectionsTaken, 1);

    QTest::qWait(400);  // the editor's scrolling timer ticks every 100 ms
    // Four ticks give any later scroll or second drag time to show up as a second selection taken,
    // a moved selection or changed text.
    EXPECT_EQ(e.selectionsTaken, 1);
    EXPECT_EQ(e.selStart(), start);
    EXPECT_EQ(e.selLength(), length);
    EXPECT_EQ(e.text(), QStringLiteral("散歩\r\n読書\r\n"));
}

TEST_F(RichTextBoxTest, ReportsKeyCodesAndPointerHeightInTwips)
{
    Editor e;
    e.show();
    std::vector<std::pair<int, int>> keys;
    e.onKeyDown = [&](int code, int shift) { keys.emplace_back(code, shift); };
    Key(&e, Qt::Key_F1);
    Key(&e, Qt::Key_A, QStringLiteral("A"), Qt::ShiftModifier);
    Key(&e, Qt::Key_Return);
    // Every key press reaches onKeyDown, F1 included, though F1 types nothing; Shift is reported
    // as ShiftState::Shift and no modifier as 0.
    EXPECT_EQ(keys, (std::vector<std::pair<int, int>>{{112, 0}, {65, ShiftState::Shift}, {13, 0}}));
    EXPECT_EQ(e.text(), QStringLiteral("A\r\n"));  // F1 types nothing

    int y = -1;
    e.onMouseMove = [&](const MouseArgs& a) { y = a.y; };
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 40), e.viewport()->mapToGlobal(QPointF(5, 40)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(e.viewport(), &move);
    // The point is made relative to the editor by adding the viewport's offset, then turned into
    // twips at 15 per pixel; with the viewport at y 2, (40 + 2) * 15 = 630.
    EXPECT_EQ(y, (40 + e.viewport()->y()) * 15);
}

TEST_F(RichTextBoxTest, ShiftEnterBreaksTheLineLikeEnter)
{
    Editor e;
    e.setText(QStringLiteral("ab"));
    e.setSelStart(1);
    // QTextEdit makes Shift+Return a U+2028 soft break; here it must make a second paragraph, as
    // Return does.
    Key(&e, Qt::Key_Return, QStringLiteral("\r"), Qt::ShiftModifier);
    EXPECT_EQ(e.text(), QStringLiteral("a\r\nb"));
    EXPECT_EQ(e.document()->blockCount(), 2);
}

TEST_F(RichTextBoxTest, DropFromAnotherEditorIsACopyWithItsFormats)
{
    Editor palette, entry;
    palette.setDefaultFormat(QStringLiteral("Meiryo UI"), 11, 0);
    entry.setDefaultFormat(QStringLiteral("Meiryo UI"), 11, 0);
    palette.setText(QStringLiteral("散歩\r\n読書\r\n"));
    palette.select(0, 2);
    palette.setSelColor(255);
    palette.setSelBold(true);
    palette.select(0, 3);  // the keyword and its CR, as the pick selects it
    entry.setText(QStringLiteral("今日は"));
    entry.show();
    // Reset after setup so that only the drop is counted.
    entry.changes = 0;

    // The mime data a drag from the palette's selection carries.
    std::unique_ptr<QMimeData> data(palette.createMimeDataFromSelection());
    QTextCursor end(entry.document());
    end.movePosition(QTextCursor::End);
    // 20 pixels right of the text's end, so the drop lands after the last character.
    const QPoint at = entry.cursorRect(end).center() + QPoint(20, 0);
    // The drag enter comes first, since a QTextEdit only takes a drop after accepting its enter.
    QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(entry.viewport(), &enter);
    QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(entry.viewport(), &drop);

    EXPECT_TRUE(drop.isAccepted());
    // Both actions are offered and the box takes a copy, so the palette keeps its text.
    EXPECT_EQ(drop.dropAction(), Qt::CopyAction);
    // Only the keyword and one break arrive; the CR selected in the palette carries the whole
    // break.
    EXPECT_EQ(entry.text(), QStringLiteral("今日は散歩\r\n"));
    EXPECT_GE(entry.changes, 1);
    // Positions 3 and 4 are the dropped keyword, which keeps colour 255 and bold.
    entry.select(3, 2);
    EXPECT_EQ(entry.selColor(), 255);
    EXPECT_EQ(entry.selBold(), true);
    EXPECT_EQ(palette.text(), QStringLiteral("散歩\r\n読書\r\n"));
}

TEST_F(RichTextBoxTest, PasteKeepsOnlyWhatASaveKeeps)
{
    Editor e;
    e.setDefaultFormat(QStringLiteral("Meiryo UI"), 11, 0);
    QMimeData html;
    html.setHtml(QStringLiteral("<p><b style=\"color:#ff0000\">太字</b><i>斜体</i><u>下線</u>"
                                "<img src=\"x.png\"><a href=\"http://x\">link</a></p>"));
    e.insertFromMimeData(&html);
    // No object replacement character stands in for the image, so the text is only the four runs'
    // characters.
    EXPECT_EQ(e.text().toStdU32String(), QStringLiteral("太字斜体下線link").toStdU32String());
    for (QTextBlock b = e.document()->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            // Italic, underline, links and images are dropped, since a saved run keeps only
            // family, size, colour and bold.
            EXPECT_FALSE(f.fontItalic() || f.fontUnderline() || f.isAnchor() || f.isImageFormat())
                << it.fragment().text().toStdString();
        }
    e.select(0, 2);
    // #ff0000 arrives as 255, the low byte of the value holding red.
    EXPECT_EQ(e.selColor(), 255);
    EXPECT_EQ(e.selBold(), true);

    // Plain text takes the caret's format; a dropped file is refused.
    QMimeData plain;
    plain.setText(QStringLiteral("a\nb"));
    e.setSelStart(e.text().size());
    e.insertFromMimeData(&plain);
    // The pasted LF becomes a CRLF break, and the two lines take the caret's format.
    EXPECT_TRUE(e.text().endsWith(QStringLiteral("linka\r\nb")));
    QMimeData file;
    file.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/photo.jpg"))});
    // A local file's URL is refused outright.
    EXPECT_FALSE(e.canInsertFromMimeData(&file));
}

// A paste that would take the editor past the reader's bounds turns the whole
// content into its text, as a file past them opens, and loses none of it.
TEST_F(RichTextBoxTest, APastePastTheBoundsGoesTextOnlyAndKeepsEveryCharacter)
{
    const auto lines = [](int count, const QString& stem) {
        QStringList l;
        for (int i = 0; i < count; ++i) l << stem + QString::number(i);
        return l;
    };
    struct Case {
        const char* name;
        QStringList pasted;
        bool textOnly, partShown;
    };
    // Pasted lines join the he line and the tail line remains, so n pasted lines make n + 1
    // paragraphs: kRtfMaxParagraphs - 1 lines stay within the bound and kRtfMaxParagraphs lines go
    // one past.
    const Case cases[] = {
        {"lines up to the bound", lines(kRtfMaxParagraphs - 1, QString()), false, false},
        {"one line more", lines(kRtfMaxParagraphs, QString()), true, true},
        // Counted in the caret's 20 points; shown whole in the default 11.
        {"characters past the bound in the caret's size", {QString(70000, QLatin1Char('c'))}, true, false},
        {"characters past the bound, one line", {QString(kRtfMaxCharacters, QLatin1Char('c'))}, true, true},
        {"60,000 lines", lines(60000, QStringLiteral("長い貼り付けの行です。")), true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Editor e;
        e.setDefaultFormat(QStringLiteral("Meiryo UI"), 11, 0);
        std::optional<bool> told;
        // Called only when the paste turns the content text-only; its argument tells whether just
        // part of the content is shown.
        e.onTextOnlyPaste = [&](bool partShown) { told = partShown; };
        // The text begins with head in bold at \fs40, 20 points, and the selection then replaces
        // its a and d.
        e.setRtf("{\\rtf1\\ansi {\\b\\fs40 head}\\par tail\\par}");
        e.setSelStart(2);
        e.setSelLength(2);  // "ad" is replaced
        const int changes = e.changes;
        QMimeData paste;
        paste.setText(c.pasted.join(QLatin1Char('\n')));
        e.insertFromMimeData(&paste);
        EXPECT_EQ(e.text(), QStringLiteral("he") + c.pasted.join(QStringLiteral("\r\n")) + QStringLiteral("\r\ntail"));
        // One change per paste, even when the whole content is rebuilt as text.
        EXPECT_EQ(e.changes, changes + 1);
        EXPECT_EQ(told.has_value(), c.textOnly);
        if (told) {
            EXPECT_EQ(*told, c.partShown);
        }
        EXPECT_LE(e.document()->blockCount(), kRtfMaxParagraphs);
        // Position 0 is the h of head, bold from the RTF unless the content went text-only.
        e.setSelStart(0);
        e.setSelLength(1);
        EXPECT_EQ(e.selBold(), !c.textOnly) << "the text-only content takes the default format";
        // What a save writes holds all of it.
        Editor back;
        ASSERT_TRUE(back.setRtf(e.rtf()));
        EXPECT_EQ(back.text(), e.text());
    }
}

TEST_F(RichTextBoxTest, BackgroundColour)
{
    Editor e;
    // 13093375 is 0xC7C9FF; read from the low byte it gives red 255, green 201 and blue 199, the
    // colour the palette's Base must hold.
    e.setBackColor(13093375);
    EXPECT_EQ(e.backColor(), 13093375);
    EXPECT_EQ(e.palette().color(QPalette::Base), QColor(255, 201, 199));
}

}  // namespace
