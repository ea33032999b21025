/*
 * Checks the once-a-month greeting against a stored date file in DataCabinet.
 * TakeMonthStartGreeting compares today with the remembered date, answers whether to greet and
 * rewrites the file. ShowMonthStartMessage shows the panel and types the month's message into it.
 * Both tests run a table of cases in order, and SetUp creates the DataCabinet folder before each
 * one.
 */
#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <optional>

#include "core/AppWindows.h"
#include "core/SharedState.h"
#include "diary/Form1.h"
#include "diary/MonthStartMessage.h"
#include "platform/Twips.h"
#include "tests/support/TestDoubles.h"

namespace {

QString S(const char* utf8) { return QString::fromUtf8(utf8); }

}  // namespace

class MonthStartMessageTest : public DiaryTest {
protected:
    void SetUp() override
    {
        DiaryTest::SetUp();
        // The greeting reads and writes its file inside this folder, so it must exist before the
        // first case.
        QDir().mkpath(path(QStringLiteral("DataCabinet")));
    }
    // Every case reads and writes this one file, so each case clears it first.
    QString file() const { return path(S("DataCabinet/起動月.csv")); }
    void store(const QByteArray& bytes) const { WriteFileBytes(file(), bytes); }
    QByteArray stored() const { return ReadFileBytes(file()); }
};

TEST_F(MonthStartMessageTest, GreetsOncePerMonthOfTheClockAndRemembersTheDay)
{
    struct Case {
        std::optional<QByteArray> before;  // nothing: no file
        QDate today;
        bool greets;
        QByteArray after;
    };
    // A greeting follows a change of month or year in either direction, including back to April.
    // The 2019 case with no file expects no greeting and a stored first of January.
    const Case cases[] = {
        {std::nullopt, {2024, 5, 9}, true, "\"2024/05/09\"\r\n"},
        {"\"2024/05/09\"\r\n", {2024, 5, 31}, false, "\"2024/05/09\"\r\n"},
        {"\"2024/05/09\"\r\n", {2024, 6, 1}, true, "\"2024/06/01\"\r\n"},
        {"\"2024/05/09\"\r\n", {2024, 4, 30}, true, "\"2024/04/30\"\r\n"},
        {"\"2024/05/09\"\r\n", {2025, 5, 9}, true, "\"2025/05/09\"\r\n"},
        {std::nullopt, {2019, 1, 20}, false, "\"2019/01/01\"\r\n"},
        // Written by hand or by another program: still a date of May.
        {"\"2024/5/1\"\r\n", {2024, 5, 20}, false, "\"2024/5/1\"\r\n"},
        {"2024/05/02\r\n", {2024, 5, 20}, false, "2024/05/02\r\n"},
        // Empty or no date: an earlier month.
        {"", {2024, 5, 20}, true, "\"2024/05/20\"\r\n"},
        {"\"abc\"\r\n", {2024, 5, 20}, true, "\"2024/05/20\"\r\n"},
        // Read as the first of its month, as the shared date parser reads it.
        {"\"2024/05\"\r\n", {2024, 5, 20}, false, "\"2024/05\"\r\n"},
    };
    for (const Case& c : cases) {
        // The file is removed first so a case with no before state really starts without a file,
        // whatever the previous case stored.
        QFile::remove(file());
        if (c.before) store(*c.before);
        // The expected file text is streamed so a failing case can be told apart from the others.
        EXPECT_EQ(TakeMonthStartGreeting(c.today), c.greets) << c.after.constData();
        EXPECT_EQ(stored(), c.after);
    }
}

TEST_F(MonthStartMessageTest, TypesTheMonthsMessageIntoItsPanel)
{
    struct Case {
        QString message;
        bool greets;
    };
    const Case cases[] = {
        {S(" 「活動」 を広げ、芽を咲かせよう"), true},
        {QString(), true},  // outside the message years: the empty panel
        {S("二度目は出ない"), false},
    };
    // Fixes the run date so the first greeting case is a month change. The third case comes after
    // the second has stored this month, so it must not greet.
    gRunToday = QDate(2024, 5, 9);
    for (const Case& c : cases) {
        // Only greeting cases clear the file; the last case relies on the date the case before it
        // stored.
        if (c.greets) QFile::remove(file());
        Form1& f = form1();
        ShowWindow(f);
        // Hides the panel and leaves stale text in the label, so visibility and text can only come
        // from the call under check.
        f.Picture2->hide();
        f.Label12->setText(QStringLiteral("left over"));
        f.Text2->setPlainText(c.message);
        const qint64 waitedBefore = waits->waitedMs();
        ShowMonthStartMessage();
        EXPECT_EQ(f.Picture2->isVisible(), c.greets) << c.message.toStdString();
        if (!c.greets) {
            EXPECT_EQ(f.Label12->text(), QStringLiteral("left over"));
            continue;
        }
        EXPECT_EQ(f.Picture2->geometry().topLeft(), QPoint(TwipsToPx(3700), TwipsToPx(3180)));
        EXPECT_EQ(f.Label12->text(), c.message);
        // Typing waits 50 ms per character. The first message has 17 characters, so 850 ms; the
        // empty message waits 0.
        EXPECT_EQ(waits->waitedMs() - waitedBefore, 50 * c.message.size());
    }
}
