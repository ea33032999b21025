/*
 * Tests the all-entries list: FillEntryList lays out a grid with one column per period year and
 * one row per day of a leap year, and fills each cell from that day's CP932 .txt through the same
 * field reading as EntryListCellText. A later fill for the same period leaves the grid as it is,
 * while RefreshEntryListCell rereads one day. A fill for a new period lays the grid out again. The
 * save tests start the application and check that the first save fills the list.
 */
#include "app/MDIForm1.h"
#include "diary/EntryList.h"

#include <QTextCursor>

#include "app/PageTabs.h"
#include "app/StartUp.h"
#include "diary/EntryFiles.h"
#include "diary/Form1.h"
#include "diary/Form2.h"
#include "tests/diary/EntryListFixture.h"

namespace {

using EntryListFillTest = EntryListTest;

TEST_F(EntryListFillTest, LayoutHasAYearColumnPerPeriodYearAndALeapYearRowPerDay)
{
    // The period 2019..2029 gives 11 year columns after date column 0, so 12 columns; 366 day rows
    // plus the header row give 367 rows.
    FillEntryList();
    FlexGrid& g = grid();
    ASSERT_EQ(g.rows(), 367);
    ASSERT_EQ(g.cols(), 12);
    EXPECT_EQ(g.text(0, 0), QStringLiteral("日付"));
    EXPECT_EQ(g.text(0, 1), QStringLiteral("2019年"));
    EXPECT_EQ(g.text(0, 11), QStringLiteral("2029年"));
    struct RowCase { int row; const char* header; };
    // Rows follow a leap year in every column, so 2/29 is always row 60 and 4/1 is 31+29+31+1 =
    // 92.
    const RowCase rows[] = {{1, "1月1日"}, {31, "1月31日"}, {32, "2月1日"}, {60, "2月29日"}, {61, "3月1日"},
                            {92, "4月1日"}, {121, "4月30日"}, {122, "5月1日"}, {336, "12月1日"}, {366, "12月31日"}};
    for (const RowCase& c : rows) EXPECT_EQ(g.text(c.row, 0), QString::fromUtf8(c.header)) << c.row;

    const int headerBack = colour(94, 71, 53), white = colour(255, 255, 255), grey = colour(240, 240, 240);
    for (const auto& [r, c] : {std::pair{0, 0}, {0, 5}, {0, 11}, {1, 0}, {200, 0}, {366, 0}}) {
        EXPECT_EQ(g.cellBackColor(r, c), headerBack) << r << "," << c;
        EXPECT_EQ(g.cellForeColor(r, c), white) << r << "," << c;
    }
    // Column c holds year 2018+c, and the 2/29 cell is grey only in a year without that day:
    // column 1 (2019) is grey, column 2 (2020) is not.
    for (int c = 1; c <= 11; ++c) {
        const bool leap = QDate::isLeapYear(2018 + c);
        EXPECT_EQ(g.cellBackColor(60, c) == grey, !leap) << "column " << c;
        EXPECT_NE(g.cellBackColor(59, c), grey);
    }
    // Sizes read back as the whole pixels drawn.
    const auto drawn = [](int twips) { return PxToTwips(TwipsToPx(twips)); };
    EXPECT_EQ(g.rowHeight(0), drawn(350));
    EXPECT_EQ(g.rowHeight(100), drawn(800));
    EXPECT_EQ(g.colWidth(0), 900);
    EXPECT_EQ(g.colWidth(10), 2400);
    EXPECT_EQ(g.colWidth(11), drawn(50));
    EXPECT_FALSE(form2().Command1->isEnabled());
}

TEST_F(EntryListFillTest, RowsFollowTheLeapYearCalendar)
{
    struct Case { int month, day, row; };
    // Impossible dates (2/30, 4/31, month 13, month 0) map to row 0; 6/30 is 31+29+31+30+31+30 =
    // 182.
    const Case cases[] = {{1, 1, 1},    {2, 1, 32},   {2, 29, 60},  {3, 1, 61},   {6, 30, 182}, {7, 1, 183},
                          {9, 30, 274}, {12, 31, 366}, {2, 30, 0},  {4, 31, 0},   {13, 1, 0},   {0, 5, 0}};
    for (const Case& c : cases) EXPECT_EQ(EntryListRow(c.month, c.day), c.row) << c.month << "/" << c.day;
}

TEST_F(EntryListFillTest, CellTextIsTheEntryReadAsListFields)
{
    // Commas end fields and are dropped, line breaks outside quotes are dropped, and a quoted
    // field keeps its commas and CRLF. An unclosed quote runs to the end, and a quote inside a
    // field stays as a literal character.
    struct Case { const char* contents; const char* cell; };
    const Case cases[] = {
        {"a,b", "ab"},
        {"朝は晴れ\r\n夕方から雨", "朝は晴れ夕方から雨"},
        {"\"x,y\r\nz\",w", "x,y\r\nzw"},
        {"\"quote runs to the end, here", "quote runs to the end, here"},
        {"今日、散歩　した", "今日、散歩　した"},
        {"\"x,y\"z,w", "x,yzw"},
        {"ab\"c,d\"", "ab\"cd\""},
        {" lead , trail ", " lead  trail "},
        {"\r\n\r\n,,", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EntryListCellText(QString::fromUtf8(c.contents)), QString::fromUtf8(c.cell)) << c.contents;
    // The fill reads the files the same way, one case a day.
    int day = 0;
    // Case i is written for 2022/1/(i+1), so it is read back from row i+1 of the 2022 column.
    for (const Case& c : cases) writeEntryText(2022, 1, ++day, QString::fromUtf8(c.contents));
    FillEntryList();
    day = 0;
    for (const Case& c : cases) EXPECT_EQ(grid().text(++day, colOfYear(2022)), QString::fromUtf8(c.cell)) << c.contents;
}

TEST_F(EntryListFillTest, FillShowsEachDaysPlainTextEntryAndLeavesOtherDaysEmpty)
{
    writeEntryText(2019, 5, 9, QStringLiteral("散歩,公園\r\n二行目"));
    writeEntryText(2020, 2, 29, QStringLiteral("閏日の日記"));
    writeEntryText(2029, 12, 31, QStringLiteral("最後の日"));
    // Only the rich text, or a hidden file: no cell text.
    const QString rtfOnly = DayEntryFilePath(2021, 3, 3);
    QDir().mkpath(QFileInfo(rtfOnly).path());
    WriteFileBytes(rtfOnly, "{\\rtf1 x}");
    WriteFileBytes(QFileInfo(rtfOnly).path() + QStringLiteral("/.T20210304.txt"), "hidden");
    // Names that are not that year's entries, in its folder.
    for (const char* stray : {"T20200305.txt", "T20210305.txt.bak", "T2021030X.txt", "t20210306.txt", "T202103077.txt"})
        WriteFileBytes(QFileInfo(rtfOnly).path() + QLatin1Char('/') + QLatin1String(stray), "stray");

    FillEntryList();
    FlexGrid& g = grid();
    EXPECT_EQ(g.text(EntryListRow(5, 9), colOfYear(2019)), QStringLiteral("散歩公園二行目"));
    EXPECT_EQ(g.text(60, colOfYear(2020)), QStringLiteral("閏日の日記"));
    EXPECT_EQ(g.text(366, colOfYear(2029)), QStringLiteral("最後の日"));
    EXPECT_EQ(g.text(EntryListRow(3, 3), colOfYear(2021)), QString());
    EXPECT_EQ(g.text(EntryListRow(3, 4), colOfYear(2021)), QString());
    for (int day = 5; day <= 7; ++day) EXPECT_EQ(g.text(EntryListRow(3, day), colOfYear(2021)), QString()) << day;
    EXPECT_EQ(g.text(EntryListRow(3, 5), colOfYear(2020)), QString());
    EXPECT_EQ(g.text(EntryListRow(5, 9), colOfYear(2020)), QString());
    EXPECT_TRUE(g.isVisibleTo(&form2()));
}

// Entries of every length read whole whatever order the folder lists them
// in, a link counts as the file it leads to, and a folder named like an
// entry gives no text.
TEST_F(EntryListFillTest, LongAndShortEntriesAndLinksReadWholeAndFoldersNamedLikeEntriesAreSkipped)
{
    QString longText;
    // Three thousand repetitions of a five-character piece give an entry of 15000 characters.
    for (int i = 0; i < 3000; ++i) longText += QStringLiteral("長い日記%1").arg(i % 10);
    writeEntryText(2021, 1, 1, longText);
    writeEntryText(2021, 1, 2, QStringLiteral("短い"));
    writeEntryText(2021, 1, 4, QStringLiteral("次"));
    const QString folder = QFileInfo(DayEntryFilePath(2021, 1, 1)).path() + QLatin1Char('/');
    // Sizes about a page, where a reading buffer is likely to end.
    const std::vector<int> sizes = {4095, 4096, 4097, 8192};
    // Creates T20210201..T20210204 with 4095, 4096, 4097 and 8192 bytes of 'a', 'b', 'c' and 'd'.
    for (size_t i = 0; i < sizes.size(); ++i)
        WriteFileBytes(folder + QStringLiteral("T202102%1.txt").arg(i + 1, 2, 10, QLatin1Char('0')),
                       QByteArray(sizes[i], char('a' + i)));
    // T20210105.txt becomes a link to T20210102.txt, so row 5 expects the text of 1/2.
    ASSERT_TRUE(QFile::link(folder + QStringLiteral("T20210102.txt"), folder + QStringLiteral("T20210105.txt")));
    // A directory with an entry's name must leave row 6 empty.
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("T20210106.txt")));

    FillEntryList();
    const FlexGrid& g = grid();
    const int col = colOfYear(2021);
    EXPECT_EQ(g.text(1, col), longText);
    EXPECT_EQ(g.text(2, col), QStringLiteral("短い"));
    EXPECT_EQ(g.text(4, col), QStringLiteral("次"));
    for (size_t i = 0; i < sizes.size(); ++i)
        EXPECT_EQ(g.text(EntryListRow(2, int(i) + 1), col), QString(sizes[i], QLatin1Char(char('a' + i)))) << sizes[i];
    EXPECT_EQ(g.text(5, col), QStringLiteral("短い"));
    EXPECT_EQ(g.text(6, col), QString());
}

TEST_F(EntryListFillTest, FilledListIsNotReadAgainButASavedDayIsRefreshed)
{
    writeEntryText(2019, 5, 9, QStringLiteral("最初"));
    FillEntryList();
    writeEntryText(2019, 5, 9, QStringLiteral("書き直し"));
    writeEntryText(2019, 5, 10, QStringLiteral("新しい日"));
    // The second fill for the same period keeps the first text, so neither the rewrite nor the new
    // day shows until a refresh. The refresh then updates only the day it names.
    FillEntryList();
    EXPECT_EQ(grid().text(EntryListRow(5, 9), 1), QStringLiteral("最初"));
    EXPECT_EQ(grid().text(EntryListRow(5, 10), 1), QString());

    RefreshEntryListCell(QStringLiteral("2019/05/09"));
    EXPECT_EQ(grid().text(EntryListRow(5, 9), 1), QStringLiteral("書き直し"));
    EXPECT_EQ(grid().text(EntryListRow(5, 10), 1), QString());
}

TEST_F(EntryListFillTest, RefreshFindsTheDaysYearColumnAndRowWhateverTodayIs)
{
    // Today is 2023/03/01 while 2024 and 2031 dates are refreshed, so the cell is found from the
    // date string alone.
    clock->set(QDateTime(QDate(2023, 3, 1), QTime(9, 0)));
    FillEntryList();
    writeEntryText(2024, 2, 29, QStringLiteral("閏日"));
    writeEntryText(2031, 1, 1, QStringLiteral("期間の外"));
    struct Case { const char* date; int row, col; const char* cell; };
    // Refreshing 2031, which lies outside the period, leaves row 1 of column 11 empty. Refreshing
    // the impossible 2/30 leaves the cell at row 60 as it was.
    const Case cases[] = {
        {"2024/02/29", 60, colOfYear(2024), "閏日"},
        {"2031/01/01", 1, 11, ""},
        {"2024/02/30", 60, colOfYear(2024), "閏日"},
    };
    for (const Case& c : cases) {
        RefreshEntryListCell(QString::fromUtf8(c.date));
        EXPECT_EQ(grid().text(c.row, c.col), QString::fromUtf8(c.cell)) << c.date;
    }
}

TEST_F(EntryListFillTest, ListEmptiedForAnotherPeriodIsLaidOutAgainWithoutEarlierSearchState)
{
    writeEntryText(2019, 1, 1, QStringLiteral("古い期間"));
    writeEntryText(2030, 1, 1, QStringLiteral("新しい期間"));
    FillEntryList();
    // The hidden row and column from before must be shown again once the new period lays the grid
    // out.
    grid().setRowHidden(5, true);
    grid().setColHidden(3, true);
    // The new period 2020..2030 puts 2020 in column 1 and 2030 in column 11, so the 2019 entry no
    // longer has a column.
    setPeriod(QStringLiteral("2020/01/01"), QStringLiteral("2030/12/31"));
    FillEntryList();
    EXPECT_EQ(grid().text(0, 1), QStringLiteral("2020年"));
    EXPECT_EQ(grid().text(0, 11), QStringLiteral("2030年"));
    EXPECT_EQ(grid().text(1, 11), QStringLiteral("新しい期間"));
    EXPECT_EQ(grid().text(1, 1), QString());
    EXPECT_FALSE(grid().isRowHidden(5));
    EXPECT_FALSE(grid().isColHidden(3));
}

TEST_F(EntryListFillTest, ListOpensScrolledToTodaysDay)
{
    // With today at 7/1, the top row should be 183 once the maximised window is exposed and its
    // events have run.
    clock->set(QDateTime(QDate(2023, 7, 1), QTime(9, 0)));
    mdiForm1().show();
    FillEntryList();
    ShowWindowMaximised(form2());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&mdiForm1()));
    QCoreApplication::processEvents();
    EXPECT_EQ(grid().topRow(), EntryListRow(7, 1));
}

// A started diary; the installed holiday list is not part of this test.
class EntryListSaveTest : public EntryListTest {
protected:
    void SetUp() override
    {
        EntryListTest::SetUp();
        QDir().mkpath(path(QStringLiteral("DataCabinet")));
        WriteFileBytes(path(QStringLiteral("DataCabinet/日本の記念日.csv")), "");
        // The editor's day is 2024/05/15, so the save is expected in that day's row.
        clock->set(QDateTime(QDate(2024, 5, 15), QTime(9, 0)));
        StartApplication();
    }
    void insertText(const QString& text)
    {
        RichTextBox* editor = form1().RichTextBox1;
        QTextCursor c = editor->textCursor();
        // The cursor moves to the end so the text is added after anything already in the editor.
        c.movePosition(QTextCursor::End);
        editor->setTextCursor(c);
        editor->insertPlainText(text);
    }
};

TEST_F(EntryListSaveTest, FirstSaveFillsTheWholeListAndTheTabShowsItWithoutASecondFill)
{
    const QString other = DayEntryFilePath(2024, 1, 2, QStringLiteral(".txt"));
    QDir().mkpath(QFileInfo(other).path());
    WriteFileBytes(other, Cp932Encode(QStringLiteral("一月二日")));
    insertText(QStringLiteral("今日の日記"));
    ASSERT_TRUE(SaveDiaryEntry());
    FlexGrid& g = *form2().VSFlexGrid1;
    // The column comes from the period start: 2024 - 2019 + 1 = 6.
    const int col = 2024 - gStartYear + 1;
    EXPECT_EQ(g.text(EntryListRow(1, 2), col), QStringLiteral("一月二日"));
    EXPECT_EQ(g.text(EntryListRow(5, 15), col), QStringLiteral("今日の日記"));

    // The file changes before the tab is selected, and the old text still showing proves that the
    // tab did not fill the list again.
    WriteFileBytes(other, Cp932Encode(QStringLiteral("変更")));
    SelectMenuTab(PageTabEntryList);
    EXPECT_TRUE(IsWindowShown(form2()));
    EXPECT_EQ(g.text(EntryListRow(1, 2), col), QStringLiteral("一月二日"));
}

}  // namespace
