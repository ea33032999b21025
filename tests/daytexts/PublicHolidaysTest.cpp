/*
 * Tests loading the CP932 day-name list from the DataCabinet folder, computing national holidays
 * and combining the two. The fixture creates that folder and encodes list text as CP932. The
 * loaded table is read only when LoadJapaneseAnniversaries runs, so every test writes or copies
 * the file first and then loads it. Holiday tests compare NationalHolidays, NationalHolidayName
 * and SetsubunDate with fixed dates, and PublicDayName is checked against both sources together.
 * The shipped list is checked for its byte form, its rows, and the absence of national holiday
 * names, and must match the installed copy.
 */
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

#include "core/Messages.h"
#include "daytexts/Anniversaries.h"
#include "platform/Cp932.h"
#include "tests/support/TestDoubles.h"

namespace {

// Converts a UTF-8 literal, so the Japanese names written in this source compare as QString.
QString S(const char* utf8) { return QString::fromUtf8(utf8); }
static inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

// The list shipped with the program, reached from the TOWA_TEST_DATA compile-time path by going
// two folders up into resources.
QString shippedListPath()
{
    // Both the shipped path and the fixture's listPath end in the same file name, so QFile::copy
    // between them installs the list as the loader expects it.
    return QStringLiteral(TOWA_TEST_DATA "/../../resources/program/DataCabinet/") + S("日本の記念日.csv");
}

class PublicHolidaysTest : public DiaryTest {
protected:
    void SetUp() override
    {
        // The base setup runs first, because path() resolves against the folder it prepares.
        DiaryTest::SetUp();
        // The folder must exist before writeList or QFile::copy can create the list inside it.
        QDir().mkpath(path(QStringLiteral("DataCabinet")));
    }
    QString listPath() const { return path(S("DataCabinet/日本の記念日.csv")); }
    // The list is stored as CP932 on disk, so test text is encoded the same way before the loader
    // reads it.
    void writeList(const QString& text) { WriteFileBytes(listPath(), Cp932Encode(text)); }
    // Counts the month/day cells holding a name across a 12 × 31 grid, including dates such as
    // 2/31. Any stray row stored anywhere in the grid therefore raises the count.
    int namedDays() const
    {
        int n = 0;
        for (int m = 1; m <= 12; ++m)
            for (int d = 1; d <= 31; ++d) n += gPublicAnniversaries(m, d).isEmpty() ? 0 : 1;
        return n;
    }
};

TEST(PublicHolidayVariantTest, DayOfMonthSelectsOneOfFifteenVariants)
{
    // Pairs of day of month and expected variant. The variant cycles through 1..15 as ((day − 1)
    // mod 15) + 1, so day 29 gives 28 mod 15 + 1 = 14, and day 31 wraps to 1.
    const std::pair<int, int> cases[] = {{1, 1}, {2, 2}, {15, 15}, {16, 1}, {29, 14}, {30, 15}, {31, 1}};
    for (const auto& [day, variant] : cases) EXPECT_EQ(PublicHolidayVariant(day), variant) << "day " << day;
    EXPECT_EQ(SelectedPublicHolidayVariant(), 15);
}

struct LoadCase {
    const char* what;
    // UTF-8 text of the list before CP932 encoding; each record ends in CRLF unless the case says
    // otherwise.
    const char* file;
    std::vector<std::tuple<int, int, const char*>> names;  // every name the table holds afterwards
};

TEST_F(PublicHolidaysTest, KeepsTheRowsOfTheSelectedVariantAndPassesOverBadOnes)
{
    // Each row is month, day, variant and quoted name. Only rows whose unquoted variant equals the
    // selected one (15) are kept.
    const LoadCase cases[] = {
        {"one row per variant for one date",
         "11,23,1,\"v1\"\r\n11,23,7,\"v7\"\r\n11,23,15,\"勤労感謝の日\"\r\n11,23,14,\"v14\"\r\n", {{11, 23, "勤労感謝の日"}}},
        {"the last selected row of a date wins", "11,23,15,\"一つ目\"\r\n11,23,15,\"二つ目\"\r\n", {{11, 23, "二つ目"}}},
        {"another variant with month 13 is skipped", "13,40,3,\"x\"\r\n1,1,15,\"元日\"\r\n", {{1, 1, "元日"}}},
        {"a quoted variant is text and never matches; quoted month and day are fine",
         "5,5,\"15\",\"こどもの日\"\r\n\"5\",\"3\",15,\"憲法記念日\"\r\n", {{5, 3, "憲法記念日"}}},
        {"a selected row outside the table or not a number costs only itself",
         "13,1,15,\"x\"\r\n2,0,15,\"y\"\r\nmay,5,15,\"z\"\r\n2,29,15,\"閏日\"\r\n", {{2, 29, "閏日"}}},
        {"an incomplete last record is ignored", "7,7,15,\"七夕\"\r\n12,25,15\r\n", {{7, 7, "七夕"}}},
        {"a comma inside the quoted name stays in it", "3,3,15,\"桃の節句,ひな祭り\"\r\n", {{3, 3, "桃の節句,ひな祭り"}}},
        {"LF-only lines and spaces around numbers", " 8 , 11 , 15 ,\"山の日\"\n", {{8, 11, "山の日"}}},
        {"an empty file", "", {}},
    };
    for (const LoadCase& c : cases) {
        // Cleared before each case so namedDays counts only this case's rows, whatever a load
        // leaves from the one before.
        gPublicAnniversaries.clear();
        writeList(S(c.file));
        LoadJapaneseAnniversaries();
        for (const auto& [m, d, name] : c.names) EXPECT_EQ(gPublicAnniversaries(m, d), S(name)) << c.what;
        // Checking the count as well as the names shows that no skipped row was stored under some
        // other date.
        EXPECT_EQ(namedDays(), int(c.names.size())) << c.what;
    }
    // Bad rows and empty files are passed over silently; no message box is raised for them.
    EXPECT_TRUE(boxes->shown().empty());
}

TEST_F(PublicHolidaysTest, AMissingFileIsReportedAndTheNamesAlreadyLoadedStay)
{
    writeList(S("11,23,15,\"勤労感謝の日\"\r\n"));
    LoadJapaneseAnniversaries();
    // The file is gone, but the names stay in memory because they were read by the load above.
    QFile::remove(listPath());
    EXPECT_EQ(gPublicAnniversaries(11, 23), S("勤労感謝の日"));  // until the next reload

    // Queues the reply the message-box double gives to the error shown by the next load.
    boxes->answer(Msg::OK);
    LoadJapaneseAnniversaries();
    ASSERT_EQ(boxes->shown().size(), 1u);
    const MessageBoxRequest& box = boxes->shown()[0];
    // The box text starts with the full path built from programFolder(), followed by further lines
    // that explain the effect.
    EXPECT_EQ(box.style, Msg::OKOnly | Msg::Critical);
    EXPECT_TRUE(box.text.startsWith(programFolder() + S("DataCabinet/日本の記念日.csv にアクセス出来ません。"))) << box.text.toStdString();
    for (const char* line : {"プログラムは動作しますが", "日本の記念日を表示出来ません。", "再インストールが必要です。"})
        EXPECT_TRUE(box.text.contains(S(line))) << line;
    // The reply to the box is kept in gMsgAnswer.
    EXPECT_EQ(gMsgAnswer, Msg::OK);
    // A failed load leaves the earlier table untouched rather than clearing it.
    EXPECT_EQ(gPublicAnniversaries(11, 23), S("勤労感謝の日"));
}

// The list installed with the program.
TEST_F(PublicHolidaysTest, TheShippedListIsWellFormedAndHoldsOnlyCommemorativeDays)
{
    const QByteArray bytes = ReadFileBytes(shippedListPath());
    ASSERT_FALSE(bytes.isEmpty());
    // Every line must end in CRLF, with no bare LF or CR anywhere, as the three counts together
    // require.
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    EXPECT_EQ(bytes.count('\n'), bytes.count("\r\n"));
    EXPECT_EQ(bytes.count('\r'), bytes.count("\r\n"));
    const QString text = Cp932Decode(bytes);
    // Decoding must not produce U+FFFD, and re-encoding must give back the same bytes, so every
    // character survives a CP932 round trip.
    EXPECT_FALSE(text.contains(QChar(0xFFFD)));
    EXPECT_EQ(Cp932Encode(text), bytes);

    // Collects every national holiday name from 2000 to 2099. A list row repeating one of them
    // would be hidden by PublicDayName, which gives the holiday first.
    QSet<QString> holidayNames;
    for (int year = 2000; year <= 2099; ++year)
        for (const QString& name : NationalHolidays(year)) holidayNames << name;
    // Stricter than the loader, which also accepts spaces and quoted numbers: one or two digits in
    // each of the three fields and a non-empty quoted name.
    const QRegularExpression line(S("^(\\d{1,2}),(\\d{1,2}),(\\d{1,2}),\"([^\"]+)\"$"));
    QSet<QString> seen;
    for (const QString& l : text.split(S("\r\n"), Qt::SkipEmptyParts)) {
        const auto m = line.match(l);
        ASSERT_TRUE(m.hasMatch()) << l.toStdString();
        const int variant = m.captured(3).toInt();
        EXPECT_TRUE(variant >= 1 && variant <= 15) << l.toStdString();
        // Year 2000 is a leap year, so a 2/29 row counts as a valid date.
        EXPECT_TRUE(QDate(2000, m.captured(1).toInt(), m.captured(2).toInt()).isValid()) << l.toStdString();
        EXPECT_FALSE(holidayNames.contains(m.captured(4))) << "a national holiday: " << l.toStdString();
        // The key is month/day/variant. A second row with the same key would make the last one win
        // when loaded, so a duplicate is reported here.
        const QString key = m.captured(1) + u'/' + m.captured(2) + u'/' + m.captured(3);
        EXPECT_FALSE(seen.contains(key)) << "duplicate " << key.toStdString();
        seen << key;
    }

    QFile::copy(shippedListPath(), listPath());
    LoadJapaneseAnniversaries();
    const std::tuple<int, int, const char*> days[] = {
        {1, 7, "七草"}, {3, 3, "ひな祭り"}, {6, 10, "時の記念日"}, {7, 7, "七夕"}, {10, 1, "衣替え"}, {12, 25, "クリスマス"}};
    for (const auto& [m, d, name] : days) EXPECT_EQ(gPublicAnniversaries(m, d), S(name));
    // These dates carry national holidays, so the list has no row for them.
    for (const auto& [m, d] : {std::pair{1, 1}, {2, 3}, {2, 23}, {11, 23}}) EXPECT_TRUE(gPublicAnniversaries(m, d).isEmpty());
}

using HolidayList = std::vector<std::tuple<int, int, const char*>>;

// Builds the expected map for one year and compares it with NationalHolidays.
void expectHolidays(int year, const HolidayList& official)
{
    QMap<QDate, QString> expected;
    for (const auto& [m, d, name] : official) expected.insert(QDate(year, m, d), S(name));
    const QMap<QDate, QString> computed = NationalHolidays(year);
    // Comparing the keys first reports missing or extra dates as one failure; names are then
    // compared date by date.
    EXPECT_EQ(computed.keys(), expected.keys()) << year;
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        EXPECT_EQ(computed.value(it.key()), it.value()) << it.key().toString(Qt::ISODate).toStdString();
}

// The lists of the Cabinet Office for 2020 (the Olympic moves) and 2027.
TEST(NationalHolidaysTest, TwoYearsMatchTheOfficialLists)
{
    expectHolidays(2020, {{1, 1, "元日"},        {1, 13, "成人の日"},     {2, 11, "建国記念の日"}, {2, 23, "天皇誕生日"},
                          {2, 24, "振替休日"},    {3, 20, "春分の日"},     {4, 29, "昭和の日"},     {5, 3, "憲法記念日"},
                          {5, 4, "みどりの日"},   {5, 5, "こどもの日"},    {5, 6, "振替休日"},      {7, 23, "海の日"},
                          {7, 24, "スポーツの日"}, {8, 10, "山の日"},      {9, 21, "敬老の日"},     {9, 22, "秋分の日"},
                          {11, 3, "文化の日"},    {11, 23, "勤労感謝の日"}});
    expectHolidays(2027, {{1, 1, "元日"},       {1, 11, "成人の日"},    {2, 11, "建国記念の日"}, {2, 23, "天皇誕生日"},
                          {3, 21, "春分の日"},   {3, 22, "振替休日"},    {4, 29, "昭和の日"},     {5, 3, "憲法記念日"},
                          {5, 4, "みどりの日"},  {5, 5, "こどもの日"},   {7, 19, "海の日"},       {8, 11, "山の日"},
                          {9, 20, "敬老の日"},   {9, 23, "秋分の日"},    {10, 11, "スポーツの日"}, {11, 3, "文化の日"},
                          {11, 23, "勤労感謝の日"}});
}

// The law's changes since 2000, its one-off holidays and the moves of 2021.
TEST(NationalHolidaysTest, EachRuleHoldsForTheYearsItApplies)
{
    // Year, month, day and expected name; an empty name means the date is not a holiday under the
    // rule for that year.
    const std::tuple<int, int, int, const char*> cases[] = {
        {2000, 1, 10, "成人の日"},     {2000, 1, 15, ""},          {2000, 10, 9, "体育の日"},
        {2002, 7, 20, "海の日"},       {2003, 7, 21, "海の日"},    {2002, 9, 15, "敬老の日"},
        {2003, 9, 15, "敬老の日"},     {2004, 9, 20, "敬老の日"},  {2004, 9, 15, ""},
        {2006, 1, 2, "振替休日"},      {2006, 4, 29, "みどりの日"}, {2006, 5, 4, "国民の休日"},
        {2003, 5, 4, ""},              {2007, 4, 29, "昭和の日"},  {2008, 5, 6, "振替休日"},
        {2009, 5, 6, "振替休日"},      {2009, 9, 22, "国民の休日"}, {2012, 12, 24, "振替休日"},
        {2015, 8, 11, ""},             {2016, 8, 11, "山の日"},    {2018, 12, 23, "天皇誕生日"},
        {2019, 2, 23, ""},             {2019, 4, 30, "国民の休日"}, {2019, 5, 1, "天皇の即位の日"},
        {2019, 5, 2, "国民の休日"},    {2019, 5, 6, "振替休日"},   {2019, 8, 12, "振替休日"},
        {2019, 10, 14, "体育の日"},    {2019, 10, 22, "即位礼正殿の儀の行われる日"}, {2019, 12, 23, ""},
        {2021, 7, 22, "海の日"},       {2021, 7, 23, "スポーツの日"}, {2021, 8, 8, "山の日"},
        {2021, 8, 9, "振替休日"},      {2021, 10, 11, ""},         {2021, 7, 19, ""},
        {2026, 9, 22, "国民の休日"},   {2099, 1, 1, "元日"},       {2100, 1, 1, ""},
    };
    for (const auto& [y, m, d, name] : cases)
        EXPECT_EQ(NationalHolidayName(QDate(y, m, d)), S(name)) << y << "/" << m << "/" << d;
}

// The published dates of 節分, the day before 立春.
TEST(NationalHolidaysTest, SetsubunFallsOnTheDayBeforeRisshun)
{
    // Year and the February day of that year's 節分.
    const std::pair<int, int> cases[] = {{1984, 4}, {1985, 3}, {2020, 3}, {2021, 2}, {2024, 3}, {2025, 2}, {2026, 3},
                                         {2029, 2}, {2054, 3}, {2057, 2}, {2058, 2}, {2087, 3}, {2091, 2}, {2099, 2}};
    for (const auto& [year, day] : cases) EXPECT_EQ(SetsubunDate(year), QDate(year, 2, day)) << year;
}

// PublicDayName looks for a national holiday first, then the loaded list, then 節分.
TEST_F(PublicHolidaysTest, ANationalHolidayNamesTheDayBeforeTheListAndTheListBefore節分)
{
    QFile::copy(shippedListPath(), listPath());
    LoadJapaneseAnniversaries();
    // 2026/1/11 falls before that year's 成人の日, so the list's 鏡開き shows. In 2021 節分 is on 2/2, so
    // 2/3 is empty.
    const std::tuple<int, int, int, const char*> cases[] = {
        {2027, 1, 11, "成人の日"}, {2026, 1, 11, "鏡開き"},   {2021, 2, 2, "節分"},
        {2021, 2, 3, ""},          {2020, 2, 3, "節分"},      {2019, 2, 23, ""},
        {2020, 2, 23, "天皇誕生日"}, {2020, 12, 24, "クリスマス・イブ"}, {2100, 1, 7, "七草"},
    };
    for (const auto& [y, m, d, name] : cases) EXPECT_EQ(PublicDayName(y, m, d), S(name)) << y << "/" << m << "/" << d;
    // A list row for 2/3 wins over 2024's 節分, which falls on that same day.
    gPublicAnniversaries.set({2, 3}, S("豆まき"));
    EXPECT_EQ(PublicDayName(2024, 2, 3), S("豆まき"));
    // QDate(2023, 2, 29) does not exist, yet the list row is still returned for month 2, day 29.
    gPublicAnniversaries.set({2, 29}, S("閏日"));
    EXPECT_EQ(PublicDayName(2023, 2, 29), S("閏日"));  // the list's row whatever the year
}

TEST(PublicHolidayInstallTest, TheBuildPutsTheListIntoTheProgramFolder)
{
    // The build places the list in the program folder one level above the test executable's
    // directory, and it must be a byte-for-byte copy of the shipped file.
    const QString installed = QCoreApplication::applicationDirPath() + S("/../トワツヅリ/DataCabinet/日本の記念日.csv");
    ASSERT_TRUE(QFile::exists(installed)) << installed.toStdString();
    EXPECT_EQ(ReadFileBytes(installed), ReadFileBytes(shippedListPath()));
}

}  // namespace
