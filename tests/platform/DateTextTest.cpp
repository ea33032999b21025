#include <gtest/gtest.h>

#include "platform/DateText.h"

TEST(ParseDateText, AcceptedForms)
{
    struct Case { const char* text; int y, m, d; };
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

TEST(ParseDateText, RefusedForms)
{
    for (const char* text : {"", "abc", "2023/02/29", "2024/13/01", "2024/04/31", "2024/5", "2024.05.07",
                             "2024/05-07", "05/07/2024x", "2024年5月7", "１２３"})
        EXPECT_FALSE(ParseDateText(QString::fromUtf8(text)).has_value()) << text;
}

TEST(DateText, FormatsWithExplicitPatterns)
{
    const QDate d(2019, 10, 9);
    EXPECT_EQ(DateText(d), QStringLiteral("2019/10/09"));
    EXPECT_EQ(YearMonthText(d), QStringLiteral("2019/10"));
    EXPECT_EQ(FormatDate(d, QStringLiteral("yyyy年")), QStringLiteral("2019年"));
    EXPECT_EQ(FormatDate(d, QStringLiteral("MM月dd日")), QStringLiteral("10月09日"));
}
