/*
 * Tests for the diary page's day-text labels: how the advice draw avoids repeating, how the advice
 * caption fades out and back in when it rotates, what hover help the page's controls give, and how
 * the message panel's close mark behaves. Random draws and waits come from test doubles, so a test
 * can queue draw values up front and read back the waits. A ColourRecorder filter records each
 * text colour the advice label passes through, together with its caption at that moment.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>

#include "app/MDIForm1.h"
#include "core/AppWindows.h"
#include "core/Messages.h"
#include "daytexts/TextTables.h"
#include "diary/DayTextLabels.h"
#include "diary/Form1.h"
#include "tests/support/PointerInput.h"
#include "tests/support/TestDoubles.h"

namespace {

// Every text colour a label is given, with the caption it had at that moment.
class ColourRecorder : public QObject {
public:
    // One recorded change: the colour the label's text had just taken, and the caption shown with
    // it.
    struct Step {
        QColor colour;
        QString text;
    };
    std::vector<Step> steps;
    // Runs for every event sent to the watched label, and records only palette changes. It returns
    // false so the label still handles each event. The static_cast assumes the filter is installed
    // only on a QLabel.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::PaletteChange) {
            auto* label = static_cast<QLabel*>(watched);
            steps.push_back({label->palette().color(QPalette::WindowText), label->text()});
        }
        return false;
    }
};

}  // namespace

class DayTextLabelsTest : public DiaryTest {
protected:
    // Calls mdiForm1() so the main window exists before any page is used. It then fills the eight
    // advice texts at indexes 1 to 8, leaving index 0 unused, so each draw index maps to a known
    // caption.
    void SetUp() override
    {
        DiaryTest::SetUp();
        mdiForm1();
        gAdviceCount = 8;
        for (int i = 1; i <= 8; ++i) gAdviceTexts[i] = QStringLiteral("助言その%1").arg(i);
    }
    QString mouseHelp() { return mdiForm1().Label1->text(); }
    // Gives the main window a fixed size in twips and maximises the page, so the controls have
    // real on-screen positions for the pointer helpers to aim at.
    void showPage()
    {
        mdiForm1().setGeometryTwips(90, 75, 15000, 10100);
        ShowWindowMaximised(form1());
    }
    // r for which the draw gives advice i of 8.
    static double drawFor(int i) { return (i - 1) / 8.0 + 0.01; }
};

// Each case lists a previous advice (or none), the queued draws, the advice expected, and how many
// draws must be left unused. The leftover count checks how many draws were taken. With last 3 and
// draws 3,3,3,3,5,7, the draw takes five values and returns 5. With five 3s it stops at the fifth
// and keeps 3, leaving the sixth value.
TEST_F(DayTextLabelsTest, DrawRepeatsOnlyWhileItHitsTheLastAdviceAndAtMostFiveTimes)
{
    struct Case {
        std::optional<int> last;
        std::vector<int> draws;
        int expected;
        size_t leftOver;
    };
    const Case cases[] = {
        {3, {3, 5, 7}, 5, 1},
        {3, {3, 3, 3, 3, 5, 7}, 5, 1},
        {3, {3, 3, 3, 3, 3, 5}, 3, 1},  // the fifth draw stands
        {std::nullopt, {3, 5}, 3, 1},   // before the first rotation any advice may come
        {8, {8, 1}, 1, 0},
    };
    for (const Case& c : cases) {
        // Clears any values left by the previous case, so each case consumes only its own draws.
        random->values.clear();
        for (int i : c.draws) random->values.push_back(drawFor(i));
        EXPECT_EQ(DrawAdviceIndex(c.last), c.expected);
        EXPECT_EQ(random->values.size(), c.leftOver);
    }
}

// The label starts at advice 2 with LastAdviceIndex 2. The first queued draw therefore repeats the
// last advice and is drawn again, and advice 6 is the caption expected after the fade.
TEST_F(DayTextLabelsTest, RotationFadesOutChangesTheCaptionUnseenAndFadesIn)
{
    Form1& f = form1();
    f.Label17->setText(QStringLiteral("助言その2"));
    f.LastAdviceIndex = 2;
    random->values = {drawFor(2), drawFor(6)};
    ColourRecorder recorder;
    f.Label17->installEventFilter(&recorder);
    f.Timer2_Timer();
    f.Label17->removeEventFilter(&recorder);

    const QString before = QStringLiteral("助言その2"), after = QStringLiteral("助言その6");
    // Five grey steps out (250 down to 50), one step to the band colour while the old caption is
    // still shown, then five steps back up with the new caption. That makes eleven palette
    // changes.
    const std::vector<std::pair<int, QString>> expected = {
        {250, before}, {200, before}, {150, before}, {100, before}, {50, before},
        {-1, before},  // the band's colour: the text vanishes before it changes
        {50, after},   {100, after},  {150, after},  {200, after},  {250, after},
    };
    ASSERT_EQ(recorder.steps.size(), expected.size());
    for (size_t k = 0; k < expected.size(); ++k) {
        const auto& [grey, text] = expected[k];
        // A negative grey marks the band-colour step; every other entry is a plain grey level with
        // equal red, green and blue.
        const QColor colour = grey < 0 ? QColor(52, 38, 25) : QColor(grey, grey, grey);
        EXPECT_EQ(recorder.steps[k].colour, colour) << k;
        EXPECT_EQ(recorder.steps[k].text, text) << k;
    }
    EXPECT_EQ(f.LastAdviceIndex, 6);
    EXPECT_EQ(waits->waitedMs(), 10 * 100) << "each grey step is followed by a tenth of a second";
}

TEST_F(DayTextLabelsTest, TimerTickDuringARotationStartsNoSecondOne)
{
    Form1& f = form1();
    // Three draws are queued; the nested tick must take none of them, so two remain after one
    // rotation.
    random->values = {drawFor(4), drawFor(7), drawFor(1)};
    // Arrives during the first wait of the fade.
    QTimer::singleShot(0, &f, [&f] { f.Timer2_Timer(); });
    f.Timer2_Timer();
    EXPECT_EQ(f.Label17->text(), QStringLiteral("助言その4"));
    EXPECT_EQ(random->values.size(), 2u);
    // The fade ended at full grey 250, so the nested tick did not leave the label part-way through
    // a second fade.
    EXPECT_EQ(f.Label17->palette().color(QPalette::WindowText), QColor(250, 250, 250));

    // The rotation timer is wired to the page.
    f.Timer2->setInterval(0);
    f.Timer2->start();
    QApplication::processEvents();
    f.Timer2->stop();
    EXPECT_EQ(f.Label17->text(), QStringLiteral("助言その7"));
}

TEST_F(DayTextLabelsTest, DayTextsExplainThemselvesOnHover)
{
    Form1& f = form1();
    // The page is shown maximised so that pointer moves land on real controls.
    showPage();
    const QString familyHelp = QStringLiteral("クリックした日付で登録されている家族の記念日を表示します。");
    struct Case {
        QWidget* control;
        QString anniversaries;  // caption of the family-anniversary label
        QString help;
    };
    // The last four cases probe the family-anniversary label. A caption of 10 characters still
    // gives the fixed help, while 11 characters gives the caption itself as help. The
    // surrogate-pair case shows the limit counts characters, not UTF-16 units: it is 11 units long
    // but still gets the fixed help.
    const Case cases[] = {
        {f.Image2, {}, QStringLiteral("この日記を継続するためのワンポイントアドバイスです。")},
        {f.Label17, {}, QStringLiteral("この日記を継続するためのワンポイントアドバイスです。継続は力です。")},
        {f.Label4, {}, QStringLiteral("クリックした日付の占いを表示します。")},
        {f.Label8, {}, QStringLiteral("クリックした日付で登録されている日本の記念日を表示します。")},
        {f.Text2->viewport(), {}, QStringLiteral("今月の占いを表示しています。")},
        {f.Label7, QStringLiteral("未登録"), familyHelp},
        {f.Label7, QStringLiteral("山田花子 誕生日 太"), familyHelp},  // 10 characters
        {f.Label7, QStringLiteral("山田花子 誕生日 太郎"), QStringLiteral("山田花子 誕生日 太郎")},  // 11
        {f.Label7, QStringLiteral("𠮷田花子 誕生日 太"), familyHelp},  // 10, one of them in two units
    };
    for (const Case& c : cases) {
        f.Label7->setText(c.anniversaries);
        // The help is reset before each move, so a case cannot pass on text left by the one
        // before.
        ShowMouseHelp(QStringLiteral("前の説明"));
        MovePointerTo(c.control);
        EXPECT_EQ(mouseHelp(), c.help) << c.anniversaries.toStdString();
    }
}

TEST_F(DayTextLabelsTest, CloseMarkShowsItsTooltipAndClosesPanelAndTooltip)
{
    Form1& f = form1();
    showPage();
    // The panel is shown and raised so the close mark on it can receive the pointer.
    f.Picture2->show();
    f.Picture2->raise();
    MovePointerTo(f.Label14);
    EXPECT_TRUE(f.Label15->isVisibleTo(&f));
    EXPECT_EQ(f.Label15->text(), QStringLiteral("メッセージを閉じます。"));
    // A point near the panel's lower-left corner. The assert below confirms it hits the panel
    // itself and not one of its children.
    const QPoint onPanel(5, f.Picture2->height() - 8);
    ASSERT_EQ(ControlUnderPointer(f.Picture2, onPanel), f.Picture2);
    MovePointerTo(f.Picture2, onPanel);
    EXPECT_FALSE(f.Label15->isVisibleTo(&f)) << "the pointer left the close mark for the panel";

    ClickAt(f.Label14);
    EXPECT_FALSE(f.Picture2->isVisibleTo(&f));
    // Showing the panel again must not bring back the tooltip that was open when it was closed.
    f.Picture2->show();
    EXPECT_FALSE(f.Label15->isVisibleTo(&f)) << "the panel shows again without the tooltip";
}
