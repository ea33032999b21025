/*
 * Tests the birth-date numerology: the digit-sum lines and final number computed from a birthday,
 * the description split into sentences, and the window that types those lines out character by
 * character with timed waits. Window tests set the birthday through gSettingValues[17]. They
 * observe the message boxes, the shell double that opens web pages and the main window's
 * hover-help label.
 */
#include <QDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <map>

#include "app/MDIForm1.h"
#include "core/AppWindows.h"
#include "core/Messages.h"
#include "core/SharedState.h"
#include "daytexts/Form71.h"
#include "daytexts/Numerology.h"
#include "daytexts/TextTables.h"
#include "diary/Form1.h"
#include "platform/Controls.h"
#include "tests/support/PointerInput.h"
#include "tests/support/ShellRequestsDouble.h"
#include "tests/support/TestDoubles.h"

namespace {

QString S(const char* utf8) { return QString::fromUtf8(utf8); }

}  // namespace

TEST(Numerology, DigitSumsReduceToTheFinalNumberOnTheirOwnLines)
{
    struct Case {
        QDate birthday;
        const char* line2;
        const char* line3;
        const char* line4;
        int number;
        int resultLine;
    };
    const Case cases[] = {
        {{1948, 11, 16}, "1＋9＋4＋8＋1＋1＋1＋6=31", "3+1＝4", "", 4, 4},
        {{1980, 1, 3}, "1＋9＋8＋0＋0＋1＋0＋3=22", "", "", 22, 3},
        {{1999, 9, 2}, "1＋9＋9＋9＋0＋9＋0＋2=39", "3+9＝12", "1＋2=3", 3, 5},
        {{1999, 9, 1}, "1＋9＋9＋9＋0＋9＋0＋1=38", "3+8＝11", "", 11, 4},
        {{1989, 9, 28}, "1＋9＋8＋9＋0＋9＋2＋8=46", "4+6＝10", "1＋0=1", 1, 5},
        {{2000, 1, 1}, "2＋0＋0＋0＋0＋1＋0＋1=4", "", "", 4, 3},
        {{1950, 9, 9}, "1＋9＋5＋0＋0＋9＋0＋9=33", "", "", 33, 3},
        {{1975, 12, 29}, "1＋9＋7＋5＋1＋2＋2＋9=36", "3+6＝9", "", 9, 4},
        {{2008, 1, 8}, "2＋0＋0＋8＋0＋1＋0＋8=19", "1+9＝10", "1＋0=1", 1, 5},
        {{812, 3, 4}, "0＋8＋1＋2＋0＋3＋0＋4=18", "1+8＝9", "", 9, 4},
    };
    for (const Case& c : cases) {
        const NumerologySteps steps = ComputeNumerology(c.birthday);
        // The date text is zero-padded, so year 812 adds a leading 0.
        EXPECT_EQ(steps.lines[1], c.birthday.toString(QStringLiteral("yyyyMMdd"))) << c.line2;
        EXPECT_EQ(steps.lines[2], S(c.line2));
        EXPECT_EQ(steps.lines[3], S(c.line3)) << c.line2;
        EXPECT_EQ(steps.lines[4], S(c.line4)) << c.line2;
        EXPECT_EQ(steps.number, c.number) << c.line2;
        EXPECT_EQ(steps.resultLine, c.resultLine) << c.line2;
    }
}

TEST(Numerology, EveryBirthdayOfTwoCenturiesEndsOnAFinalNumber)
{
    // Every day of 1900..2100 is checked against an independent reduction that repeats digit sums
    // until IsFinalNumber accepts.
    for (QDate d(1900, 1, 1); d <= QDate(2100, 12, 31); d = d.addDays(1)) {
        const NumerologySteps steps = ComputeNumerology(d);
        int sum = 0;
        // Eight digits sum to at most 72, so every sum has two digits and tens plus units is its
        // digit sum.
        for (const QChar c : d.toString(QStringLiteral("yyyyMMdd"))) sum += c.digitValue();
        while (!IsFinalNumber(sum)) sum = sum / 10 + sum % 10;
        ASSERT_EQ(steps.number, sum) << d.toString().toStdString();
        ASSERT_TRUE(steps.resultLine >= 3 && steps.resultLine <= 5);
        // The line just before the result line, the last computation, must hold text.
        ASSERT_EQ(steps.lines[steps.resultLine - 1].isEmpty(), false);
    }
}

TEST(Numerology, DescriptionBreaksAfterEveryIdeographicFullStopOnly)
{
    // Entries 2 to 4 of number 5 form its description. A CR follows each ideographic full stop but
    // not the half-width one, and the empty entry adds nothing.
    gNumerologyTexts.set({5, 2}, S("一文目です。二文目｡続きます。"));
    gNumerologyTexts.set({5, 3}, S("三文目です。"));
    gNumerologyTexts.set({5, 4}, QString());
    EXPECT_EQ(NumerologyDescriptionLines(5), S("一文目です。\r二文目｡続きます。\r三文目です。\r"));
    // The number sits between fixed words, followed by three spaces.
    EXPECT_EQ(NumerologyResultText(22), S("あなたの現世数は 22   です。"));
}

class NumerologyWindowTest : public DiaryTest {
protected:
    void SetUp() override
    {
        DiaryTest::SetUp();
        // Fixed so the runs do not depend on the real date.
        gRunToday = QDate(2024, 5, 9);
        InitTodayAndTextTables();
    }
    Form71& w() { return form71(); }
};

TEST_F(NumerologyWindowTest, TypesTheComputationThenTheReadingOfTheNumber)
{
    gSettingValues[17] = QStringLiteral("1948/1/6");  // 1+9+4+8+0+1+0+6 = 29, 2+9 = 11
    OpenNumerologyWindow();
    EXPECT_TRUE(IsWindowShown(w()));
    EXPECT_EQ(w().windowTitle(), S("環月数秘"));
    // The stored 1948/1/6 is shown zero-padded.
    EXPECT_EQ(w().Label4->text(), QStringLiteral("1948/01/06"));
    EXPECT_EQ(w().Label2[1]->text(), QStringLiteral("19480106"));
    EXPECT_EQ(w().Label2[2]->text(), S("1＋9＋4＋8＋0＋1＋0＋6=29"));
    EXPECT_EQ(w().Label2[3]->text(), S("2+9＝11"));
    EXPECT_EQ(w().Label2[4]->text(), S("あなたの現世数は 11   です。"));
    EXPECT_EQ(w().Label2[5]->text(), QString());
    EXPECT_EQ(gNumerologyNumber, 11);
    EXPECT_EQ(w().Label3[1]->text(), gNumerologyTexts(11, 1));
    // The reading breaks after every ideographic full stop, so each non-empty piece ends with one
    // and together they rebuild the description.
    const QStringList sentences = w().Label3[2]->text().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    EXPECT_GE(sentences.size(), 2);
    for (const QString& s : sentences) EXPECT_TRUE(s.endsWith(QChar(0x3002))) << s.toStdString();
    EXPECT_EQ(sentences.join(QString()), NumerologyDescription(11));
    // 0.05 s for each character of the typed lines.
    EXPECT_EQ(waits->waitedMs(), 50 * (8 + 18 + 6));
}

// Every reading as the window draws it: a sentence too long for the label
// breaks after a comma or where a run of hiragana ends, never inside a word
// (崩れません stays whole).
TEST_F(NumerologyWindowTest, ReadingsBreakTheirLinesBetweenPhrases)
{
    // Walks days from 1990 until twelve different final numbers each have a birthday.
    std::map<int, QDate> birthdays;
    for (QDate d(1990, 1, 1); birthdays.size() < 12; d = d.addDays(1)) birthdays.emplace(ComputeNumerology(d).number, d);
    const QString marks = S("。、");
    bool brokeASentence = false;
    for (const auto& [number, birthday] : birthdays) {
        gSettingValues[17] = birthday.toString(QStringLiteral("yyyy/MM/dd"));
        OpenNumerologyWindow();
        auto* label = dynamic_cast<PhraseWrapLabel*>(w().Label3[2]);
        ASSERT_NE(label, nullptr);
        const QStringList lines = label->shownText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        EXPECT_EQ(lines.join(QString()), NumerologyDescription(number)) << number;
        // More shown lines than newlines in the text means the label wrapped a sentence itself;
        // the final check needs at least one such case.
        brokeASentence = brokeASentence || lines.size() > label->text().count(QLatin1Char('\n'));
        for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
            const QChar last = lines[i].back(), next = lines[i + 1].front();
            const bool afterMark = marks.contains(last);
            // Hiragana occupy U+3041..U+309F. A break after hiragana counts only where the run
            // ends, with the next line starting on something else.
            const bool afterHiragana = last.unicode() >= 0x3041 && last.unicode() <= 0x309F &&
                                       !(next.unicode() >= 0x3041 && next.unicode() <= 0x309F);
            EXPECT_TRUE(afterMark || afterHiragana) << number << ": " << lines[i].toStdString() << " / "
                                                    << lines[i + 1].toStdString();
        }
        if (number == 4) {
            EXPECT_TRUE(label->shownText().contains(S("崩れません。"))) << label->shownText().toStdString();
        }
    }
    EXPECT_TRUE(brokeASentence) << "no reading is longer than its label: nothing was checked";
}

TEST_F(NumerologyWindowTest, NoBirthdayHidesTheWindowAndSaysWhereToEnterIt)
{
    // The window is shown first so the test can see it being hidden.
    ShowWindow(w());
    gSettingValues[17] = QString();
    boxes->answer(Msg::OK);
    ShowNumerology();
    EXPECT_FALSE(IsWindowShown(w()));
    ASSERT_EQ(boxes->shown().size(), 1u);
    const MessageBoxRequest& box = boxes->shown()[0];
    EXPECT_EQ(box.style, Msg::OKOnly | Msg::Information);
    for (const char* line : {"ユーザーの誕生日が入力されていないので", "環月数秘の表示が出来ません。",
                             "再起動時または各種設定画面のユーザー設定変更で", "入力してください。"})
        EXPECT_TRUE(box.text.contains(S(line))) << line;
    EXPECT_EQ(gMsgAnswer, Msg::OK);
}

TEST_F(NumerologyWindowTest, AStoredTextThatIsNoDateKeepsThePreviousReading)
{
    gSettingValues[17] = QStringLiteral("1948/11/16");
    OpenNumerologyWindow();
    gSettingValues[17] = S("昭和23年");
    boxes->answer(Msg::OK);
    ShowNumerology();
    ASSERT_EQ(boxes->shown().size(), 1u);
    // The box quotes the stored text. The window stays shown with that text as its birthday label,
    // while the reading of 1948/11/16, number 4, stays.
    EXPECT_EQ(boxes->shown()[0].text, S("入力した 昭和23年 は日付データとして認識出来ません。見直しをお願いします。"));
    EXPECT_EQ(boxes->shown()[0].style, Msg::OKOnly | Msg::NoIcon);
    EXPECT_TRUE(IsWindowShown(w()));
    EXPECT_EQ(w().Label4->text(), S("昭和23年"));
    EXPECT_EQ(w().Label2[4]->text(), S("あなたの現世数は 4   です。"));
    EXPECT_EQ(gNumerologyNumber, 4);
}

TEST_F(NumerologyWindowTest, BackButtonDuringTheTypingStopsItAndReturnsToTheDiary)
{
    gSettingValues[17] = QStringLiteral("1999/09/02");
    gNumerologyNumber = 0;
    gCurrentPage = PageTabNumerology;
    ShowWindow(w());
    // Pressed while the first characters are being typed.
    QTimer::singleShot(0, &w(), [this] { w().Command2_Click(); });
    ShowNumerology();
    EXPECT_FALSE(IsWindowShown(w()));
    EXPECT_EQ(gCurrentPage, PageTabDiary);
    EXPECT_LT(w().Label2[1]->text().size(), 8);
    EXPECT_EQ(w().Label2[2]->text(), QString());
    EXPECT_EQ(gNumerologyNumber, 0);
}

TEST_F(NumerologyWindowTest, WebPageButtonOpensTheConfiguredAddressWithANotice)
{
    struct Case {
        QByteArray ini;
        QString opened;
    };
    // Without a setting, kDefaultNumerologyPageAddress is opened; a configured web address
    // replaces it.
    const Case cases[] = {
        {{}, kDefaultNumerologyPageAddress},
        {"[General]\nNumerologyPageAddress=https://example.org/kangetsu\n", QStringLiteral("https://example.org/kangetsu")},
        // Only web addresses go to the shell, never a program.
        {"[General]\nNumerologyPageAddress=/usr/bin/xterm\n", QString()},
    };
    for (const Case& c : cases) {
        QDir().mkpath(path(QStringLiteral("DataCabinet")));
        WriteFileBytes(path(QStringLiteral("DataCabinet/開発者設定.ini")), c.ini);
        // Cleared each round so only this round's opening is counted.
        shell->opened.clear();
        QString noticeDuringWait;
        // The zero-delay timer runs during the button's wait and records the notice as it is then.
        // The notice must show even when nothing is opened, and be hidden afterwards.
        QTimer::singleShot(0, &w(), [&] { noticeDuringWait = form1().コメント表示->isVisible() ? form1().コメント表示->text() : QString(); });
        ShowWindow(form1());
        w().Command3_Click();
        if (c.opened.isEmpty()) {
            EXPECT_TRUE(shell->opened.empty());
        } else {
            ASSERT_EQ(shell->opened.size(), 1u) << c.opened.toStdString();
            EXPECT_EQ(shell->opened[0], QUrl(c.opened));
        }
        EXPECT_EQ(noticeDuringWait, S("環月数秘のサイトにアクセスします。"));
        EXPECT_FALSE(form1().コメント表示->isVisible());
    }
}

TEST_F(NumerologyWindowTest, TheDiaryPagesNoticeAndTabAreAskedOfTheShell)
{
    // Records each shell request as text, in the order made.
    RecordingShellRequests shellPart;
    ShowWindow(w());
    // Pressed again while the site opens: that press does nothing.
    QTimer::singleShot(0, &w(), [this] { w().Command3_Click(); });
    // The page notice shows and hides around the single opening, and the back button selects page
    // tab 1.
    w().Command3_Click();
    EXPECT_EQ(shell->opened.size(), 1u);
    w().Command2_Click();
    EXPECT_FALSE(IsWindowShown(w()));
    EXPECT_EQ(shellPart.requests, QStringList({S("showPageNotice 環月数秘のサイトにアクセスします。"),
                                               QStringLiteral("hidePageNotice"), QStringLiteral("selectPageTab 1")}));
}

TEST_F(NumerologyWindowTest, HoverHelpOfTheButtonsAndTheBackground)
{
    ShowWindow(w());
    const QPoint onBackground(4, 4);
    // Point (4, 4) is bare window background, not a child control.
    ASSERT_EQ(ControlUnderPointer(&w(), onBackground), &w());
    MovePointerTo(w().Command3);
    EXPECT_EQ(mdiForm1().Label1->text(), S("環月数秘のサイトにアクセスします。インターネットエクスプローラが必要です。"));
    MovePointerTo(w().Command2);
    EXPECT_EQ(mdiForm1().Label1->text(), S("この画面を閉じます。"));
    // Moving onto the background clears the help text.
    MovePointerTo(&w(), onBackground);
    EXPECT_EQ(mdiForm1().Label1->text(), QString());
}
