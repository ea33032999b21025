/*
 * Checks the diary page's five tabs: how they look on a new page, what selecting or clicking each
 * one does, the help line shown on hover, and how a quick button's name wraps. SetUp builds the
 * frame and the diary page, makes the diary tab current and fills quick-button rows 1 and 2 with a
 * name (column 1) and an address (column 2). Web tabs 4 and 5 read row tab−3. A tab is selected
 * either through SelectMenuTab or through a real click from the pointer helpers. Results are read
 * from palettes, label texts, the shell double's opened list and the wait double's running total.
 */
#include <gtest/gtest.h>

#include <functional>

#include "app/MDIForm1.h"
#include "app/PageTabs.h"
#include "core/AppWindows.h"
#include "core/Form72.h"
#include "core/Messages.h"
#include "core/SharedState.h"
#include "daytexts/Form71.h"
#include "diary/Form1.h"
#include "diary/Form2.h"
#include "maintenance/QuickButtons.h"
#include "platform/Controls.h"
#include "tests/support/PointerInput.h"
#include "tests/support/TestDoubles.h"

namespace {
// Tabs are checked through palette roles: Window for a tab picture's background, WindowText for
// its label's text.
QColor backOf(QWidget* w) { return w->palette().color(QPalette::Window); }
QColor textOf(QWidget* w) { return w->palette().color(QPalette::WindowText); }
}  // namespace

class PageTabsTest : public DiaryTest {
protected:
    void SetUp() override
    {
        DiaryTest::SetUp();
        mdiForm1();
        gCurrentPage = PageTabDiary;
        // Row 1 feeds tab 4 and row 2 feeds tab 5. The \r inside row 2's name is dropped from the
        // hover help, as HoverHelpTable expects.
        gQuickButton.set({1, 1}, QStringLiteral("天気予報"));
        gQuickButton.set({1, 2}, QStringLiteral("https://example.org/tenki?a=1&b=2"));
        gQuickButton.set({2, 1}, QStringLiteral("ファッション\rチェック"));
        gQuickButton.set({2, 2}, QStringLiteral("example.com/style"));
    }
};

TEST_F(PageTabsTest, NewPageShowsTabOneSelectedAndTheOthersGrey)
{
    Form1& f = form1();
    EXPECT_EQ(f.Label1[1]->text(), QStringLiteral("日記/暦"));
    EXPECT_EQ(f.Label1[2]->text(), QStringLiteral("過去の日記"));
    EXPECT_EQ(f.Label1[3]->text(), QStringLiteral("環月数秘"));
    // (169, 28, 8) is the selected background in all these tests and (208, 208, 208) the
    // unselected one; only the selected tab's label is white and bold.
    EXPECT_EQ(backOf(f.Picture1[1]), QColor(169, 28, 8));
    EXPECT_EQ(textOf(f.Label1[1]), QColor(255, 255, 255));
    EXPECT_TRUE(f.Label1[1]->font().bold());
    for (int t = 2; t <= 5; ++t) {
        EXPECT_EQ(backOf(f.Picture1[t]), QColor(208, 208, 208));
        EXPECT_EQ(textOf(f.Label1[t]), QColor(64, 64, 64));
        EXPECT_FALSE(f.Label1[t]->font().bold());
    }
}

TEST_F(PageTabsTest, EntryListTabShowsTheListBehindItsNotice)
{
    // Selecting the entry list makes it current and shows form2; form72's notice has its text set,
    // but it is hidden again by the time the call returns.
    SelectMenuTab(PageTabEntryList);
    EXPECT_EQ(gCurrentPage, PageTabEntryList);
    EXPECT_EQ(form72().コメント表示->text(),
              QStringLiteral("表示期間全ての日記を読み込みます。表示まで少しお待ちください。"));
    EXPECT_FALSE(form72().コメント表示->isVisibleTo(&form72()));
    EXPECT_TRUE(IsWindowShown(form2()));
    EXPECT_EQ(backOf(form1().Picture1[2]), QColor(169, 28, 8));
    EXPECT_EQ(backOf(form1().Picture1[1]), QColor(208, 208, 208));
}

TEST_F(PageTabsTest, WebTabsOpenOnlyWebAddressesWholeAndReturnToTabOne)
{
    struct Case { int tab; QString address; QString opened; };
    const Case cases[] = {
        {4, QStringLiteral("https://example.org/tenki?a=1&b=2"), QStringLiteral("https://example.org/tenki?a=1&b=2")},
        {5, QStringLiteral("example.com/style"), QStringLiteral("https://example.com/style")},
        {4, QStringLiteral(""), QString()},
        {4, QStringLiteral("file:///etc/passwd"), QString()},
        {4, QStringLiteral("/usr/bin/xterm"), QString()},
    };
    for (const Case& c : cases) {
        shell->opened.clear();
        gQuickButton.set({c.tab - 3, 2}, c.address);
        // Measured from the total before each case, so every case must add its own wait of at
        // least 3000 ms.
        const qint64 before = waits->waitedMs();
        SelectMenuTab(c.tab);
        // The notice is the button's name plus a fixed suffix. It is hidden again afterwards, and
        // the page falls back to the diary tab whether or not anything opened.
        EXPECT_EQ(form1().コメント表示->text(), gQuickButton(c.tab - 3, 1) + QStringLiteral(" を起動します。"));
        EXPECT_GE(waits->waitedMs() - before, 3000);
        EXPECT_FALSE(form1().コメント表示->isVisibleTo(&form1()));
        EXPECT_EQ(gCurrentPage, PageTabDiary);
        if (c.opened.isEmpty()) {
            EXPECT_TRUE(shell->opened.empty()) << c.address.toStdString();
        } else {
            ASSERT_EQ(shell->opened.size(), 1u);
            // Compared in fully encoded form, so any change to the query's characters would show.
            EXPECT_EQ(shell->opened[0].toString(QUrl::FullyEncoded), c.opened);
        }
    }
}

// The window that is in front and the tab that looks selected are one: the
// numerology tab clicked without a birthday leaves the diary page in front.
TEST_F(PageTabsTest, TheNumerologyTabRefusedForWantOfABirthdayLeavesTheDiaryTabSelected)
{
    Form1& f = form1();
    ShowWindowMaximised(f);
    // Empties the birthday setting (index 17), so the numerology tab must refuse with a box, which
    // is answered OK in advance.
    gSettingValues[17].clear();
    boxes->answer(Msg::OK);
    // A real click rather than SelectMenuTab, so the click handler's own path runs.
    ClickAt(f.Label1[PageTabNumerology]);
    ASSERT_EQ(boxes->shown().size(), 1u);
    EXPECT_TRUE(boxes->shown()[0].text.startsWith(QStringLiteral("ユーザーの誕生日が入力されていないので")));
    EXPECT_FALSE(IsWindowShown(form71()));
    EXPECT_EQ(gCurrentPage, PageTabDiary);
    for (int t = 1; t <= 5; ++t) {
        EXPECT_EQ(backOf(f.Picture1[t]), t == PageTabDiary ? QColor(169, 28, 8) : QColor(208, 208, 208)) << t;
        EXPECT_EQ(f.Label1[t]->font().bold(), t == PageTabDiary) << t;
    }
}

// A quick button's name too long for its tab breaks between its words.
TEST_F(PageTabsTest, AQuickButtonsNameBreaksBetweenWordsOnItsTab)
{
    Form1& f = form1();
    ShowWindowMaximised(f);
    const struct {
        QString name;
        QString shown;
    } cases[] = {
        {QStringLiteral("ＮＨＫニュース"), QStringLiteral("ＮＨＫ\nニュース")},
        {QStringLiteral("今日の天気予報"), QStringLiteral("今日の\n天気予報")},
    };
    for (const auto& c : cases) {
        auto* tab = dynamic_cast<PhraseWrapLabel*>(f.Label1[4]);
        ASSERT_NE(tab, nullptr);
        tab->setText(c.name);
        // Guards the case: unless the name is wider than the label, no break would be expected at
        // all.
        ASSERT_GT(tab->fontMetrics().horizontalAdvance(c.name), tab->contentsRect().width()) << "fits on one line";
        EXPECT_EQ(tab->shownText(), c.shown);
    }
}

TEST_F(PageTabsTest, HoverHelpTable)
{
    Form1& f = form1();
    ShowWindowMaximised(f);
    f.Label1[4]->setText(QStringLiteral("天気予報"));
    f.Label1[5]->setText(QStringLiteral("ファッション\rチェック"));
    // Above the tabs, on the strip's own background.
    const QPoint offTabs(f.Picture1[2]->x(), 1);
    // Confirms the point hits the strip itself, not a tab, in whatever layout the window got.
    ASSERT_EQ(ControlUnderPointer(f.Frame1, offTabs), f.Frame1);
    struct Case { int tab; const char* help; };
    const Case cases[] = {
        {1, "暦と日記を表示します。クリックした日付の日記が表示され、書込が出来ます。"},
        {2, "書込済の日記をすべて表示します。　縦が月日で横が年になります。検索も可能です。"},
        {3, "誕生日から環月数秘の値と意味を表示します。"},
        {4, "登録されている　天気予報 のURLを起動します。URLは各種設定から変更可能です。"},
        {5, "登録されている　ファッションチェック のURLを起動します。URLは各種設定から変更可能です。"},
        {-1, ""},
    };
    for (const Case& c : cases) {
        if (c.tab > 0)
            MovePointerTo(f.Label1[c.tab]);
        else
            MovePointerTo(f.Frame1, offTabs);
        EXPECT_EQ(mdiForm1().Label1->text(), QString::fromUtf8(c.help)) << c.tab;
        // The current tab keeps white text under the pointer, the hovered tab turns (0, 0, 255)
        // and the rest stay (0, 0, 0). The -1 case hovers no tab, so only the current tab differs.
        for (int i = 1; i <= 5; ++i) {
            const QColor expected = i == gCurrentPage ? QColor(255, 255, 255)
                                    : i == c.tab      ? QColor(0, 0, 255)
                                                      : QColor(0, 0, 0);
            EXPECT_EQ(textOf(f.Label1[i]), expected) << c.tab << " " << i;
        }
    }
}

namespace {

// Counts how often a control is shown.
class ShowCounter : public QObject {
public:
    explicit ShowCounter(QWidget* w) { w->installEventFilter(this); }
    int shows = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Show) ++shows;
        return false;
    }
};

}  // namespace

TEST_F(PageTabsTest, OneClickOnATabActsOnce)
{
    Form1& f = form1();
    // A birthday is set so that tab 3 opens instead of refusing.
    gSettingValues[17] = QStringLiteral("1948/11/16");
    ShowCounter listNotice(form72().コメント表示);
    ShowCounter webNotice(f.コメント表示);
    struct Trace {
        size_t opened;
        qint64 waited;
        int notices;
        bool operator==(const Trace&) const = default;
    };
    // Before each act the page is reshown and form71 hidden, so both runs start alike; only the
    // differences the act makes are returned.
    const auto trace = [&](const std::function<void()>& act) {
        ShowWindowMaximised(f);
        HideWindow(form71());
        const Trace before{shell->opened.size(), waits->waitedMs(), listNotice.shows + webNotice.shows};
        act();
        return Trace{shell->opened.size() - before.opened, waits->waitedMs() - before.waited,
                     listNotice.shows + webNotice.shows - before.notices};
    };
    for (int t = 1; t <= 5; ++t) {
        // Selecting the tab directly is the yardstick: a click must open, wait and show notices
        // exactly as much, not twice.
        const Trace once = trace([t] { SelectMenuTab(t); });
        const Trace clicked = trace([&f, t] { ClickAt(f.Label1[t]); });
        EXPECT_EQ(clicked.opened, once.opened) << t;
        EXPECT_EQ(clicked.waited, once.waited) << t;
        EXPECT_EQ(clicked.notices, once.notices) << t;
        // Tabs 1 to 3 stay current; the web tabs 4 and 5 fall back to the diary tab.
        EXPECT_EQ(gCurrentPage, t <= 3 ? t : PageTabDiary) << t;
    }
}
