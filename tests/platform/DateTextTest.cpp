/*
 * Checks the date-text helpers in both directions. ParseDateText and ParseYearMonthText turn
 * slash, hyphen and 年月日 forms into a QDate, or into an empty optional when the text is refused.
 * DateText, YearMonthText and FormatDate turn a QDate back into text with fixed patterns. Each
 * table feeds UTF-8 literals through QString::fromUtf8 so the kanji markers survive, and streams
 * the input text into every failure message to name the case that broke.
 */
#include <gtest/gtest.h>

#include "platform/DateText.h"

TEST(ParseDateText, AcceptedForms)
{
    struct Case { const char* text; int y, m, d; };
    // Surrounding blanks and tabs are accepted, 2/29 passes in the leap year 2024, and the top
    // year 9999 still parses.
    const Case cases[] = {
        {"2024/05/07", 2024, 5, 7}, {"2024/5/7", 2024, 5, 7},   {"2024-05-07", 2024, 5, 7},
        {"2024-5-7", 2024, 5, 7},   {"2024年5月7日", 2024, 5, 7}, {"2024年05月07日", 2024, 5, 7},
        {"2024/02/29", 2024, 2, 29}, {"9999/12/31", 9999, 12, 31}, {" 2024/5/7  ", 2024, 5, 7},
        {"\t2024年5月7日 ", 2024, 5, 7},
    };
    for (const Case& c : cases) {
        const auto d = ParseDateText(QString::fromUtf8(c.text));
        ASSERT_TRUE(d.has_value()) << c.text;
        EXPECT_EQ(*d, QDate(c.y, c.m, c.d)) << c.text;
    }
}

// One or two typed digits of the year fall into 1930..2029; three or four
// digits are the year as typed.
TEST(ParseDateText, ShortYearsFallIntoTheCustomaryWindow)
{
    struct Case { const char* text; int y, m, d; };
    const Case cases[] = {
        {"85/1/6", 1985, 1, 6},     {"00/01/01", 2000, 1, 1},  {"0/1/1", 2000, 1, 1},
        {"29/12/31", 2029, 12, 31}, {"30/1/1", 1930, 1, 1},    {"99-12-31", 1999, 12, 31},
        {"5-5-5", 2005, 5, 5},      {"85年1月6日", 1985, 1, 6}, {"24/2/29", 2024, 2, 29},
        {"085/1/6", 85, 1, 6},      {"0085/01/06", 85, 1, 6},  {"1985/1/6", 1985, 1, 6},
    };
    for (const Case& c : cases) {
        const auto d = ParseDateText(QString::fromUtf8(c.text));
        ASSERT_TRUE(d.has_value()) << c.text;
        EXPECT_EQ(*d, QDate(c.y, c.m, c.d)) << c.text;
    }
    // 2/29 of a short year is checked in the year it stands for.
    EXPECT_FALSE(ParseDateText(QStringLiteral("23/2/29")).has_value());
    // 2000 is a leap year, so 00/2/29 would pass; 2/30 fails in every year.
    EXPECT_FALSE(ParseDateText(QStringLiteral("00/2/30")).has_value());
}

TEST(ParseDateText, RefusedForms)
{
    // Refused: empty text, letters, a day or month that does not exist, a missing part, dots or
    // mixed separators, trailing letters, a 年月 form without its 日, and full-width digits.
    for (const char* text : {"", "abc", "2023/02/29", "2024/13/01", "2024/04/31", "2024/5", "2024.05.07",
                             "2024/05-07", "05/07/2024x", "2024年5月7", "１２３"})
        EXPECT_FALSE(ParseDateText(QString::fromUtf8(text)).has_value()) << text;
}

// A year and month alone stand for the first of the month; the year has four
// digits, so "5/7" stays no year and month.
TEST(ParseYearMonthText, FormsAndRefusals)
{
    struct Case { const char* text; int y, m; };
    const Case cases[] = {{"2031/5", 2031, 5}, {"2031/05", 2031, 5}, {"2031-12", 2031, 12},
                          {"2031年5月", 2031, 5}, {" 0085/1 ", 85, 1}};
    for (const Case& c : cases) {
        const auto d = ParseYearMonthText(QString::fromUtf8(c.text));
        ASSERT_TRUE(d.has_value()) << c.text;
        EXPECT_EQ(*d, QDate(c.y, c.m, 1)) << c.text;
    }
    for (const char* text : {"", "2031", "2031/13", "2031/0", "31/5", "5/7", "2031/5/7", "2031年5", "2031/5月"})
        EXPECT_FALSE(ParseYearMonthText(QString::fromUtf8(text)).has_value()) << text;
}

TEST(DateText, FormatsWithExplicitPatterns)
{
    const QDate d(2019, 10, 9);
    // Month and day are zero-padded, so 9 October becomes 10/09 and 10月09日.
    EXPECT_EQ(DateText(d), QStringLiteral("2019/10/09"));
    EXPECT_EQ(YearMonthText(d), QStringLiteral("2019/10"));
    EXPECT_EQ(FormatDate(d, QStringLiteral("yyyy年")), QStringLiteral("2019年"));
    EXPECT_EQ(FormatDate(d, QStringLiteral("MM月dd日")), QStringLiteral("10月09日"));
}
