/*
 * Tests the diary page's editing toolbar on Form1, built on EntryTest, which starts the
 * application on 15 May 2024. The cases check the captions and the colour and bold buttons
 * together with the colour marker shapes. They also check the standard decoration, applied from F1
 * or its button using setting values 15 and 16, and the font and size boxes. One case chooses a
 * face with the pointer while nothing is selected. Others cover discarding edits after a question,
 * how changes are counted, the save button, and the pointer help shown in the MDI frame's Label1
 * for the editor's height bands and for each toolbar control.
 */
#include <QAbstractItemView>
#include <QFocusEvent>
#include <QFontInfo>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>

#include "app/MDIForm1.h"
#include "core/Messages.h"
#include "diary/EntryToolbar.h"
#include "diary/Form6.h"
#include "tests/diary/EntryTestFixture.h"
#include "tests/support/KeyboardInput.h"
#include "tests/support/PointerInput.h"

class EntryToolbarTest : public EntryTest {
protected:
    std::vector<bool> markers() const
    {
        // The three marker shapes, in order 1 to 3, one for each colour button.
        return {page->Shape5[1]->isVisibleTo(page), page->Shape5[2]->isVisibleTo(page),
                page->Shape5[3]->isVisibleTo(page)};
    }
};

TEST_F(EntryToolbarTest, CaptionsAreThoseOfTheDiary)
{
    EXPECT_EQ(page->Command7[4]->text(), QStringLiteral("太字にする"));
    EXPECT_EQ(page->Command7[5]->text(), QStringLiteral("標準の太さ"));
    EXPECT_EQ(page->Command5->text(), QStringLiteral("標準の装飾"));
    EXPECT_EQ(page->Command2->text(), QStringLiteral("保存"));
    EXPECT_EQ(page->Command4->text(), QStringLiteral("修正を戻す"));
    // At start only the first marker, the black one, is shown.
    EXPECT_EQ(markers(), (std::vector<bool>{true, false, false}));
}

TEST_F(EntryToolbarTest, ColourButtonsColourTheSelectionAndMoveTheMarker)
{
    insertText(QStringLiteral("abcdef"));
    struct Case {
        int button;
        int colour;
        std::vector<bool> shown;
    };
    // Per the help texts: button 2 is red (255), button 3 is blue (16711680), and button 1 is
    // black (0). Each case recolours the same selection, so the marker moves from the previous
    // case's colour.
    const Case cases[] = {
        {2, 255, {false, true, false}},
        {3, 16711680, {false, false, true}},
        {1, 0, {true, false, false}},
    };
    for (const Case& c : cases) {
        editor->select(1, 2);
        page->Command7[c.button]->click();
        EXPECT_EQ(editor->selColor(), c.colour) << c.button;
        EXPECT_EQ(markers(), c.shown) << c.button;
        // Focus must return to the editor after the click; the check is waived when the
        // application has no focus window.
        EXPECT_TRUE(editor->hasFocus() || !QApplication::focusWindow());
    }
    editor->select(0, 3);  // black and the automatic colour mixed with red
    page->Command7[2]->click();
    editor->select(2, 2);
    // With the caret collapsed at 2, the change handler sets the markers again; here the third one
    // is expected.
    page->RichTextBox1_Change();
    EXPECT_EQ(markers(), (std::vector<bool>{false, false, true}));
    page->Command7[4]->click();
    EXPECT_EQ(editor->selBold(), true);
    page->Command7[5]->click();
    EXPECT_EQ(editor->selBold(), false);
}

TEST_F(EntryToolbarTest, F1AndTheButtonApplyTheStandardDecoration)
{
    // Settings 15 and 16 give the standard colour and size. Worked: "255" and "11" lead to
    // selColor 255 and size 11.0.
    gSettingValues[15] = QStringLiteral("255");
    gSettingValues[16] = QStringLiteral("11");
    // The same checks run once for the F1 key and once for the Command5 button.
    for (bool byKey : {true, false}) {
        SCOPED_TRACE(byKey);
        editor->clear();
        insertText(QStringLiteral("abcdef"));
        editor->select(0, 6);
        editor->setSelColor(16711680);
        editor->setSelFontSize(20);
        editor->setSelBold(true);
        // The face is set here and must survive: the standard decoration resets colour, size and
        // bold, but not the font name.
        editor->setSelFontName(QStringLiteral("ＭＳ 明朝"));
        page->Combo2->setEditable(true);
        // The size box shows 20 beforehand, to prove the decoration rewrites it to 11.
        page->Combo2->setEditText(QStringLiteral("20"));
        if (byKey) QTest::keyClick(editor, Qt::Key_F1);
        else page->Command5->click();
        EXPECT_EQ(editor->selColor(), 255);
        EXPECT_EQ(editor->selFontSize(), 11.0);
        EXPECT_EQ(editor->selBold(), false);
        EXPECT_EQ(editor->selFontName(), QStringLiteral("ＭＳ 明朝"));
        EXPECT_EQ(page->Combo2->currentText(), QStringLiteral("11"));
        // Only the formatting changes; the text stays as it was.
        EXPECT_EQ(editor->text(), QStringLiteral("abcdef"));
    }
}

TEST_F(EntryToolbarTest, FontAndSizeBoxesSetTheSelection)
{
    insertText(QStringLiteral("abc"));
    // Only the fonts and sizes of this test are offered.
    page->Combo1->clear();
    page->Combo2->clear();
    page->Combo1->addItems({QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("ＭＳ 明朝")});
    page->Combo2->addItems({QStringLiteral("9"), QStringLiteral("18")});
    editor->select(0, 2);
    page->Combo1->setCurrentIndex(1);
    page->Combo1_Click();
    page->Combo2->setCurrentIndex(1);
    page->Combo2_Click();
    EXPECT_EQ(editor->selFontName(), QStringLiteral("ＭＳ 明朝"));
    EXPECT_EQ(editor->selFontSize(), 18.0);
    // "abc" is not a size, so choosing it leaves the selection at 18.
    page->Combo2->addItem(QStringLiteral("abc"));
    page->Combo2->setCurrentIndex(2);
    page->Combo2_Click();
    EXPECT_EQ(editor->selFontSize(), 18.0);
}

// Chosen from the opened list with the pointer, with nothing selected: the
// text typed next carries the face, also when a click into the editor puts
// the caret back where it was (below the text: at its end), and the face
// drawn is the installed font the Windows name stands for (a mincho for 明朝,
// a gothic for ゴシック).
TEST_F(EntryToolbarTest, AFaceChosenWithNothingSelectedIsTheFaceOfTheTextTypedNext)
{
    struct Case {
        const char* name;
        const char* drawn;
        bool clickBelowTheText;
    } cases[] = {
        {"ＭＳ Ｐ明朝", "Noto Serif CJK JP", false},
        {"ＭＳ Ｐゴシック", "Noto Sans CJK JP", false},
        {"ＭＳ Ｐ明朝", "Noto Serif CJK JP", true},
        {"ＭＳ Ｐゴシック", "Noto Sans CJK JP", true},
    };
    // The window is shown maximised so that real pointer clicks land. The first click puts the
    // focus into the editor.
    ShowWindowMaximised(*page);
    ClickAt(editor, QPoint(20, 10));
    for (const Case& c : cases) {
        const QString name = QString::fromUtf8(c.name);
        SCOPED_TRACE(c.name);
        const int index = page->Combo1->findText(name);
        ASSERT_GE(index, 0);
        // The box's arrow opens its list.
        ClickAt(page->Combo1, QPoint(page->Combo1->width() - 6, page->Combo1->height() / 2));
        QAbstractItemView* list = page->Combo1->view();
        ASSERT_TRUE(list->isVisible());
        // The entry is chosen by clicking the centre of its item rectangle in the list's viewport.
        ClickAt(list->viewport(), list->visualRect(list->model()->index(index, 0)).center());
        EXPECT_EQ(page->Combo1->currentText(), name);
        // Focus must be back in the editor, otherwise the typing below would not reach it.
        ASSERT_TRUE(editor->hasFocus());
        // The second pair of cases clicks low in the viewport, below the text, which puts the
        // caret back at the end.
        if (c.clickBelowTheText) ClickAt(editor->viewport(), QPoint(40, editor->viewport()->height() - 10));
        const int before = editor->textCursor().position();
        TypeText(editor, QStringLiteral("晴れ"));
        QTextCursor typed = editor->textCursor();
        ASSERT_EQ(typed.position(), before + 2);
        // charFormat reads the character before the cursor position, so before + 1 gives the first
        // typed character.
        typed.setPosition(before + 1);
        const QTextCharFormat format = typed.charFormat();
        EXPECT_EQ(format.fontFamilies().toStringList().value(0), name);
        EXPECT_EQ(editor->currentCharFormat().fontFamilies().toStringList().value(0), name);
        // QFontInfo reports the family actually drawn, which must be the expected installed font
        // and not the Windows name.
        EXPECT_EQ(QFontInfo(format.font()).family().toStdString(), c.drawn);
    }
}

TEST_F(EntryToolbarTest, DiscardAsksAndReloadsTheOpenDayNotTheShownMonth)
{
    insertText(QStringLiteral("stored"));
    ASSERT_TRUE(SaveDiaryEntry());
    insertText(QStringLiteral(" edited"));
    // A month arrow moved the calendar to July.
    gShownDate.DateText = QStringLiteral("2024/07/01");
    gShownDate.Month = 7;
    gShownDate.Day = 1;
    struct Case {
        int answer;
        QString text;
    };
    // "No" keeps the edited text and "Yes" reloads the saved file; each answer is also left in
    // gMsgAnswer.
    const Case cases[] = {{Msg::No, QStringLiteral("stored edited")}, {Msg::Yes, QStringLiteral("stored")}};
    for (const Case& c : cases) {
        boxes->answer(c.answer);
        page->Command4_Click();
        EXPECT_EQ(editor->text(), c.text);
        EXPECT_EQ(gMsgAnswer, c.answer);
    }
    // One question is shown per click, with a Yes/No question style.
    ASSERT_EQ(boxes->shown().size(), 2u);
    EXPECT_EQ(boxes->shown()[0].text, QStringLiteral("修正内容を破棄します。\r  \r実行しますか?\r  \r"));
    EXPECT_EQ(boxes->shown()[0].style, static_cast<int>(Msg::YesNo) | Msg::Question);
    // The reload targets the open day, so the shown date returns to 2024/05/15 and 1 July is not
    // loaded.
    EXPECT_EQ(gShownDate.DateText, QStringLiteral("2024/05/15"));
    EXPECT_FALSE(EntryIsModified());
}

TEST_F(EntryToolbarTest, ChangesCountAndCloseTheTopicPalette)
{
    ShowWindow(form6());
    ASSERT_TRUE(IsWindowShown(form6()));
    QTest::keyClicks(editor, QStringLiteral("ab"));
    EXPECT_FALSE(IsWindowShown(form6()));
    // Two keystrokes count as a single change. Label11 shows that count and gSelectedCell.
    EXPECT_EQ(gEntryChangeCount, 1);
    EXPECT_EQ(page->Label11->text(), QStringLiteral("Ed=1 Pt=%1").arg(gSelectedCell));
}

TEST_F(EntryToolbarTest, TheSaveButtonSavesOnlyAModifiedEntry)
{
    // The entry is unmodified, so the click writes no file. After typing, the click writes it and
    // clears the modified state.
    page->Command2->click();
    EXPECT_FALSE(QFileInfo::exists(entryPath(2024, 5, 15)));
    QTest::keyClicks(editor, QStringLiteral("ab"));
    page->Command2->click();
    EXPECT_TRUE(QFileInfo::exists(entryPath(2024, 5, 15)));
    EXPECT_FALSE(EntryIsModified());
}

TEST_F(EntryToolbarTest, PointerHelpOverTheEditorFollowsTheHeight)
{
    const QString saved = QStringLiteral("日記が入力や修正された場合、暦やメインメニューボタンをクリックすると保存されます。");
    const QString mail = QStringLiteral("メールアドレスを入力しダブルクリックするとアウトルックが起動します。");
    struct Case {
        int y;
        QString text;
    };
    // Worked bands of y: below 0 gives no text; 0–300 the first text; 301–700 the second; 701–1000
    // the third; 1001–1999 the save text; 2000–4000 the mail text; 4001–6000 the save text again;
    // above 6000 no text. As the cases show, each band includes its upper border.
    const Case cases[] = {
        {-1, {}},
        {0, QStringLiteral("先頭行に　Enter を挿入すると　見出用として文字が装飾されます。")},
        {300, QStringLiteral("先頭行に　Enter を挿入すると　見出用として文字が装飾されます。")},
        {301, QStringLiteral("装飾は各種設定のユーザー設定変更で変更出来ます。")},
        {700, QStringLiteral("装飾は各種設定のユーザー設定変更で変更出来ます。")},
        {701, QStringLiteral("URLを入力しダブルクリックするとインターネットエクスプローラが起動します。")},
        {1000, QStringLiteral("URLを入力しダブルクリックするとインターネットエクスプローラが起動します。")},
        {1001, saved},
        {1999, saved},
        {2000, mail},
        {4000, mail},
        {4001, saved},
        {6000, saved},
        {6001, {}},
    };
    for (const Case& c : cases) {
        // The label is set to "before" first, so an empty expected text proves the handler clears
        // it.
        ShowMouseHelp(QStringLiteral("before"));
        page->RichTextBox1_MouseMove(MouseArgs{0, 0, 100, c.y});
        EXPECT_EQ(mdiForm1().Label1->text(), c.text) << c.y;
    }
}

TEST_F(EntryToolbarTest, PointerHelpOverTheToolbar)
{
    struct Case {
        QWidget* control;
        QString text;
    };
    const Case cases[] = {
        {page->Command3, QStringLiteral("日記のネタ　を表示します。気に入った内容をドラッグアンドドロップしてください。")},
        {page->Command4, QStringLiteral("修正した内容を破棄して保存されているデータに戻します。")},
        {page->Command5, QStringLiteral("変更した文字装飾を標準に設定します。設定値は各種設定で変更できます。")},
        {page->Command7[1], QStringLiteral("選択されている文字列を黒に変更します。")},
        {page->Command7[2], QStringLiteral("選択されている文字列を赤に変更します。")},
        {page->Command7[3], QStringLiteral("選択されている文字列を青に変更します。")},
        {page->Command7[4], QStringLiteral("選択されている文字列を太字に変更します。")},
        {page->Command7[5], QStringLiteral("選択されている文字列を標準太さに変更します。")},
    };
    for (const Case& c : cases) {
        // The label is cleared, then a move at (3,3) inside each control must set that control's
        // text.
        ShowMouseHelp(QString());
        QMouseEvent move(QEvent::MouseMove, QPointF(3, 3), QPointF(3, 3), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(c.control, &move);
        EXPECT_EQ(mdiForm1().Label1->text(), c.text);
    }
    // The font box gives its help on focus, not on pointer movement.
    QFocusEvent focus(QEvent::FocusIn);
    QCoreApplication::sendEvent(page->Combo1, &focus);
    EXPECT_EQ(mdiForm1().Label1->text(), QStringLiteral("選択されている文字列のフォントを変更します。"));
}
