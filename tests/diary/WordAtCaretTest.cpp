/*
 * Tests the helpers that pick out the word around the caret in an entry's text and decide which
 * words become addresses to open, then the double-click handler that uses both. Each word case
 * gives a caret position and expects the word and its 1-based start. Each address case expects the
 * URL text or nothing. The handler cases check what the shell stub was asked to open and the
 * selection left behind.
 */
#include <gtest/gtest.h>

#include "diary/EntryToolbar.h"
#include "tests/diary/EntryTestFixture.h"

TEST(WordAtCaret, FindsTheWordAroundTheCaret)
{
    // The URL is 19 + 131 = 150 characters, longer than the 101 characters the word finder keeps.
    const QString longUrl = QStringLiteral("http://example.com/") + QString(131, QLatin1Char('a'));
    struct Case {
        QString text;
        int caret;
        QString word;
        int start;  // 1-based
    };
    // Caret and start count differently: caret 4 in the first case lies after the URL's first
    // character, whose 1-based start is 4; an empty text gives an empty word at start 1.
    const Case cases[] = {
        // Right after the first character of a URL.
        {QStringLiteral("見た http://a.jp/x 次"), 4, QStringLiteral("http://a.jp/x"), 4},
        // A URL at the very start, caret before or inside its first characters.
        {QStringLiteral("http://a.jp x"), 0, QStringLiteral("http://a.jp"), 1},
        {QStringLiteral("http://a.jp x"), 1, QStringLiteral("http://a.jp"), 1},
        {QStringLiteral("http://a.jp x"), 6, QStringLiteral("http://a.jp"), 1},
        // Caret before a word's first character: that word, not the one before.
        {QStringLiteral("http://a.jp b@c.jp"), 12, QStringLiteral("b@c.jp"), 13},
        // Line breaks, tabs, ideographic spaces and apostrophes end words.
        {QStringLiteral("first\r\nsecond"), 9, QStringLiteral("second"), 8},
        {QStringLiteral("a\tb\u3000c'd"), 5, QStringLiteral("c"), 5},
        {QStringLiteral("a\tb\u3000c'd"), 7, QStringLiteral("d"), 7},
        // Japanese punctuation is part of the word.
        {QStringLiteral("http://a.jpを見た"), 3, QStringLiteral("http://a.jpを見た"), 1},
        // At most 101 characters.
        {longUrl, 2, longUrl.left(101), 1},
        {QString(), 0, QString(), 1},
        {QStringLiteral("ab  "), 4, QString(), 5},
    };
    for (const Case& c : cases) {
        // Set to -1 first, so a call that never writes start fails the check on it.
        int start = -1;
        EXPECT_EQ(WordAtCaret(c.text, c.caret, start), c.word) << c.text.toStdString() << " @" << c.caret;
        EXPECT_EQ(start, c.start) << c.text.toStdString() << " @" << c.caret;
    }
}

TEST(WordAtCaret, OnlyWebAndMailAddressesAreOpened)
{
    struct Case {
        QString word;
        QString opened;  // empty: nothing
    };
    const Case cases[] = {
        {QStringLiteral("http://example.com/a?b=1"), QStringLiteral("http://example.com/a?b=1")},
        {QStringLiteral("https://example.org/page"), QStringLiteral("https://example.org/page")},
        {QStringLiteral("HTTP://EXAMPLE.COM"), {}},
        {QStringLiteral("http.bat"), {}},
        {QStringLiteral("httpd/../x.exe"), {}},
        {QStringLiteral("http://"), {}},
        {QStringLiteral("http:/etc/passwd"), {}},
        {QStringLiteral("user.name+tag@example.co.jp"), QStringLiteral("mailto:user.name+tag@example.co.jp?subject=")},
        // Full-width letters with an ASCII "@" go to the mail program as typed.
        {QStringLiteral("ｔａｒｏ@ｅｘａｍｐｌｅ．ｊｐ"), QStringLiteral("mailto:ｔａｒｏ@ｅｘａｍｐｌｅ．ｊｐ?subject=")},
        {QStringLiteral("taro＠example.jp"), {}},
        {QStringLiteral("mailto:a@b.jp"), {}},
        {QStringLiteral("日記@b.jp"), {}},
        {QStringLiteral("a@b.jp?cc=x@y.jp"), {}},
        {QStringLiteral("plain"), {}},
        {QString(), {}},
    };
    for (const Case& c : cases) {
        // No value means the word opens nothing; that is compared as an empty string against the
        // expected text.
        const std::optional<QUrl> url = WordActionAddress(c.word);
        EXPECT_EQ(url ? url->toString() : QString(), c.opened) << c.word.toStdString();
    }
}

class WordActionTest : public EntryTest {};

TEST_F(WordActionTest, ADoubleClickFlashesAndOpensTheWordUnderTheCaret)
{
    insertText(QStringLiteral("見た http://a.jp/x と mail@b.jp"));
    struct Case {
        int caret;
        QString opened;
        int selStart;
        int selLength;
    };
    // Caret 4 lies inside the 13-character URL that starts at index 3, caret 19 is at the start of
    // the 9-character mail address, and caret 1 falls inside the leading Japanese word, which
    // opens nothing.
    const Case cases[] = {
        {4, QStringLiteral("http://a.jp/x"), 3, 13},
        {19, QStringLiteral("mailto:mail@b.jp?subject="), 19, 9},
        {1, {}, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caret);
        // Forgets what earlier cases asked the shell stub to open.
        shell->opened.clear();
        editor->setSelStart(c.caret);
        page->RichTextBox1_DblClick();
        if (c.opened.isEmpty()) {
            EXPECT_TRUE(shell->opened.empty());
            continue;
        }
        ASSERT_EQ(shell->opened.size(), 1u);
        EXPECT_EQ(shell->opened[0].toString(), c.opened);
        EXPECT_EQ(editor->selStart(), c.selStart);
        EXPECT_EQ(editor->selLength(), c.selLength);
        // After the flash, the selected word is not left bold.
        EXPECT_EQ(editor->selBold(), false);
    }
    // At least two waits with input held happen across the two cases that open a word.
    EXPECT_GE(waits->inputHeldWaits(), 2);
}
