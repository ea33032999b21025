/*
 * Checks the diary page frame: the pure FitEditorSide layout, the resize layout of the page and
 * quit button, the clock timer and its hidden read-out, the debug rebuild of the diary records,
 * and the mouse-help line. The fixture obtains the MDI frame before each test and closes all
 * record slots after it. storePeriod writes the settings file that the rebuild reads its years
 * from.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QMouseEvent>

#include "app/MDIForm1.h"
#include "core/AppWindows.h"
#include "core/Messages.h"
#include "core/RecordFiles.h"
#include "core/SharedState.h"
#include "diary/Form1.h"
#include "diary/PageFrame.h"
#include "platform/Twips.h"
#include "tests/support/PointerInput.h"
#include "tests/support/TestDoubles.h"

namespace {

// Finds a direct child label by its text and returns null when none matches. The calendar's
// captions are reached this way because they are not form members.
QLabel* captionOf(QWidget* area, const QString& text)
{
    for (QLabel* l : area->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
        if (l->text() == text) return l;
    return nullptr;
}

}  // namespace

class PageFrameTest : public DiaryTest {
protected:
    void SetUp() override
    {
        DiaryTest::SetUp();
        // Obtains the MDI frame up front; its Label1 is the help line that mouseHelp reads.
        mdiForm1();
    }
    void TearDown() override
    {
        // Closes any record file left open by the settings write or the rebuild, so the next test
        // starts without open slots.
        CloseAllSlots();
        DiaryTest::TearDown();
    }
    QString mouseHelp() { return mdiForm1().Label1->text(); }
    void showPage()
    {
        // Sets the frame to a fixed size in twips, then maximises the page inside it, so the
        // layout sizes are known.
        mdiForm1().setGeometryTwips(90, 75, 15000, 10100);
        ShowWindowMaximised(form1());
    }
    // Writes ten blank settings records, then stores the start date in record 9 and the end date
    // in record 10. storePeriod(2021) stores 2021/01/01 to 2031/12/31, eleven years. The slot is
    // closed afterwards so the rebuild opens the file itself.
    void storePeriod(int startYear)
    {
        QDir().mkpath(path(QStringLiteral("DataCabinet")));
        OpenUserSettingsFile();
        for (int r = 1; r <= 10; ++r) WriteRecord(r, UserSettingRecord{});
        WriteRecord(9, UserSettingRecord{QStringLiteral("%1/01/01").arg(startYear), {}});
        WriteRecord(10, UserSettingRecord{QStringLiteral("%1/12/31").arg(startYear + 10), {}});
        CloseSlot(UserSettingSlot);
    }
};

TEST(EditorSideLayout, FollowsThePageWidthAndKeepsWidthsThatWouldBeNegative)
{
    // The five values are the frame width, rectangle width, toolbar left, editor width and photo
    // frame width, as the resize test reads them. The frame is page−6080 and the rectangle
    // page−6660. The toolbar left is rectangle−2160, the editor rectangle−2500 and the photo frame
    // rectangle−200; a width that would go below 0 keeps its design value.
    const EditorSideLayout design{8625, 8235, 6120, 5835, 8055};
    struct Case {
        int pageWidth;
        EditorSideLayout expected;
    };
    // At 6660 the rectangle is exactly 0, so it is taken. The editor (−2500) and photo frame
    // (−200) then keep 5835 and 8055, while the toolbar left becomes −2160.
    const Case cases[] = {
        // The design width: the toolbar follows the rectangle, the editor ends
        // 100 twips before it, the photo frame is 200 narrower.
        {14705, {8625, 8045, 5885, 5545, 7845}},
        {20000, {13920, 13340, 11180, 10840, 13140}},
        // The toolbar's left goes negative, which a left may; the editor's
        // width would too and stays as it was.
        {8000, {1920, 1340, -820, 5835, 1140}},
        // Narrower than the editor side's left: the rectangle keeps its width
        // and the toolbar, editor and photo frame go on from it.
        {6000, {8625, 8235, 6075, 5735, 8035}},
        {6660, {580, 0, -2160, 5835, 8055}},
    };
    for (const Case& c : cases) EXPECT_EQ(FitEditorSide(c.pageWidth, design), c.expected) << c.pageWidth;
}

TEST_F(PageFrameTest, ResizedPageLaysOutItsEditorSideAndTheQuitButton)
{
    MDIForm1& frame = mdiForm1();
    frame.setGeometryTwips(90, 75, 15000, 10100);
    frame.show();
    Form1& f = form1();
    ShowWindowMaximised(f);
    QApplication::processEvents();
    const int w = PxToTwips(f.width());
    // Below 6660 twips the rectangle width would be negative and the layout would fall back to the
    // design widths, so the checks below would prove nothing.
    ASSERT_GT(w, 6660) << "the offscreen screen is wide enough for a real layout";
    // w−6180+100 is w−6080, the frame width of the layout.
    EXPECT_EQ(f.Frame3->width(), TwipsToPx(w - 6180 + 100));
    EXPECT_EQ(f.Shape1->geometry(), QRect(TwipsToPx(60), TwipsToPx(540), TwipsToPx(w - 6660), TwipsToPx(7995)));
    // The quit button sits 1600 twips left of the frame's right edge.
    EXPECT_EQ(frame.Picture3[3]->x(), TwipsToPx(frame.widthTwips() - 1600));

    // Narrower than the editor side: those widths stay, the toolbar moves.
    const int shapeBefore = f.Shape1->width();
    f.resize(400, f.height());
    // Form_Resize is called directly after the resize, so the layout is checked without waiting on
    // events.
    f.Form_Resize();
    EXPECT_EQ(f.Shape1->width(), shapeBefore);
    EXPECT_EQ(f.Frame4->x(), TwipsToPx(PxToTwips(shapeBefore) - 2160));
    EXPECT_EQ(f.Frame13->width(), TwipsToPx(PxToTwips(shapeBefore) - 200));
    // The toolbar caption sits at rectangle−2100, 60 twips right of the toolbar's own left.
    EXPECT_EQ(f.Label3[5]->x(), TwipsToPx(PxToTwips(shapeBefore) - 2100)) << "the toolbar's caption moves with it";

    // Narrowing the frame moves the quit button on the next page resize, to 12000−1600.
    frame.setGeometryTwips(90, 75, 12000, 10100);
    f.Form_Resize();
    EXPECT_EQ(frame.Picture3[3]->x(), TwipsToPx(12000 - 1600));
}

TEST_F(PageFrameTest, ClockShowsTheDateWithoutAndTheTimeWithLeadingZeros)
{
    struct Case {
        QDateTime now;
        std::array<QString, 4> shown;
    };
    // Year, month and day show without leading zeros, while the time is always hh:mm:ss.
    const Case cases[] = {
        {{QDate(2024, 1, 5), QTime(9, 5, 3)}, {"2024", "1", "5", "09:05:03"}},
        {{QDate(2019, 10, 19), QTime(23, 59, 59)}, {"2019", "10", "19", "23:59:59"}},
        {{QDate(2025, 12, 31), QTime(0, 0, 0)}, {"2025", "12", "31", "00:00:00"}},
    };
    Form1& f = form1();
    for (const Case& c : cases) {
        clock->set(c.now);
        f.Timer1_Timer();
        // Label10[1..4] hold year, month, day and time, matched to shown[0..3].
        for (int i = 1; i <= 4; ++i) EXPECT_EQ(f.Label10[i]->text(), c.shown[i - 1]) << c.now.toString().toStdString();
    }
    EXPECT_EQ(f.Label3[11]->text(), QStringLiteral("現在の日時は"));
    EXPECT_EQ(f.Label3[8]->text(), QStringLiteral("年"));
    EXPECT_EQ(f.Label3[9]->text(), QStringLiteral("月"));
    EXPECT_EQ(f.Label3[10]->text(), QStringLiteral("日"));
}

TEST_F(PageFrameTest, ClockTimerUpdatesTheClockAndTheHiddenReadOut)
{
    Form1& f = form1();
    clock->set({QDate(2024, 5, 9), QTime(7, 8, 9)});
    gEntryChangeCount = -1;
    gSelectedCell = 12;
    ASSERT_FALSE(f.Label11->isVisibleTo(&f));
    // With interval 0 the timer fires during processEvents, so this proves Timer1 is wired to
    // Timer1_Timer.
    f.Timer1->setInterval(0);
    f.Timer1->start();
    QApplication::processEvents();
    f.Timer1->stop();
    EXPECT_EQ(f.Label10[4]->text(), QStringLiteral("07:08:09"));
    // The hidden read-out is "Ed=" with the entry change count and " Pt=" with the selected cell,
    // printed as is, so −1 stays −1.
    EXPECT_EQ(f.Label11->text(), QStringLiteral("Ed=-1 Pt=12"));

    gEntryChangeCount = 3;
    gSelectedCell = 0;
    f.Timer1_Timer();
    EXPECT_EQ(f.Label11->text(), QStringLiteral("Ed=3 Pt=0"));
}

TEST_F(PageFrameTest, DebugButtonRewritesTheDiaryRecordsForTheStoredPeriod)
{
    storePeriod(2021);
    form1().Command6->click();
    const QByteArray diary = ReadFileBytes(path(QStringLiteral("DataCabinet/日記.dat")));
    // Eleven stored years of 12 months × 31 days: 11 × 372 records, from 2021 through day 31 of
    // 2031.
    ASSERT_EQ(diary.size(), 11 * 372 * kDiaryRecordLength);
    DiaryRecord first, last;
    DecodeRecord(diary.left(kDiaryRecordLength), first);
    DecodeRecord(diary.right(kDiaryRecordLength), last);
    EXPECT_EQ(first.Year, 2021);
    EXPECT_EQ(last.Year, 2031);
    EXPECT_EQ(last.Day, 31);
}

TEST_F(PageFrameTest, DebugButtonReportsARebuildThatCannotRun)
{
    storePeriod(2024);
    // A photo link beyond what the records can hold stops the rebuild.
    const QByteArray bytes = EncodeRecord(DiaryRecord{2024, 1, 1, 1, 40000});
    WriteFileBytes(path(QStringLiteral("DataCabinet/日記.dat")), bytes);
    boxes->answer(Msg::OK);
    form1().Command6_Click();
    ASSERT_EQ(boxes->shown().size(), 1u);
    // The error box names the handler it came from.
    EXPECT_TRUE(boxes->shown()[0].text.contains(QStringLiteral("Form1_Command6_Click")));
    EXPECT_EQ(ReadFileBytes(path(QStringLiteral("DataCabinet/日記.dat"))), bytes);
}

TEST_F(PageFrameTest, HoverOverCaptionsWritesTheirHelpAndTheCalendarCaptionsEmptyIt)
{
    Form1& f = form1();
    showPage();
    const QString clockHelp = QStringLiteral("現在の日時を表示しています。");
    const QString dayHelp = QStringLiteral("暦で選択された日付を表示しています。");
    struct Case {
        QWidget* control;
        QString help;
    };
    const Case cases[] = {
        {f.Label10[1], clockHelp}, {f.Label10[4], clockHelp}, {f.Label3[8], clockHelp},
        {f.Label3[11], clockHelp}, {f.Label3[4], dayHelp},    {f.Label9[1], dayHelp},
        {f.Label9[2], dayHelp},
        {f.Label3[5], QStringLiteral("選択範囲文字列のフォントを変更します。")},
        {f.Label3[6], QStringLiteral("選択範囲文字列のフォントサイズを変更します。")},
        {f.Label3[7], QStringLiteral("選択範囲文字列の文字色を変更します。")},
    };
    for (const Case& c : cases) {
        // Seeds the help line with earlier text, so a line that was emptied can be told from one
        // never written.
        ShowMouseHelp(QStringLiteral("前の説明"));
        MovePointerTo(c.control);
        EXPECT_EQ(mouseHelp(), c.help) << c.control->metaObject()->className();
    }
    // Unlike the other captions, the calendar's year and month captions empty the help line
    // instead of writing one.
    for (const QString& caption : {QStringLiteral("年"), QStringLiteral("月")}) {
        QLabel* label = captionOf(f.Frame2, caption);
        ASSERT_NE(label, nullptr) << caption.toStdString();
        EXPECT_EQ(label->text(), caption) << "the calendar keeps its caption";
        ShowMouseHelp(QStringLiteral("前の説明"));
        MovePointerTo(label);
        EXPECT_EQ(mouseHelp(), QString()) << caption.toStdString();
    }
    ShowMouseHelp(QStringLiteral("前の説明"));
    // A caption move with index 0 empties the help line.
    f.Label3_MouseMove(0);
    EXPECT_EQ(mouseHelp(), QString());
}

TEST_F(PageFrameTest, PageBackgroundAndAreasEmptyTheHelpLine)
{
    Form1& f = form1();
    showPage();
    // Points of each area clear of its controls: the gap between the two
    // sides, the strip above the tabs and the corners of the two sides.
    const std::pair<QWidget*, QPoint> cases[] = {
        {&f, QPoint(f.Frame3->x() - 2, f.Frame3->y() + 200)},
        {f.Frame1, QPoint(f.Picture1[2]->x(), 1)},
        {f.Frame2, QPoint(2, 2)},
        {f.Frame3, QPoint(2, 2)},
    };
    for (const auto& [area, at] : cases) {
        // Confirms the chosen point hits the area itself and not a child, so the area's own move
        // handler is the one under check.
        ASSERT_EQ(ControlUnderPointer(area, at), area);
        ShowMouseHelp(QStringLiteral("前の説明"));
        MovePointerTo(area, at);
        EXPECT_EQ(mouseHelp(), QString());
    }
}
