/*
 * Tests the text tables filled by InitTodayAndTextTables and LoadMonthlyMessages: advice texts,
 * numerology lines, three sets of daily themes, and monthly messages keyed by year within the
 * diary period. LoadMonthlyMessages reads the period globals, so setPeriod must run before each
 * load. loadTables pins gRunToday before the initialisation. The tests fix exact texts at their
 * indexes, which cells are filled, punctuation and bracket spacing, uniqueness, the theme set
 * chosen per month and the advice draw. They also check that lookups outside a table give empty
 * text, and that today's records come from gRunToday rather than the clock.
 */
#include <QDate>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <utility>

#include "core/SharedState.h"
#include "daytexts/TextTables.h"
#include "tests/support/TestDoubles.h"

namespace {

QString S(const char* utf8) { return QString::fromUtf8(utf8); }

// Writes the period globals read by LoadMonthlyMessages. gEndYear is the start year plus ten
// whatever end is given, so 2025/01/01 gives 2025 and 2035.
void setPeriod(const char* start, const char* end)
{
    gPeriodStart = S(start);
    gPeriodEnd = S(end);
    gStartYear = QDate::fromString(gPeriodStart, QStringLiteral("yyyy/MM/dd")).year();
    gEndYear = gStartYear + 10;
}

void loadTables()
{
    // A fixed run date, so the tables and today's records do not depend on the day the test runs.
    gRunToday = QDate(2024, 5, 9);
    InitTodayAndTextTables();
}

// table names the table to read. For advice only i is used; for monthly messages i is an offset
// from 2025 and j the month.
struct Quoted {
    const char* table;
    int i, j;
    const char* text;
};

}  // namespace

TEST(TextTables, GivenTextsStandAtTheirIndexesExactly)
{
    loadTables();
    const Quoted cases[] = {
        {"advice", 1, 0, "今日はどんなことがありましたか？"},
        {"advice", 2, 0, "今日良いことがあったら記入しましょう。"},
        {"advice", 3, 0, "もしつらいことがあったら、気持ちが変わる言葉を含めて書きましょう｡ "},
        {"advice", 4, 0, "もし失敗があったら反省を込めて記入しましよう。"},
        {"advice", 5, 0, "共感した言葉に接したら、忘れないように残しておこう。"},
        {"advice", 6, 0, "共感した考え方に接したら、それを自分のものにするために残しておこう｡"},
        {"advice", 7, 0, "達成させたい目標をメモしておこう。"},
        {"advice", 8, 0, "感謝、感動したことがあれば残しておこう。"},
        {"numerology", 1, 1, "1・・・ 「リーダー」 気質で、世界を広げていくタイプ"},
        {"numerology", 2, 1, "２・・・女性の持つ性質が強く、 「サポート」 が得意なタイプ"},
        {"numerology", 3, 1, "３・・・楽しいことが大好き。 「創造性」 豊かなタイプ"},
        {"numerology", 4, 1, "４・・・堅実で真面目。 「信頼」 がキーワード"},
        {"numerology", 5, 1, "５・・・活動的な自由人。 「チャレンジ」 が大好き"},
        {"numerology", 6, 1, "６・・・母性が強く献身的であり、生まれながらの 「先生」 タイプ"},
        {"numerology", 7, 1, "７・・・ひとりでとことん突き詰める 「職人」 タイプ"},
        {"numerology", 8, 1, "８・・・パワフルな 「情熱家」 タイプ"},
        {"numerology", 9, 1, "９・・・おおらかな優しさで人を包む 「平和主義」 タイプ"},
        {"numerology", 11, 1, "１１・・・アンテナ感度の高い 「メッセンジャー」 タイプ"},
        {"numerology", 22, 1, "２２・・・理想を現実に変える 「カリスマ」 パワーを持つタイプ"},
        {"numerology", 33, 1, "３３・・・スケールの大きな 「人類愛」 タイプ"},
        {"numerology", 2, 2, "現世数 「2」 を持つあなたは人をサポートすることが得意で協調性もあります。"},
        {"numerology", 8, 3, "また商売人の数字でもあり、統率力もあり、現実的な人が多いです。"},
        {"numerology", 33, 3, "魂で恋におちるタイプで波乱万丈な部分もありますが、家族思いで心優しいお世話好き。"},
        {"theme", 1, 1, "明日の 「目標」 を考えよう"},
        {"theme", 2, 11, "友人と外食してみよう"},
        {"theme", 3, 31, "最高を追い求めてみよう"},
    };
    for (const Quoted& c : cases) {
        const std::string table = c.table;
        // Dispatches on the table name; any name other than advice or numerology reads the daily
        // themes.
        const QString got = table == "advice"       ? gAdviceTexts[c.i]
                            : table == "numerology" ? gNumerologyTexts(c.i, c.j)
                                                    : gDailyThemes(c.i, c.j);
        EXPECT_EQ(got.toStdString(), std::string(c.text)) << table << " " << c.i << "," << c.j;
    }
}

TEST(TextTables, GivenMonthlyMessagesStandInTheirBlocks)
{
    // The period starts in 2025, so case {0, 6} is the message for 2025/06.
    setPeriod("2025/01/01", "2035/12/31");
    LoadMonthlyMessages();
    const Quoted cases[] = {
        {"", 0, 6, "深呼吸することを意識して、今年中に達成したいことをイメージしよう"},
        {"", 1, 1, " 「活動」 を広げ、芽を咲かせよう"},
        {"", 6, 12, " 「はしゃぐ時間」 も大切にしよう（でも調子にのりすぎないように。）"},
    };
    for (const Quoted& c : cases)
        EXPECT_EQ(gMonthlyMessages(2025 + c.i, c.j).toStdString(), std::string(c.text)) << c.i << "," << c.j;
}

TEST(TextTables, EveryTableIsFilledExactlyWhereItShouldBe)
{
    loadTables();
    // Only indexes 1..8 of the advice table hold text; 0, 9 and 10 stay empty.
    for (int i = 0; i <= 10; ++i)
        EXPECT_EQ(gAdviceTexts[i].isEmpty(), i < 1 || i > 8) << "advice " << i;
    EXPECT_EQ(gAdviceCount, 8);

    // Numbers 1..7 have two description lines, the master numbers and 8, 9 three.
    const std::map<int, int> lastLine = {{1, 3}, {2, 3}, {3, 3}, {4, 3}, {5, 3}, {6, 3}, {7, 3},
                                         {8, 4}, {9, 4}, {11, 4}, {22, 4}, {33, 4}};
    int numerologyFilled = 0;
    for (int n = 0; n <= 33; ++n) {
        for (int line = 0; line <= 5; ++line) {
            const auto it = lastLine.find(n);
            const bool expected = it != lastLine.end() && line >= 1 && line <= it->second;
            const bool filled = !gNumerologyTexts(n, line).isEmpty();
            EXPECT_EQ(filled, expected) << "numerology " << n << "," << line;
            numerologyFilled += filled;
        }
    }
    EXPECT_EQ(numerologyFilled, 41);

    // Three sets of 31 days fill 93 cells, and set 0 and day 0 stay empty.
    int themesFilled = 0;
    for (int set = 0; set <= 3; ++set) {
        for (int day = 0; day <= 31; ++day) {
            const bool filled = !gDailyThemes(set, day).isEmpty();
            EXPECT_EQ(filled, set >= 1 && day >= 1) << "theme " << set << "," << day;
            themesFilled += filled;
        }
    }
    EXPECT_EQ(themesFilled, 93);

    setPeriod("2025/01/01", "2035/12/31");
    LoadMonthlyMessages();
    // Eleven years of the period × 12 months gives 132 messages. The years just before and after
    // the period stay empty.
    int messagesFilled = 0;
    for (int year = 2024; year <= 2036; ++year) {
        for (int month = 1; month <= 12; ++month) {
            const bool filled = !gMonthlyMessages(year, month).isEmpty();
            EXPECT_EQ(filled, year >= 2025 && year <= 2035) << "message " << year << "/" << month;
            messagesFilled += filled;
        }
    }
    EXPECT_EQ(messagesFilled, 132);
}

TEST(TextTables, EveryDescriptionSentenceEndsWithAFullStop)
{
    loadTables();
    const QString fullStop = S("。");
    for (int n = 1; n <= 33; ++n) {
        for (int line = 2; line <= 5; ++line) {
            const QString text = gNumerologyTexts(n, line);
            if (text.isEmpty()) continue;
            // The window breaks the line at each "。": no sentence may end otherwise.
            EXPECT_TRUE(text.endsWith(fullStop)) << n << "," << line << ": " << text.toStdString();
            EXPECT_FALSE(text.contains(S("。。"))) << n << "," << line;
            // The half-width full stop and the ASCII dot are both refused, so "。" is the only
            // sentence end.
            EXPECT_FALSE(text.contains(S("｡")) || text.contains(QLatin1Char('.'))) << n << "," << line;
        }
    }
}

TEST(TextTables, ThemesAndMessagesKeepTheirForm)
{
    loadTables();
    setPeriod("2025/01/01", "2035/12/31");
    LoadMonthlyMessages();
    QStringList texts;
    // The order of appends matters: themes first (93), then messages (132), then numerology. The
    // last check below indexes only the first 225 entries.
    for (int set = 1; set <= 3; ++set)
        for (int day = 1; day <= 31; ++day) texts << gDailyThemes(set, day);
    for (int year = 2025; year <= 2035; ++year)
        for (int month = 1; month <= 12; ++month) texts << gMonthlyMessages(year, month);
    for (int n = 1; n <= 33; ++n)
        for (int line = 1; line <= 5; ++line) texts << gNumerologyTexts(n, line);
    for (const QString& text : texts) {
        if (text.isEmpty()) continue;
        // A half-width blank stands before every opening and after every closing bracket.
        for (qsizetype i = 0; i < text.size(); ++i) {
            // U+300C and U+300D are the corner brackets; each must have a half-width space on its
            // outer side unless it ends the text.
            if (text[i] == QChar(0x300C)) {
                EXPECT_TRUE(i > 0 && text[i - 1] == QLatin1Char(' ')) << text.toStdString();
            }
            if (text[i] == QChar(0x300D)) {
                EXPECT_TRUE(i + 1 == text.size() || text[i + 1] == QLatin1Char(' ')) << text.toStdString();
            }
        }
    }
    // Themes and messages are calls, not sentences: no closing full stop.
    for (qsizetype i = 0; i < 93 + 132; ++i) EXPECT_FALSE(texts[i].endsWith(S("。"))) << texts[i].toStdString();
}

TEST(TextTables, NoTextIsRepeatedWithinATable)
{
    loadTables();
    setPeriod("2025/01/01", "2035/12/31");
    LoadMonthlyMessages();
    std::map<QString, std::pair<int, int>> seen;
    // seen maps each text to the cell that first held it, so a repeat reports both positions.
    auto unique = [&](const QString& text, int i, int j, const char* table) {
        const auto [it, fresh] = seen.emplace(text, std::make_pair(i, j));
        EXPECT_TRUE(fresh) << table << " " << i << "," << j << " repeats " << it->second.first << ","
                           << it->second.second << ": " << text.toStdString();
    };
    for (int set = 1; set <= 3; ++set)
        for (int day = 1; day <= 31; ++day) unique(gDailyThemes(set, day), set, day, "theme");
    // Cleared between tables, so a theme and a message may share text; only repeats within one
    // table fail.
    seen.clear();
    for (int year = 2025; year <= 2035; ++year)
        for (int month = 1; month <= 12; ++month) unique(gMonthlyMessages(year, month), year, month, "message");
}

// The month's message and the day's theme stand side by side on the diary
// page; one that repeats most of the other reads as a slip.
TEST(TextTables, MessageAndThemeOfOneDayDoNotEchoEachOther)
{
    loadTables();
    setPeriod("2025/01/01", "2035/12/31");
    LoadMonthlyMessages();
    // Length of the longest common substring once spaces are removed. best only grows: from each
    // start i it extends while a's next longer piece is still found in b. For a = "ABCD" and b =
    // "xBCy", "B" and then "BC" match, which gives 2.
    auto longestSharedRun = [](QString a, QString b) {
        a.remove(QLatin1Char(' '));
        b.remove(QLatin1Char(' '));
        qsizetype best = 0;
        for (qsizetype i = 0; i < a.size(); ++i)
            while (i + best < a.size() && b.contains(a.mid(i, best + 1))) ++best;
        return best;
    };
    for (int year = 2025; year <= 2035; ++year)
        for (int month = 1; month <= 12; ++month)
            for (int day = 1; day <= QDate(year, month, 1).daysInMonth(); ++day) {
                const QString message = gMonthlyMessages(year, month), theme = DailyTheme(year, month, day);
                // A shared run of seven or more characters fails the day.
                EXPECT_LT(longestSharedRun(message, theme), 7)
                    << year << "/" << month << "/" << day << ": " << message.toStdString() << " / "
                    << theme.toStdString();
            }
}

TEST(TextTables, MessagesFollowThePositionInThePeriod)
{
    setPeriod("2025/01/01", "2035/12/31");
    LoadMonthlyMessages();
    // Snapshot of the first period's messages, indexed by year offset 0..10 and month 1..12.
    QString before[11][13];
    for (int k = 0; k <= 10; ++k)
        for (int m = 1; m <= 12; ++m) before[k][m] = gMonthlyMessages(2025 + k, m);

    setPeriod("2030/01/01", "2040/12/31");
    LoadMonthlyMessages();
    // The messages follow the year's position in the period, not the calendar year, so offset k
    // shows the same text for both starts.
    for (int k = 0; k <= 10; ++k)
        for (int m = 1; m <= 12; ++m) EXPECT_EQ(gMonthlyMessages(2030 + k, m), before[k][m]) << k << "," << m;
    for (int m = 1; m <= 12; ++m) {
        EXPECT_TRUE(gMonthlyMessages(2029, m).isEmpty()) << m;
        EXPECT_TRUE(gMonthlyMessages(2041, m).isEmpty()) << m;
        // A load replaces the whole table, so the year that began the old period is empty now.
        EXPECT_TRUE(gMonthlyMessages(2025, m).isEmpty()) << "old period start, month " << m;
    }
}

TEST(TextTables, LookupsOutsideATableGiveAnEmptyText)
{
    loadTables();
    setPeriod("2025/01/01", "2035/12/31");
    LoadMonthlyMessages();
    // Years outside the period, months 0 and 13, and negative indexes all read as empty text
    // rather than failing.
    const std::pair<int, int> messageCases[] = {{2023, 6}, {2037, 6}, {1, 1}, {2030, 0}, {2030, 13}, {2030, -1}};
    for (const auto& [year, month] : messageCases)
        EXPECT_TRUE(gMonthlyMessages(year, month).isEmpty()) << year << "/" << month;
    const std::pair<int, int> themeCases[] = {{0, 5}, {13, 5}, {-2, 5}, {5, 0}, {5, 32}, {5, -1}};
    for (const auto& [month, day] : themeCases)
        EXPECT_TRUE(DailyTheme(2030, month, day).isEmpty()) << month << "/" << day;
    const std::pair<int, int> numerologyCases[] = {{-1, 1}, {34, 1}, {1, 6}, {1, -1}};
    for (const auto& [n, line] : numerologyCases) EXPECT_TRUE(gNumerologyTexts(n, line).isEmpty()) << n << "," << line;
    // Indexes past either end of the advice table give empty text.
    EXPECT_TRUE(gAdviceTexts[11].isEmpty());
    EXPECT_TRUE(gAdviceTexts[-1].isEmpty());
}

TEST(TextTables, APeriodShorterThanTheBlocksLeavesTheYearAfterItEmpty)
{
    setPeriod("2025/01/01", "2027/12/31");
    LoadMonthlyMessages();
    setPeriod("2025/01/01", "2035/12/31");
    // Copies the table loaded for the short period before the reload below replaces it.
    BoundedTable<QString, 2> shortTable = gMonthlyMessages;
    LoadMonthlyMessages();
    for (int m = 1; m <= 12; ++m) {
        // The short period's years hold the same texts as the full one, but the year after its end
        // stays empty even though gEndYear reaches 2035.
        EXPECT_EQ(shortTable(2027, m), gMonthlyMessages(2027, m)) << m;
        EXPECT_FALSE(shortTable(2027, m).isEmpty()) << m;
        EXPECT_TRUE(shortTable(2028, m).isEmpty()) << m;
    }
}

TEST(TextTables, MonthsShareTheirThemeSetByPlaceInTheQuarter)
{
    loadTables();
    // The set is ((month − 1) mod 3) + 1, so months 1, 4, 7 and 10 share set 1. Out-of-range
    // months 0 and 13 give set 0.
    const int expectedSet[13] = {0, 1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2, 3};
    for (int month = 0; month <= 12; ++month) {
        EXPECT_EQ(DailyThemeSet(month), expectedSet[month]) << month;
        if (month >= 1) {
            EXPECT_EQ(DailyTheme(2030, month, 17), gDailyThemes(expectedSet[month], 17)) << month;
        }
    }
    EXPECT_EQ(DailyThemeSet(13), 0);
    // Month 5 uses set 2, so day 11 reads gDailyThemes(2, 11). December is set 3, and October day
    // 1 is set 1.
    EXPECT_EQ(DailyTheme(2030, 5, 11).toStdString(), "友人と外食してみよう");
    EXPECT_EQ(DailyTheme(2030, 12, 31).toStdString(), "最高を追い求めてみよう");
    EXPECT_EQ(DailyTheme(2030, 10, 1).toStdString(), "明日の 「目標」 を考えよう");
}

// A text about the month's end shows on the month's last day, whatever its
// length (a leap February too), and on no other day.
TEST(TextTables, EveryMonthEndsWithItsSetsClosingThemeAndNoOtherDaySpeaksOfTheEnd)
{
    loadTables();
    const QStringList aboutTheMonth = {S("今月"), S("来月"), S("月末")};
    auto speaksOfTheMonth = [&](const QString& text) {
        return std::any_of(aboutTheMonth.begin(), aboutTheMonth.end(), [&](const QString& w) { return text.contains(w); });
    };
    // 2023 and 2024 cover a 28-day and a 29-day February. In February 2024 the last day is 29 and
    // the set is 2, so DailyTheme(2024, 2, 29) must equal gDailyThemes(2, 31).
    for (int year : {2023, 2024}) {
        for (int month = 1; month <= 12; ++month) {
            const int last = QDate(year, month, 1).daysInMonth();
            const int set = DailyThemeSet(month);
            EXPECT_EQ(DailyTheme(year, month, last), gDailyThemes(set, 31)) << year << "/" << month;
            for (int day = 1; day < last; ++day)
                EXPECT_FALSE(speaksOfTheMonth(DailyTheme(year, month, day)))
                    << year << "/" << month << "/" << day << ": " << DailyTheme(year, month, day).toStdString();
        }
    }
    // Set 3's closing text is the fixed one checked above; the others say it is the month's end.
    for (int set : {1, 2}) EXPECT_TRUE(speaksOfTheMonth(gDailyThemes(set, 31))) << set;
}

TEST(TextTables, AdviceDrawGivesOnlyFilledTexts)
{
    loadTables();
    // The index is floor(r × 8) + 1, held within 1..8. 0.5 gives 5, 0.874999 gives floor(6.99999)
    // + 1 = 7, 1.0 would give 9 and is held to 8, and −0.25 is held to 1.
    const std::pair<double, int> cases[] = {
        {0.0, 1}, {0.125, 2}, {0.5, 5}, {0.874999, 7}, {0.875, 8}, {std::nextafter(1.0, 0.0), 8},
        {1.0, 8}, {-0.25, 1},  // draws outside [0, 1) stay on a filled text
    };
    for (const auto& [r, index] : cases) {
        EXPECT_EQ(AdviceIndex(r), index) << r;
        EXPECT_FALSE(gAdviceTexts[AdviceIndex(r)].isEmpty()) << r;
    }
}

TEST(TextTables, NumerologyDescriptionJoinsTheLinesAfterTheTitle)
{
    loadTables();
    EXPECT_EQ(NumerologyDescription(5), gNumerologyTexts(5, 2) + gNumerologyTexts(5, 3));
    EXPECT_EQ(NumerologyDescription(8), gNumerologyTexts(8, 2) + gNumerologyTexts(8, 3) + gNumerologyTexts(8, 4));
    EXPECT_TRUE(NumerologyDescription(8).contains(S("また商売人の数字でもあり")));
    // Numbers with no texts, such as 10 and 34, give an empty description.
    EXPECT_TRUE(NumerologyDescription(10).isEmpty());
    EXPECT_TRUE(NumerologyDescription(34).isEmpty());
}

// Uses DiaryTest's clock double so the clock can disagree with gRunToday.
class TodayRecords : public DiaryTest {};

TEST_F(TodayRecords, ComeFromTheRunsOneReadingOfToday)
{
    struct Case {
        QDate date;
        const char* text;
        const char* yearMonth;
    };
    const Case cases[] = {
        {QDate(2024, 5, 9), "2024/05/09", "2024/05"},
        {QDate(2031, 12, 31), "2031/12/31", "2031/12"},
        {QDate(999, 1, 6), "0999/01/06", "0999/01"},
    };
    // The clock says another day: only the run's reading counts.
    clock->set(QDateTime(QDate(2020, 2, 2), QTime(23, 59, 59)));
    for (const Case& c : cases) {
        gRunToday = c.date;
        // gShownDate is set to another date first, so the test sees InitTodayAndTextTables
        // overwrite it.
        gShownDate = DateRecordFor(QDate(2001, 1, 1));
        InitTodayAndTextTables();
        for (const DateRecord* r : {&gToday, &gShownDate}) {
            EXPECT_EQ(r->DateText.toStdString(), c.text);
            EXPECT_EQ(r->Year, c.date.year());
            EXPECT_EQ(r->Month, c.date.month());
            EXPECT_EQ(r->Day, c.date.day());
            EXPECT_EQ(r->YearMonth.toStdString(), c.yearMonth);
        }
    }
}

TEST_F(TodayRecords, AReloadOnTheSameDayGivesTheSameRecords)
{
    gRunToday = QDate(2024, 5, 9);
    InitTodayAndTextTables();
    const DateRecord first = gToday;
    // Three hours later on the clock: the records must not move, since they are taken from
    // gRunToday alone.
    clock->advanceMs(3 * 3600 * 1000);
    InitTodayAndTextTables();
    for (const DateRecord* r : {&gToday, &gShownDate}) {
        EXPECT_EQ(r->DateText, first.DateText);
        EXPECT_EQ(r->Year, first.Year);
        EXPECT_EQ(r->Month, first.Month);
        EXPECT_EQ(r->Day, first.Day);
        EXPECT_EQ(r->YearMonth, first.YearMonth);
    }
}
