#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

#include "core/Messages.h"
#include "daytexts/Anniversaries.h"
#include "platform/Cp932.h"
#include "tests/support/TestDoubles.h"

namespace {

QString S(const char* utf8) { return QString::fromUtf8(utf8); }
static inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

QString shippedListPath()
{
    return QStringLiteral(TOWA_TEST_DATA "/../../resources/program/DataCabinet/") + S("日本の記念日.csv");
}

class PublicHolidaysTest : public DiaryTest {
protected:
    void SetUp() override
    {
        DiaryTest::SetUp();
        gPublicAnniversaries.clear();
        QDir().mkpath(path(QStringLiteral("DataCabinet")));
    }
    QString listPath() const { return path(S("DataCabinet/日本の記念日.csv")); }
    void writeList(const QString& text) { WriteFileBytes(listPath(), Cp932Encode(text)); }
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
    const std::pair<int, int> cases[] = {{1, 1}, {2, 2}, {15, 15}, {16, 1}, {29, 14}, {30, 15}, {31, 1}};
    for (const auto& [day, variant] : cases) EXPECT_EQ(PublicHolidayVariant(day), variant) << "day " << day;
    EXPECT_EQ(SelectedPublicHolidayVariant(), 15);
}

struct LoadCase {
    const char* what;
    const char* file;
    std::vector<std::tuple<int, int, const char*>> names;  // every name the table holds afterwards
};

TEST_F(PublicHolidaysTest, KeepsTheRowsOfTheSelectedVariantAndPassesOverBadOnes)
{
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
        gPublicAnniversaries.clear();
        writeList(S(c.file));
        LoadJapaneseAnniversaries();
        for (const auto& [m, d, name] : c.names) EXPECT_EQ(gPublicAnniversaries(m, d), S(name)) << c.what;
        EXPECT_EQ(namedDays(), int(c.names.size())) << c.what;
    }
    EXPECT_TRUE(boxes->shown().empty());
}

TEST_F(PublicHolidaysTest, AMissingFileIsReportedAndTheNamesAlreadyLoadedStay)
{
    writeList(S("11,23,15,\"勤労感謝の日\"\r\n"));
    LoadJapaneseAnniversaries();
    QFile::remove(listPath());
    EXPECT_EQ(gPublicAnniversaries(11, 23), S("勤労感謝の日"));  // until the next reload

    boxes->answer(Msg::OK);
    LoadJapaneseAnniversaries();
    ASSERT_EQ(boxes->shown().size(), 1u);
    const MessageBoxRequest& box = boxes->shown()[0];
    EXPECT_EQ(box.style, Msg::OKOnly | Msg::Critical);
    EXPECT_TRUE(box.text.startsWith(programFolder() + S("DataCabinet/日本の記念日.csv にアクセス出来ません。"))) << box.text.toStdString();
    for (const char* line : {"プログラムは動作しますが", "日本の記念日を表示出来ません。", "再インストールが必要です。"})
        EXPECT_TRUE(box.text.contains(S(line))) << line;
    EXPECT_EQ(gMsgAnswer, Msg::OK);
    EXPECT_EQ(gPublicAnniversaries(11, 23), S("勤労感謝の日"));
}

// The list installed with the program.
TEST_F(PublicHolidaysTest, TheShippedListIsWellFormedAndNamesTheFixedHolidays)
{
    const QByteArray bytes = ReadFileBytes(shippedListPath());
    ASSERT_FALSE(bytes.isEmpty());
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    EXPECT_EQ(bytes.count('\n'), bytes.count("\r\n"));
    EXPECT_EQ(bytes.count('\r'), bytes.count("\r\n"));
    const QString text = Cp932Decode(bytes);
    EXPECT_FALSE(text.contains(QChar(0xFFFD)));
    EXPECT_EQ(Cp932Encode(text), bytes);

    const QRegularExpression line(S("^(\\d{1,2}),(\\d{1,2}),(\\d{1,2}),\"([^\"]+)\"$"));
    QSet<QString> seen;
    for (const QString& l : text.split(S("\r\n"), Qt::SkipEmptyParts)) {
        const auto m = line.match(l);
        ASSERT_TRUE(m.hasMatch()) << l.toStdString();
        const int variant = m.captured(3).toInt();
        EXPECT_TRUE(variant >= 1 && variant <= 15) << l.toStdString();
        EXPECT_TRUE(QDate(2000, m.captured(1).toInt(), m.captured(2).toInt()).isValid()) << l.toStdString();
        const QString key = m.captured(1) + u'/' + m.captured(2) + u'/' + m.captured(3);
        EXPECT_FALSE(seen.contains(key)) << "duplicate " << key.toStdString();
        seen << key;
    }

    QFile::copy(shippedListPath(), listPath());
    LoadJapaneseAnniversaries();
    const std::tuple<int, int, const char*> holidays[] = {
        {1, 1, "元日"},       {2, 11, "建国記念の日"}, {2, 23, "天皇誕生日"}, {4, 29, "昭和の日"},
        {5, 3, "憲法記念日"}, {5, 4, "みどりの日"},    {5, 5, "こどもの日"},  {8, 11, "山の日"},
        {11, 3, "文化の日"},  {11, 23, "勤労感謝の日"}};
    for (const auto& [m, d, name] : holidays) EXPECT_EQ(gPublicAnniversaries(m, d), S(name));
}

TEST(PublicHolidayInstallTest, TheBuildPutsTheListIntoTheProgramFolder)
{
    const QString installed = QCoreApplication::applicationDirPath() + S("/../トワツヅリ/DataCabinet/日本の記念日.csv");
    ASSERT_TRUE(QFile::exists(installed)) << installed.toStdString();
    EXPECT_EQ(ReadFileBytes(installed), ReadFileBytes(shippedListPath()));
}

}  // namespace
