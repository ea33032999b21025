/*
 * Tests the quick-button store, which keeps two caption/address pairs in a CP932 list file and
 * shows them on Form1 and Form3. It covers writing the defaults on first load, storing one pair
 * with Command7_Click, reading damaged files, the colour flash during the store pause, and Form3's
 * frame buttons. Each test starts in a DiaryTest folder with DataCabinet already made, and most
 * call LoadQuickButtons first so the boxes hold the stored pairs. The text typed into the boxes
 * differs from the stored pairs until the next load.
 */
#include <QDir>
#include <gtest/gtest.h>

#include "app/MDIForm1.h"
#include "core/AppWindows.h"
#include "diary/Form1.h"
#include "maintenance/Form3.h"
#include "maintenance/QuickButtons.h"
#include "platform/Cp932.h"
#include "tests/support/TestDoubles.h"

namespace {

// Looks at the boxes while the store pauses.
class WatchingWait : public InstantWait {
public:
    using InstantWait::InstantWait;
    // Calls watch before the inherited pause, so the test can read the widgets while the store is
    // mid-pause.
    void runEventsFor(int ms, bool userInput) override
    {
        if (watch) watch();
        InstantWait::runEventsFor(ms, userInput);
    }
    std::function<void()> watch;
};

}  // namespace

class QuickButtonsTest : public DiaryTest {
protected:
    void SetUp() override
    {
        DiaryTest::SetUp();
        // The list file sits in DataCabinet, so the folder is made before any test loads or
        // stores.
        QDir().mkpath(path(QStringLiteral("DataCabinet")));
        mdiForm1();
    }
    QString listFile() { return path(QStringLiteral("DataCabinet/クイックボタン.csv")); }
    // Pair k is checked in four places. Form1's label is offset by 3, so pair 1 is Label1[4]. The
    // address is checked only in Text2.
    void expectCaptionsShown(int k, const QString& caption, const QString& address)
    {
        EXPECT_EQ(form1().Label1[k + 3]->text(), caption);
        EXPECT_EQ(form3().Command5[k]->text(), caption);
        EXPECT_EQ(form3().Text1[k]->text(), caption);
        EXPECT_EQ(form3().Text2[k]->text(), address);
    }
    // Fills only Form3's boxes; nothing reaches the file until Command7_Click.
    void type(int k, const QString& caption, const QString& address)
    {
        form3().Text1[k]->setText(caption);
        form3().Text2[k]->setText(address);
    }
};

TEST_F(QuickButtonsTest, FirstStartWritesTheDefaultPairs)
{
    LoadQuickButtons();
    const QuickButton one = QuickButtonDefault(1), two = QuickButtonDefault(2);
    EXPECT_EQ(one.Caption, QStringLiteral("天気予報"));
    EXPECT_EQ(two.Caption, QStringLiteral("ファッションチェック"));
    for (const QuickButton& pair : {one, two}) EXPECT_TRUE(pair.Url.startsWith(QStringLiteral("https://")));
    // Each pair is one CRLF-ended line with both fields quoted and joined by a comma.
    EXPECT_EQ(ReadFileBytes(listFile()),
              Cp932Encode(QStringLiteral("\"天気予報\",\"%1\"\r\n\"ファッションチェック\",\"%2\"\r\n")
                              .arg(one.Url, two.Url)));
    // 天 is 0x93 0x56 in CP932: the file is not UTF-8.
    EXPECT_TRUE(ReadFileBytes(listFile()).startsWith("\"\x93\x56"));
    expectCaptionsShown(1, one.Caption, one.Url);
    expectCaptionsShown(2, two.Caption, two.Url);
    // Column 2 of gQuickButton is the pair's address.
    EXPECT_EQ(gQuickButton(2, 2), two.Url);
}

TEST_F(QuickButtonsTest, StoredPairsComeBackWholeOnTheNextLoad)
{
    LoadQuickButtons();
    struct Case {
        QString caption, address;
    };
    // Covers a comma inside a caption, an empty address and an empty caption; quoting must bring
    // each back unchanged.
    const Case cases[] = {
        {QStringLiteral("晴れ,雨"), QStringLiteral("https://example.jp/a?x=1&y=2")},
        {QStringLiteral("ニュース"), QString()},
        {QString(), QStringLiteral("not an address")},
    };
    for (const Case& c : cases) {
        type(1, c.caption, c.address);
        form3().Command7_Click(1);
        EXPECT_EQ(form1().Label1[4]->text(), c.caption);
        // Writing over the boxes shows that the next load, not leftover text, restores the stored
        // pair.
        type(1, QStringLiteral("typed over"), QStringLiteral("typed over"));
        LoadQuickButtons();
        expectCaptionsShown(1, c.caption, c.address);
        EXPECT_EQ(gQuickButton(1, 2), c.address);
    }
}

TEST_F(QuickButtonsTest, StoringOnePairWritesTheOtherAsHeldNotAsTyped)
{
    LoadQuickButtons();
    const QuickButton two = QuickButtonDefault(2);
    type(2, QStringLiteral("未保存"), QStringLiteral("https://unsaved.example/"));
    type(1, QStringLiteral("ラジオ"), QStringLiteral("https://radio.example/"));
    // Pair 1 is taken from its boxes and pair 2 from the pair last loaded, so 未保存 never reaches
    // the file.
    form3().Command7_Click(1);
    EXPECT_EQ(ReadFileBytes(listFile()),
              Cp932Encode(QStringLiteral("\"ラジオ\",\"https://radio.example/\"\r\n\"%1\",\"%2\"\r\n")
                              .arg(two.Caption, two.Url)));
    // The edits stay in the boxes until the next load puts the stored pair back.
    EXPECT_EQ(form3().Text1[2]->text(), QStringLiteral("未保存"));
    EXPECT_EQ(form1().Label1[5]->text(), two.Caption);
    LoadQuickButtons();
    expectCaptionsShown(2, two.Caption, two.Url);
}

TEST_F(QuickButtonsTest, DamagedFileKeepsTheDefaultsForMissingFields)
{
    const QuickButton one = QuickButtonDefault(1), two = QuickButtonDefault(2);
    struct Case {
        QByteArray bytes;
        QString caption1, url1, caption2, url2;
    };
    // Missing fields keep their defaults. In the last case, the fields are read in sequence
    // (caption1, url1, caption2, url2) across the line breaks.
    const Case cases[] = {
        {"", one.Caption, one.Url, two.Caption, two.Url},
        {"\"A\",\"http://a.example/\"\r\n\"B\"\r\n", "A", "http://a.example/", "B", two.Url},
        {"\"A\"\r\n", "A", one.Url, two.Caption, two.Url},
        // Fields are taken in order, however the lines split them.
        {"\"A\"\r\n\"u1\",\"B\"\r\n\"u2\"\r\n", "A", "u1", "B", "u2"},
    };
    for (const Case& c : cases) {
        WriteFileBytes(listFile(), c.bytes);
        LoadQuickButtons();
        expectCaptionsShown(1, c.caption1, c.url1);
        expectCaptionsShown(2, c.caption2, c.url2);
        // The file is not rewritten behind the user's back.
        EXPECT_EQ(ReadFileBytes(listFile()), c.bytes);
    }
}

TEST_F(QuickButtonsTest, StoreFlashesBothBoxesLightCyanDuringThePause)
{
    LoadQuickButtons();
    // Replaces the services' wait so watch runs inside the store's pause. The raw pointer w is
    // kept because ownership moves to services().
    auto wait = std::make_unique<WatchingWait>(clock);
    WatchingWait* w = wait.get();
    services().wait = std::move(wait);
    Form3& hub = form3();
    const QColor before = hub.Text1[2]->palette().color(QPalette::Base);
    std::vector<QColor> seen;
    w->watch = [&] {
        seen.push_back(hub.Text1[2]->palette().color(QPalette::Base));
        seen.push_back(hub.Text2[2]->palette().color(QPalette::Base));
        // Saved before the pause.
        EXPECT_TRUE(Cp932Decode(ReadFileBytes(listFile())).contains(QStringLiteral("テレビ")));
    };
    type(2, QStringLiteral("テレビ"), QStringLiteral("https://tv.example/"));
    hub.Command7_Click(2);
    // Without at least one pause, the colour loop below would pass without checking anything.
    ASSERT_FALSE(seen.empty());
    // Both of pair 2's boxes must be light cyan, RGB 0,255,255, for every pause call.
    for (const QColor& c : seen) EXPECT_EQ(c, QColor(0, 255, 255));
    EXPECT_EQ(hub.Text1[2]->palette().color(QPalette::Base), before);
    EXPECT_EQ(hub.Text2[2]->palette().color(QPalette::Base), before);
}

TEST_F(QuickButtonsTest, FrameOpensAndClosesOnItsButtons)
{
    Form3& hub = form3();
    // Command2 shows Frame1, Command4 swaps it for Frame2, and Command15 hides Frame2.
    hub.Command2_Click();
    ASSERT_FALSE(hub.Frame1->isHidden());
    hub.Command4_Click();
    EXPECT_FALSE(hub.Frame2->isHidden());
    EXPECT_TRUE(hub.Frame1->isHidden());
    hub.Command15_Click();
    EXPECT_TRUE(hub.Frame2->isHidden());
}
