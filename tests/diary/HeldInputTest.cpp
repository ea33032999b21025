// What a user types while the diary saves the open day and moves to another
// goes to the day that is open when it is delivered: a timer that fires in
// the middle (the advice fade, with waits of its own) lets none of it in
// between the save and the load.
#include <QCoreApplication>
#include <QTest>
#include <deque>
#include <functional>
#include <gtest/gtest.h>

#include "app/MDIForm1.h"
#include "core/Messages.h"
#include "diary/Calendar.h"
#include "diary/Form1.h"
#include "platform/Cp932.h"
#include "tests/diary/CalendarTestFixture.h"
#include "tests/diary/EntryTestFixture.h"
#include "tests/support/KeyboardInput.h"
#include "tests/support/PointerInput.h"

namespace {

// The window system's queue as the diary sees it: what the user does while
// a wait holds input back stays queued, and is handed over at the first
// wait that lets input through, or when the program is back in its event
// loop.
class UserAtTheKeyboard {
public:
    explicit UserAtTheKeyboard(InstantWait& waits)
    {
        waits.onWait = [this](bool letsInputThrough) { onWait(letsInputThrough); };
    }

    // At the next wait that holds input back, `steps` arrive from the user
    // and `timer` fires.
    void duringNextHeldWait(std::function<void()> steps, std::function<void()> timer)
    {
        armedSteps_ = std::move(steps);
        armedTimer_ = std::move(timer);
    }

    void deliver()
    {
        while (!queued_.empty()) {
            auto step = std::move(queued_.front());
            queued_.pop_front();
            step();
        }
    }
    bool armed() const { return static_cast<bool>(armedSteps_); }

private:
    void onWait(bool letsInputThrough)
    {
        if (letsInputThrough) return deliver();
        if (!armedSteps_) return;
        queued_.push_back(std::exchange(armedSteps_, {}));
        std::exchange(armedTimer_, {})();
    }

    std::function<void()> armedSteps_, armedTimer_;
    std::deque<std::function<void()>> queued_;
};

}  // namespace

class HeldInputTest : public EntryTest {
protected:
    void SetUp() override
    {
        EntryTest::SetUp();
        ShowWindowMaximised(mdiForm1());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&mdiForm1()));
        QCoreApplication::processEvents();
        page->Picture3->hide();  // the first start's birthday panel, closed
        if (page->Picture2->isVisible()) ClickAt(page->Label14);  // and the month's message
        user = std::make_unique<UserAtTheKeyboard>(*waits);
    }

    // A click into the editor away from the memo panel, then the text.
    void typeIntoEditor(const QString& text)
    {
        ClickAt(editor->viewport(), QPoint(40, 40));
        QTest::keyClick(editor, Qt::Key_End, Qt::ControlModifier);
        TypeText(editor, text);
    }

    // `action` with the user typing `text` during its first held wait, while
    // the advice rotation fires there too.
    void actTypingMeanwhile(const std::function<void()>& action, const QString& text)
    {
        user->duringNextHeldWait([this, text] { typeIntoEditor(text); }, [this] { page->Timer2_Timer(); });
        action();
        ASSERT_FALSE(user->armed()) << "the action held no wait";
        user->deliver();
        QCoreApplication::processEvents();
    }

    void clickDay(const QDate& d, Qt::KeyboardModifiers keys = {})
    {
        const int k = CalendarCellOfDate(FormatDate(d, "yyyy/MM/dd"));
        ASSERT_GT(k, 0);
        ClickCalendarCell(gCalendarCellPos[k].Row, gCalendarCellPos[k].Col, Qt::LeftButton, keys);
    }

    QString storedText(const QDate& d)
    {
        return Cp932Decode(ReadFileBytes(entryPath(d.year(), d.month(), d.day(), ".txt")));
    }

    std::unique_ptr<UserAtTheKeyboard> user;
};

TEST_F(HeldInputTest, TypingRightAfterADayClickGoesToTheClickedDayThroughAMonth)
{
    const QDate first(2024, 5, 15), last(2024, 5, 31);
    typeIntoEditor(QStringLiteral("15日の日記"));
    for (QDate d = first.addDays(1); d <= last; d = d.addDays(1)) {
        // Every third day with Shift, which opens the day's memo too.
        const Qt::KeyboardModifiers keys = d.day() % 3 == 0 ? Qt::ShiftModifier : Qt::NoModifier;
        actTypingMeanwhile([&] { clickDay(d, keys); }, QString::number(d.day()) + QStringLiteral("日の日記"));
        ASSERT_EQ(OpenEntryDate(), d);
    }
    ASSERT_TRUE(SaveDiaryEntry());
    for (QDate d = first; d <= last; d = d.addDays(1))
        EXPECT_EQ(storedText(d), QString::number(d.day()) + QStringLiteral("日の日記")) << d.day();
}

TEST_F(HeldInputTest, TypingDuringAMoveThatKeepsTheDayGoesToTheOpenDay)
{
    struct Case {
        const char* name;
        std::function<void()> action;
    };
    const Case cases[] = {
        {"month ▲", [this] { ClickAt(page->Label22[1]); }},
        {"month ▼", [this] { ClickAt(page->Label22[2]); }},
        {"year ▲", [this] { ClickAt(page->Label21[1]); }},
        {"来月", [this] { ClickAt(page->Command1[2]); }},
        {"今月", [this] { ClickAt(page->Command1[1]); }},
        {"日記 tab", [this] { ClickAt(page->Label1[PageTabDiary]); }},
    };
    QString expected;
    for (const Case& c : cases) {
        const QString before = QStringLiteral("／前"), typed = QStringLiteral("／") + QString::fromUtf8(c.name);
        typeIntoEditor(before);
        actTypingMeanwhile(c.action, typed);
        expected += before + typed;
        ASSERT_EQ(OpenEntryDate(), QDate(2024, 5, 15)) << c.name;
        ASSERT_TRUE(SaveDiaryEntry());
        EXPECT_EQ(storedText(QDate(2024, 5, 15)), expected) << c.name;
    }
}
