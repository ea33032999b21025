#include <QApplication>
#include <QDir>
#include <QTest>

#include "app/MDIForm1.h"
#include "core/AppWindows.h"
#include "core/DayIndex.h"
#include "core/RecordFiles.h"
#include "core/SharedState.h"
#include "maintenance/Form3.h"
#include "platform/FlexGrid.h"
#include "platform/Twips.h"
#include "tests/support/PointerInput.h"
#include "tests/support/TestDoubles.h"

namespace {

// Rows of the grid holding any text.
int filledRows(const FlexGrid& g)
{
    int n = 0;
    for (int r = 0; r < g.rows(); ++r)
        for (int c = 0; c < g.cols(); ++c)
            if (!g.text(r, c).isEmpty()) {
                ++n;
                break;
            }
    return n;
}

QStringList rowTexts(const FlexGrid& g, int row)
{
    QStringList out;
    for (int c = 0; c < g.cols(); ++c) out << g.text(row, c);
    return out;
}

// The colour most of the widget is drawn in.
QString mainColourOf(QWidget* w)
{
    const QImage shot = w->grab().toImage();
    QMap<QRgb, int> counts;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) ++counts[shot.pixel(x, y)];
    QRgb best = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > counts.value(best)) best = it.key();
    return QColor(best).name();
}

}  // namespace

class DeveloperToolsTest : public DiaryTest {
protected:
    void SetUp() override
    {
        DiaryTest::SetUp();
        QDir().mkpath(path(QStringLiteral("DataCabinet")));
        mdiForm1().show();
    }
    void TearDown() override
    {
        gDeveloperMode = false;
        CloseAllSlots();
        DiaryTest::TearDown();
    }
    FlexGrid& grid() { return *form3().VSFlexGrid1; }
    QByteArray recordFile(const QString& name) { return ReadFileBytes(path(QStringLiteral("DataCabinet/")) + name); }
    void writeRecordFile(const QString& name, const QByteArray& bytes)
    {
        WriteFileBytes(path(QStringLiteral("DataCabinet/")) + name, bytes);
    }
    // A hand-written pair: three diary records, two with photo records, one
    // of them pointing past the end of the photo file.
    void writeSmallPair()
    {
        writeRecordFile(QStringLiteral("日記.dat"), EncodeRecord(DiaryRecord{2024, 2, 29, 1, 0}) +
                                                         EncodeRecord(DiaryRecord{2024, 2, 30, 2, 1}) +
                                                         EncodeRecord(DiaryRecord{2024, 2, 31, 3, 7}));
        PhotoRecord p;
        p.FilePath[1] = QStringLiteral("PT2024\\IMG_001.JPG");
        p.FilePath[3] = QStringLiteral("PT2024\\花見～.jpg");
        p.SelfRecNo = 1;
        p.DiaryRecNo = 2;
        writeRecordFile(QStringLiteral("添付画像.dat"), EncodeRecord(p));
    }
    void buildIndexFor(int startYear)
    {
        gStartYear = startYear;
        gSettingValues[9] = QStringLiteral("%1/01/01").arg(startYear);
        gSettingValues[10] = QStringLiteral("%1/12/31").arg(startYear + 10);
        ResetDayIndex();
    }
};

TEST_F(DeveloperToolsTest, FrameShowsInDeveloperModeOnlyWithItsButtons)
{
    Form3& hub = form3();
    ShowWindowMaximised(hub);
    EXPECT_FALSE(hub.Frame5->isVisible());
    HideWindow(hub);
    gDeveloperMode = true;
    ShowWindowMaximised(hub);
    ASSERT_TRUE(hub.Frame5->isVisible());
    EXPECT_EQ(hub.Frame5->title(), QStringLiteral("For QUENT"));
    EXPECT_EQ(hub.Frame5->geometry(), QRect(TwipsToPx(9060), TwipsToPx(60), TwipsToPx(5055), TwipsToPx(675)));
    struct Case {
        QPushButton* button;
        QString caption;
        QRect place;
        QColor colour;
    };
    // Left and size as designed; each button below the frame's caption
    // line and inside its border.
    const Case cases[] = {
        {hub.Command14, QStringLiteral("全DB表示"), QRect(4, 12, 125, 25), QColor(255, 128, 255)},
        {hub.Command18, QStringLiteral("Dtの全DB表示"), QRect(132, 12, 117, 25), QColor(255, 128, 255)},
        {hub.Command8, QStringLiteral("Hide"), QRect(260, 12, 45, 25), QColor(255, 255, 192)},
    };
    const QFontMetrics caption = hub.Frame5->fontMetrics();
    ASSERT_LT(caption.horizontalAdvance(hub.Frame5->title()), hub.Frame5->width() - 8);
    for (const Case& c : cases) {
        const QRect at = c.button->geometry();
        EXPECT_EQ(c.button->text(), c.caption);
        EXPECT_EQ(QRect(at.x(), c.place.y(), at.width(), at.height()), c.place) << c.caption.toStdString();
        EXPECT_GE(at.top(), std::max(c.place.top(), caption.height())) << c.caption.toStdString();
        EXPECT_LT(at.bottom(), hub.Frame5->height() - 1) << c.caption.toStdString();
        EXPECT_EQ(mainColourOf(c.button), c.colour.name()) << c.caption.toStdString();
    }
    // No grid shows before a dump (it is built for the first one).
    EXPECT_TRUE(!hub.VSFlexGrid1 || !hub.VSFlexGrid1->isVisible());
}

TEST_F(DeveloperToolsTest, RecordDumpJoinsThePhotoRecordsAndWritesHeadersLast)
{
    writeSmallPair();
    const QByteArray diary = recordFile(QStringLiteral("日記.dat")), photos = recordFile(QStringLiteral("添付画像.dat"));
    gDeveloperMode = true;
    ShowWindowMaximised(form3());
    QTest::mouseClick(form3().Command14, Qt::LeftButton);

    FlexGrid& g = grid();
    ASSERT_TRUE(g.isVisible());
    EXPECT_EQ(g.geometry(), QRect(TwipsToPx(3240), TwipsToPx(1000), TwipsToPx(11000), TwipsToPx(7000)));
    ASSERT_EQ(g.rows(), 4);
    ASSERT_EQ(g.cols(), 12);
    EXPECT_EQ(rowTexts(g, 0), QStringList({"", "年", "月", "日", "R1", "R2", "Dir1", "Dir2", "Dir3", "Dir4", "R1", "R2"}));
    EXPECT_EQ(rowTexts(g, 1), QStringList({"1", "2024", "2", "29", "1", "0", "", "", "", "", "", ""}));
    // A consistent pair: column 10 equals column 5, column 11 equals column 4.
    EXPECT_EQ(rowTexts(g, 2), QStringList({"2", "2024", "2", "30", "2", "1", "PT2024\\IMG_001.JPG", "",
                                           "PT2024\\花見～.jpg", "", "1", "2"}));
    // A link past the end of the photo file shows no photo record.
    EXPECT_EQ(rowTexts(g, 3), QStringList({"3", "2024", "2", "31", "3", "7", "", "", "", "", "", ""}));
    EXPECT_EQ(g.colWidth(0), 705);  // 700 twips in whole pixels
    EXPECT_EQ(g.rowHeight(0), 345);
    EXPECT_EQ(g.rowHeight(2), 405);
    EXPECT_GT(g.colWidth(6), g.colWidth(2));
    // Read only: nothing written, nothing created.
    EXPECT_EQ(recordFile(QStringLiteral("日記.dat")), diary);
    EXPECT_EQ(recordFile(QStringLiteral("添付画像.dat")), photos);
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("DataCabinet/付箋メモ.dat"))));

    QTest::mouseClick(form3().Command8, Qt::LeftButton);
    EXPECT_FALSE(g.isVisible());
}

TEST_F(DeveloperToolsTest, RecordDumpOfMissingFilesShowsTheHeadersAndCreatesNothing)
{
    ShowWindowMaximised(form3());
    form3().Command14->click();
    EXPECT_EQ(grid().rows(), 1);
    EXPECT_EQ(grid().text(0, 6), QStringLiteral("Dir1"));
    EXPECT_TRUE(QDir(path(QStringLiteral("DataCabinet"))).entryList(QDir::Files).filter(".dat").isEmpty());
}

TEST_F(DeveloperToolsTest, IndexDumpListsTheTenYearsOfTheIndex)
{
    struct Case {
        int startYear;
        int days;  // three leap years in 2024..2033, two in 2025..2034
    };
    ShowWindowMaximised(form3());
    for (const Case c : {Case{2024, 3653}, Case{2025, 3652}}) {
        buildIndexFor(c.startYear);
        gDayIndex.set({c.startYear, 1, 1, DayKindEntryFile}, 1);
        gDayIndex.set({c.startYear, 1, 1, DayKindDiaryRecord}, 1);
        gDayIndex.set({2028, 2, 29, DayKindMemoRecord}, -12);
        gDayIndex.set({c.startYear + 9, 12, 31, DayKindPhotoRecord}, 40);
        gDayIndex.set({c.startYear + 10, 1, 1, DayKindEntryFile}, 1);  // the eleventh year is not listed
        // The settings may name another period than the index was built for.
        gSettingValues[9] = QStringLiteral("2019/01/01");
        form3().Command18->click();

        FlexGrid& g = grid();
        SCOPED_TRACE(c.startYear);
        EXPECT_EQ(g.geometry(), QRect(TwipsToPx(3240), TwipsToPx(1380), TwipsToPx(7700), TwipsToPx(7500)));
        ASSERT_EQ(g.rows(), 4093);
        ASSERT_EQ(g.cols(), 9);
        EXPECT_EQ(filledRows(g), c.days);
        EXPECT_EQ(rowTexts(g, 0), QStringList(9, QString()));
        EXPECT_EQ(rowTexts(g, 1), QStringList({"", QString::number(c.startYear), "1", "1", "1", "1", "0", "0", ""}));
        EXPECT_EQ(rowTexts(g, c.days),
                  QStringList({"", QString::number(c.startYear + 9), "12", "31", "0", "0", "40", "0", ""}));
        const int leapDay = QDate(c.startYear, 1, 1).daysTo(QDate(2028, 2, 29)) + 1;
        EXPECT_EQ(g.text(leapDay, 2), QStringLiteral("2"));
        EXPECT_EQ(g.text(leapDay, 3), QStringLiteral("29"));
        EXPECT_EQ(g.text(leapDay, 7), QStringLiteral("-12"));
        EXPECT_EQ(g.text(c.days + 1, 1), QString());
    }
}

TEST_F(DeveloperToolsTest, GridFollowsTheWindowWidthWhileShown)
{
    writeSmallPair();
    Form3& hub = form3();
    ShowWindowMaximised(hub);
    hub.resize(1100, 700);
    hub.Command14->click();
    hub.resize(1000, 700);
    EXPECT_EQ(grid().width(), TwipsToPx(PxToTwips(hub.width()) - PxToTwips(grid().x()) - 700));
    hub.Command8->click();
    const int hiddenWidth = grid().width();
    hub.resize(900, 700);
    EXPECT_EQ(grid().width(), hiddenWidth);
    // Too narrow for a positive width: the grid keeps its width.
    hub.Command18->click();
    const int before = grid().width();
    hub.resize(200, 700);
    EXPECT_EQ(grid().width(), before);
}

// The header row (年, 月, 日, Dir1 ...) and the row numbers stay in view
// while the dump scrolls, the current cell stays among the data, and every
// dump is shown from its first cell.
TEST_F(DeveloperToolsTest, DumpGridKeepsItsHeadersInViewAndEachDumpStartsAtItsTopLeft)
{
    QByteArray diary;
    for (int n = 1; n <= 11 * 372; ++n) diary += EncodeRecord(DiaryRecord{2024 + (n - 1) / 372, 1, 1, n, 0});
    writeRecordFile(QStringLiteral("日記.dat"), diary);
    buildIndexFor(2024);
    gDeveloperMode = true;
    Form3& hub = form3();
    mdiForm1().resize(1000, 860);
    ShowWindowMaximised(hub);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&hub));
    const QColor header(240, 240, 240), data(Qt::white);
    for (QPushButton* dump : {hub.Command14, hub.Command18, hub.Command14}) {
        SCOPED_TRACE(dump->text().toStdString());
        hub.resize(980, 700);
        ClickAt(dump);
        FlexGrid& g = grid();
        // A point of a cell clear of its text (texts keep a margin).
        const auto cornerOf = [&g](int row, int col) {
            return QPoint(TwipsToPx(g.cellLeft(col)) + 1, TwipsToPx(g.cellTop(row)) + 2);
        };
        // Narrower than the dump's columns: the grid follows the window.
        hub.resize(520, 700);
        ASSERT_TRUE(g.isVisible());
        EXPECT_EQ(g.fixedRows(), 1);
        EXPECT_EQ(g.fixedCols(), 1);
        EXPECT_EQ(g.currentRow(), 1);
        EXPECT_EQ(g.currentCol(), 1);
        EXPECT_EQ(g.topRow(), 1);
        EXPECT_EQ(g.cellLeft(1), g.colWidth(0)) << "scrolled sideways";

        // The user goes to the last cell and back up a page.
        ClickAt(&g, cornerOf(2, 2));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageUp);
        ASSERT_GT(g.topRow(), 100);
        ASSERT_LT(g.cellLeft(1), g.colWidth(0)) << "not scrolled sideways";
        const QPoint headerCell = cornerOf(0, g.cols() - 1);
        const QPoint rowNumber = cornerOf(g.topRow() + 2, 0);
        EXPECT_EQ(ColourOnScreen(&g, headerCell), header);
        EXPECT_EQ(ColourOnScreen(&g, rowNumber), header);
        EXPECT_EQ(ColourOnScreen(&g, cornerOf(g.topRow() + 2, g.cols() - 2)), data);
        // A click on a header cell leaves the current cell among the data.
        const int row = g.currentRow(), col = g.currentCol();
        ClickAt(&g, headerCell);
        ClickAt(&g, rowNumber);
        EXPECT_EQ(g.currentRow(), row);
        EXPECT_EQ(g.currentCol(), col);
        EXPECT_GE(row, 1);
        EXPECT_GE(col, 1);
    }
}
