/*
 * Tests the memo panel: storing a day's memo as a fixed-length record in the memo file, the
 * calendar mark below the day, truncation to the 102-byte text field, the date caption, the period
 * limits and dragging the panel. store opens a day's memo, sets its text and clicks 保存. memoIndex
 * reads the memo kind of gDayIndex, which the checks show as the record number for a memo with
 * text, its negative for an emptied record, and 0 when the day has no record. markBack reads the
 * cell one row below the day, dayBack the day's own cell.
 */
#include "diary/Form1.h"
#include "diary/MemoPanel.h"
#include "platform/Controls.h"
#include "platform/Cp932.h"
#include "platform/Twips.h"
#include "tests/diary/PhotoMemoFixture.h"

class MemoPanelTest : public PhotoDayTest {
protected:
    void SetUp() override
    {
        PhotoDayTest::SetUp();
        FillCalendarMonth(2024, 5);
    }
    int cellOf(const QDate& d) const { return CalendarCellOfDate(DateText(d)); }
    // Row + 1 is the cell beneath the day, which shows the memo mark.
    int markBack(const QDate& d) const
    {
        const CalendarCellPos p = gCalendarCellPos[cellOf(d)];
        return form1().VSFlexGrid1->cellBackColor(p.Row + 1, p.Col);
    }
    int dayBack(const QDate& d) const
    {
        const CalendarCellPos p = gCalendarCellPos[cellOf(d)];
        return form1().VSFlexGrid1->cellBackColor(p.Row, p.Col);
    }
    void store(const QDate& d, const QString& text)
    {
        OpenDayMemo(cellOf(d));
        form1().Text5->setPlainText(text);
        form1().Command8_Click();
    }
    QByteArray memoFile() const { return ReadFileBytes(path(QStringLiteral("DataCabinet/付箋メモ.dat"))); }
    static int memoIndex(const QDate& d) { return gDayIndex(d.year(), d.month(), d.day(), DayKindMemoRecord); }
    // The colour markBack shows for a memo with text.
    const int cyan = NumberFromColor(PaletteColor(11));
};

TEST_F(MemoPanelTest, MemoKeepsItsRecordFromFirstStoreThroughEmptyingAndBack)
{
    const QDate day(2024, 5, 15);
    // A record for 5/2 is already there, so the 15th is appended as record 2.
    WriteFileBytes(path(QStringLiteral("DataCabinet/付箋メモ.dat")),
                   EncodeRecord(MemoRecord{2024, 5, 2, QStringLiteral("前からある")}));
    store(day, QStringLiteral("買い物\n牛乳"));
    QByteArray file = memoFile();
    // Layout: year, month and day as little-endian 16-bit numbers at offsets 0, 2 and 4, then the
    // text field from offset 6; "\n" is stored as "\r\n".
    ASSERT_EQ(file.size(), 2 * kMemoRecordLength);
    const QByteArray record = file.mid(kMemoRecordLength);
    EXPECT_EQ(qFromLittleEndian<qint16>(record.constData()), 2024);
    EXPECT_EQ(qFromLittleEndian<qint16>(record.constData() + 2), 5);
    EXPECT_EQ(qFromLittleEndian<qint16>(record.constData() + 4), 15);
    EXPECT_EQ(record.mid(6), EncodeTextField(QStringLiteral("買い物\r\n牛乳"), 102));
    EXPECT_EQ(memoIndex(day), 2);
    EXPECT_EQ(markBack(day), cyan);
    EXPECT_FALSE(form1().Picture6->isVisible());

    // Rewriting reuses the same record: size and index unchanged.
    store(day, QStringLiteral("書き直し"));
    EXPECT_EQ(memoFile().size(), 2 * kMemoRecordLength);
    EXPECT_EQ(memoIndex(day), 2);

    // Blank-only text still rewrites record 2, turns the index to -2 and gives the mark cell the
    // day's own colour.
    store(day, QStringLiteral(" \n \r\n"));
    file = memoFile();
    EXPECT_EQ(file.size(), 2 * kMemoRecordLength);
    EXPECT_EQ(file.mid(kMemoRecordLength + 6), EncodeTextField(QStringLiteral(" \r\n \r\n"), 102));
    EXPECT_EQ(memoIndex(day), -2);
    EXPECT_EQ(markBack(day), dayBack(day));
    EXPECT_NE(markBack(day), cyan);

    // Opening the emptied memo shows what was stored, without the outer blanks.
    OpenDayMemo(cellOf(day));
    EXPECT_EQ(form1().Text5->toPlainText(), QStringLiteral("\n \n"));
    // Typing text again reclaims record 2 without appending.
    form1().Text5->setPlainText(QStringLiteral("また書いた"));
    form1().Command8_Click();
    EXPECT_EQ(memoIndex(day), 2);
    EXPECT_EQ(memoFile().size(), 2 * kMemoRecordLength);
    EXPECT_EQ(markBack(day), cyan);
}

TEST_F(MemoPanelTest, EmptinessIsJudgedOnTheStoredText)
{
    // Emptiness is judged after encoding to 102 bytes: 50 "\n" become 100 bytes of "\r\n", leaving
    // 2 bytes, so "  after" is cut to blanks, while "x" at byte 101 still fits.
    const struct {
        QString text;
        bool empty;
    } cases[] = {
        {QStringLiteral("\n\n"), true}, {QString(), true}, {QStringLiteral("   "), true},
        {QStringLiteral("  \n  \n "), true},
        {QStringLiteral("　"), false},  // an ideographic space is text
        {QStringLiteral("a"), false},
        // Its only letters lie past the 102 bytes the record keeps.
        {QString(50, QLatin1Char('\n')) + QStringLiteral("  after"), true},
        {QString(50, QLatin1Char('\n')) + QStringLiteral("x"), false},
    };
    const QDate day(2024, 5, 20);
    // The first store creates record 1, so each case rewrites it and the file stays one record
    // long.
    store(day, QStringLiteral("最初"));
    for (const auto& c : cases) {
        store(day, c.text);
        EXPECT_EQ(memoIndex(day), c.empty ? -1 : 1) << c.text.toStdString();
        EXPECT_EQ(memoFile().size(), kMemoRecordLength) << c.text.toStdString();
    }
}

TEST_F(MemoPanelTest, EmptyMemoOfADayWithoutOneWritesNothing)
{
    // A blank memo for a day without a record writes nothing, keeps index 0 and leaves the panel
    // open.
    store(QDate(2024, 5, 21), QStringLiteral("\r\n"));
    EXPECT_TRUE(memoFile().isEmpty());
    EXPECT_EQ(memoIndex(QDate(2024, 5, 21)), 0);
    EXPECT_TRUE(form1().Picture6->isVisibleTo(&form1()));
}

TEST_F(MemoPanelTest, LongMemoIsCutToTheField)
{
    // Each 漢 is 2 bytes in Cp932: 60 take 120 bytes, and the 102-byte field keeps 51.
    store(QDate(2024, 5, 15), QString(60, QChar(0x6F22)));  // 漢
    const QByteArray file = memoFile();
    ASSERT_EQ(file.size(), kMemoRecordLength);
    EXPECT_EQ(file.mid(6), Cp932Encode(QString(51, QChar(0x6F22))));
}

TEST_F(MemoPanelTest, OpeningMovesTheOpenDayAndShowsTheJapaneseWeekday)
{
    const QDate day(2024, 5, 17);
    OpenDayMemo(cellOf(day));
    Form1& f = form1();
    EXPECT_TRUE(f.Picture6->isVisibleTo(&f));
    EXPECT_EQ(f.Label23->text(), QStringLiteral("2024/05/17 金曜日"));
    EXPECT_EQ(f.Label9[1]->text(), QStringLiteral("2024年"));
    EXPECT_EQ(f.Label9[2]->text(), QStringLiteral("05月17日"));
    EXPECT_EQ(f.Text3[1]->text(), QStringLiteral("2024年05月17日"));
    EXPECT_EQ(gShownDate.DateText, QStringLiteral("2024/05/17"));
    EXPECT_EQ(gSelectedCell, cellOf(day));
    const struct {
        QDate date;
        const char* caption;
    } captions[] = {
        {QDate(2019, 6, 28), "2019/06/28 金曜日"},
        {QDate(2024, 2, 29), "2024/02/29 木曜日"},
        {QDate(2024, 5, 19), "2024/05/19 日曜日"},
        {QDate(2024, 5, 20), "2024/05/20 月曜日"},
    };
    // Captions include a leap day and a Sunday–Monday pair.
    for (const auto& c : captions) EXPECT_EQ(MemoDateCaption(c.date), QString::fromUtf8(c.caption));
}

TEST_F(MemoPanelTest, DaysOutsideThePeriodAreRefused)
{
    // Entries 9 and 10 set the period's bounds, 2024/05/10 to 2024/05/20, as the cases show.
    gSettingValues[9] = QStringLiteral("2024/05/10");
    gSettingValues[10] = QStringLiteral("2024/05/20");
    const struct {
        QDate day;
        bool opens;
        // Wait taken before the refusal clears: 1000 ms before the period, 200 ms after it, none
        // inside.
        qint64 waitMs;
    } cases[] = {
        {QDate(2024, 5, 9), false, 1000},
        {QDate(2024, 5, 10), true, 0},  // the first day of the period
        {QDate(2024, 5, 20), true, 0},  // the last
        {QDate(2024, 5, 21), false, 200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.day.toString(Qt::ISODate).toStdString());
        // The panel is set to the opposite of the expected result, and the comment cleared, so
        // each case must change both itself.
        form1().Picture6->setVisible(!c.opens);
        form1().コメント表示->clear();
        const qint64 before = waits->waitedMs();
        OpenDayMemo(cellOf(c.day));
        EXPECT_EQ(waits->waitedMs() - before, c.waitMs);
        EXPECT_EQ(form1().Picture6->isVisibleTo(&form1()), c.opens);
        EXPECT_EQ(form1().コメント表示->text(),
                  c.opens ? QString() : QStringLiteral("表示範囲外の日付にはアクセス出来ません。"));
        // The comment label keeps its text but is hidden once the wait has passed.
        EXPECT_FALSE(form1().コメント表示->isVisibleTo(&form1()));
        if (c.opens) {
            EXPECT_EQ(gShownDate.DateText, DateText(c.day));
        }
    }
}

TEST_F(MemoPanelTest, StoreAfterAPeriodChangeIsRefused)
{
    OpenDayMemo(cellOf(QDate(2024, 5, 15)));
    form1().Text5->setPlainText(QStringLiteral("古い期間のメモ"));
    // A reload for a period two years on rebuilt the index without 2024.
    gSettingValues[9] = QStringLiteral("2026/01/01");
    gSettingValues[10] = QStringLiteral("2036/12/31");
    gStartYear = 2026;
    ResetDayIndex();
    form1().Command8_Click();
    EXPECT_TRUE(memoFile().isEmpty());
    EXPECT_FALSE(form1().Picture6->isVisibleTo(&form1()));
    EXPECT_EQ(form1().コメント表示->text(), QStringLiteral("表示範囲外の日付にはアクセス出来ません。"));
}

TEST_F(MemoPanelTest, PanelMovesWithTheLeftButtonWithinThePage)
{
    const QSize page(9000, 6000);  // limits 5000 and 4550
    const struct {
        QPoint mouse;
        QPoint expected;
    } cases[] = {
        {{600, 300}, {1500, 1200}},   // 500 right, 200 down
        {{-1000, 300}, {1000, 1200}}, // left edge: only the top moves
        {{4000, -1000}, {4900, 1000}},
        {{4100, 100}, {5000, 1000}},  // exactly at width - 4000
        {{4115, 3650}, {1000, 4550}}, // one twip past: left stays; top at height - 1450
        {{100, 3651}, {1000, 1000}},
    };
    // Target = start + mouse − grab point, per axis; an axis that would go below 1000 or past its
    // limit keeps its old value.
    for (const auto& c : cases)
        EXPECT_EQ(MemoPanelMoveTarget({1000, 1000}, c.mouse, {100, 100}, page), c.expected)
            << c.mouse.x() << "," << c.mouse.y();

    Form1& f = form1();
    f.resize(TwipsToPx(9000), TwipsToPx(6000));
    f.Picture6->move(TwipsToPx(1500), TwipsToPx(1500));
    // A right-button drag leaves the panel where it is.
    f.Picture6_MouseDown(MouseArgs{MouseButton::Right, 0, 150, 150});
    f.Picture6_MouseMove(MouseArgs{MouseButton::Right, 0, 900, 900});
    EXPECT_EQ(f.Picture6->pos(), QPoint(TwipsToPx(1500), TwipsToPx(1500)));
    f.Picture6_MouseDown(MouseArgs{MouseButton::Left, 0, 150, 150});
    f.Picture6_MouseMove(MouseArgs{MouseButton::Left, 0, 900, 300});
    // Left drag from (150, 150) to (900, 300) moves the panel by 750 and 150 twips: 1500 + 750 =
    // 2250, 1500 + 150 = 1650.
    EXPECT_EQ(f.Picture6->pos(), QPoint(TwipsToPx(2250), TwipsToPx(1650)));
}
