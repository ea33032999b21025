/*
 * Tests the family-anniversary list and its editor window. Rows of name, kind, date, note and
 * repetition are saved as a CP932 CSV list. Each row is also expanded into fixed 146-byte records
 * for the calendar period, one per year for yearly rows. The tests read both files back and check
 * the calendar's anniversary texts and star marks, the grid's drop-down lists, date validation,
 * the date panel and header sorting. The fixture shows May 2019 of the 2019..2029 period, and
 * saves are driven through queued message-box answers.
 */
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QtEndian>
#include <cerrno>
#include <gtest/gtest.h>

#include "core/AppWindows.h"
#include "core/Messages.h"
#include "core/RecordFiles.h"
#include "daytexts/Anniversaries.h"
#include "daytexts/FamilyAnniversaries.h"
#include "diary/Form1.h"
#include "maintenance/Form4.h"
#include "platform/Controls.h"
#include "platform/Cp932.h"
#include "tests/diary/CalendarTestFixture.h"

namespace {

QString S(const char* utf8) { return QString::fromUtf8(utf8); }

// Builds a row from UTF-8 literals; note and repetition default to empty.
AnniversaryRow row(const char* name, const char* kind, const char* date, const char* note = "", const char* rep = "")
{
    return {S(name), S(kind), S(date), S(note), S(rep)};
}

// The image of a blank record is 140 spaces followed by three little-endian 16-bit values: the
// start year, 1 and 0. That makes 146 bytes, the record size the tests below expect.
QByteArray blankRecordBytes(int startYear)
{
    QByteArray b(140, ' ');
    char tail[6];
    qToLittleEndian<qint16>(qint16(startYear), tail);
    qToLittleEndian<qint16>(1, tail + 2);
    qToLittleEndian<qint16>(0, tail + 4);
    return b + QByteArray(tail, 6);
}

// Record numbers are 1-based up to gAnniversaryRecCount, which is read only after the open. The
// slot is closed again before returning.
QList<AnniversaryRecord> readAllRecords()
{
    QList<AnniversaryRecord> all;
    OpenAnniversaryDb();
    for (int n = 1; n <= gAnniversaryRecCount; ++n) {
        AnniversaryRecord r;
        ReadRecord(n, r);
        all << r;
    }
    CloseSlot(AnniversarySlot);
    return all;
}

// The calendar on screen for the period 2019..2029 and the editor beside it.
class FamilyAnniversariesTest : public CalendarTest {
protected:
    void SetUp() override
    {
        CalendarTest::SetUp();
        // The list and record files live in this folder, which must exist before a test writes
        // them.
        QDir().mkpath(path(QStringLiteral("DataCabinet")));
        // marksOfMay looks up calendar cells of May 2019, so these labels are set to that year and
        // month.
        form1().Label2[1]->setText(QStringLiteral("2019"));
        form1().Label2[2]->setText(QStringLiteral("5"));
    }
    QString listPath() const { return path(S("DataCabinet/家族記念日.csv")); }
    QString recordPath() const { return path(S("DataCabinet/記念日データ.dat")); }
    Form4& editor() { return form4(); }
    FlexGrid& g() { return *form4().VSFlexGrid1; }
    void enter(int r, const AnniversaryRow& a)
    {
        const QString cells[] = {a.name, a.kind, a.date, a.note, a.repetition};
        // Column 0 holds the row numbers, so the five fields fill columns 1 to 5.
        for (int c = 1; c <= 5; ++c) g().setText(r, c, cells[c - 1]);
    }
    void saveAnswering(std::initializer_list<int> answers)
    {
        // Answers are queued before the click. The first meets the confirmation question and the
        // next meets whatever box follows it.
        for (int a : answers) boxes->answer(a);
        editor().Command1_Click();
    }
    // The calendar cell's mark text for a day of May 2019.
    QString marksOfMay(int day)
    {
        const int cell = CalendarCellOfDate(QStringLiteral("2019/05/%1").arg(day, 2, 10, QLatin1Char('0')));
        // The marks sit in the grid row just below the cell's recorded position.
        return grid().text(gCalendarCellPos[cell].Row + 1, gCalendarCellPos[cell].Col);
    }
};

// Built-in kinds always lead, in their fixed order. Added kinds and names are trimmed, kept once
// in first-seen order, and empty texts are skipped. A kind that is only the start of a built-in
// one still counts as new.
TEST(AnniversaryListsTest, DropDownListsListEachTrimmedEntryOnceInOrder)
{
    struct Case {
        const char* what;
        QList<AnniversaryRow> rows;
        const char* kinds;
        const char* names;
    } cases[] = {
        {"no rows", {}, "|誕生日|結婚記念日|逝去|", ""},
        {"a kind that begins a listed one is added; an empty kind is not",
         {row("父", "結婚", ""), row(" 母 ", "", ""), row("父", " 結婚 ", ""), row("", "誕生日", "")},
         "|誕生日|結婚記念日|逝去|結婚|", "|父|母|"},
        {"built-in kinds are not repeated", {row("太郎", "逝去", ""), row("花子", "入学", "")},
         "|誕生日|結婚記念日|逝去|入学|", "|太郎|花子|"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AnniversaryKindsList(c.rows), S(c.kinds)) << c.what;
        EXPECT_EQ(AnniversaryNamesList(c.rows), S(c.names)) << c.what;
    }
}

TEST(AnniversaryRecordsTest, YearlyRowsGiveARecordForEveryYearOfThePeriod)
{
    const QList<AnniversaryRow> rows = {row("太郎", "誕生日", "1980/05/03", "", "毎年"),
                                        row("祖父", "逝去", "2010/02/01", "墓参り", "今回のみ"),
                                        row("花子", "誕生日", "2000/02/29", "", "毎年"),
                                        row("次郎", "誕生日", "2020/07/07", "", " 毎年"),
                                        row("", "誕生日", "2020/08/08", "", "毎年"),
                                        row("三郎", "", "2020/13/01", "", "毎年")};
    const QList<AnniversaryRecord> r = ExpandAnniversaryRecords(rows, 2019, 2029);
    // Each yearly row gives 11 records (2019..2029). The once-only row gives one record in its own
    // year, 2010, even outside the period. The row whose repetition has a leading space also gives
    // one. The nameless row and the month-13 row give none, for 24 in all.
    ASSERT_EQ(r.size(), 11 + 1 + 11 + 1);
    for (int i = 0; i < 11; ++i) {
        EXPECT_EQ(r[i].Year, 2019 + i);
        EXPECT_EQ(r[i].Month, 5);
        EXPECT_EQ(r[i].Day, 3);
        EXPECT_EQ(r[12 + i].Year, 2019 + i);
        EXPECT_EQ(r[12 + i].Month, 2);
        EXPECT_EQ(r[12 + i].Day, 29);  // leap year or not
    }
    // Records follow the row order, so the once-only row sits between the two yearly runs, at
    // index 11.
    EXPECT_EQ(r[11].Year, 2010);
    EXPECT_EQ(r[11].Note, S("墓参り"));
    EXPECT_EQ(r[23].Name, S("次郎"));  // only the exact text means every year
    EXPECT_EQ(r[23].Year, 2020);
}

TEST_F(FamilyAnniversariesTest, AnEmptyOrMissingListOpensWithThreeEmptyRowsAndNoNamesList)
{
    for (bool present : {false, true}) {
        if (present) WriteFileBytes(listPath(), QByteArray());
        OpenFamilyAnniversaryEditor();
        EXPECT_TRUE(IsWindowShown(editor()));
        EXPECT_FALSE(IsWindowShown(form1()));
        // One header row plus three empty data rows.
        EXPECT_EQ(g().rows(), 4);
        for (int r = 1; r <= 3; ++r) EXPECT_EQ(g().text(r, 0), QString::number(r));
        EXPECT_EQ(g().colComboList(1), QString());
        EXPECT_EQ(g().colComboList(2), S("|誕生日|結婚記念日|逝去|"));
        EXPECT_EQ(g().colComboList(5), S("|今回のみ|毎年|"));
        for (int c = 1; c <= 5; ++c) EXPECT_EQ(g().text(0, c), S(std::array{"名前", "記念日", "日付", "備考", "くり返し"}[c - 1]));
        EXPECT_EQ(editor().Combo1[1]->currentText(), S("年を選択してください"));
        // Years run from 1900 to the period's end, 2019 + 10 = 2029: 130 entries.
        EXPECT_EQ(editor().Combo1[1]->count(), 2019 + 10 - 1900 + 1);
        EXPECT_EQ(editor().Combo1[1]->itemText(0), S("1900年"));
        EXPECT_EQ(editor().Combo1[3]->itemText(30), S("31日"));
    }
}

TEST_F(FamilyAnniversariesTest, ASaveWritesListRecordsLabelsAndMarksAndReopensInListOrder)
{
    OpenFamilyAnniversaryEditor();
    // The save trims spaces around the name and kind but keeps those of the note, as the CSV below
    // shows.
    enter(1, row(" 太郎 ", " 誕生日 ", "1980/05/03", " 野球 ", "毎年"));
    enter(2, row("祖母", "逝去", "2019/05/03", "", "今回のみ"));
    enter(3, row("", "誕生日", "2019/05/20", "", "毎年"));  // no name: neither checked nor written
    saveAnswering({Msg::Yes, Msg::OK});

    EXPECT_EQ(boxes->shown().back().text, S("家族記念日を登録しました。"));
    // Each field is quoted, rows end in CR LF and the file is CP932-encoded. The nameless third
    // row is absent.
    EXPECT_EQ(ReadFileBytes(listPath()),
              Cp932Encode(S("\"太郎\",\"誕生日\",\"1980/05/03\",\" 野球 \",\"毎年\"\r\n"
                            "\"祖母\",\"逝去\",\"2019/05/03\",\"\",\"今回のみ\"\r\n")));
    const QList<AnniversaryRecord> records = readAllRecords();
    // 11 yearly records for the first row plus one for the once-only row.
    ASSERT_EQ(records.size(), 12);
    EXPECT_EQ(records[0].Year, 2019);  // date order: 1980/05/03 first
    EXPECT_EQ(records[0].Name, S("太郎"));
    EXPECT_EQ(records[11].Name, S("祖母"));
    // A day's text joins name, space, kind, space for each record of that day, in record order. By
    // 2029 only the yearly row remains.
    EXPECT_EQ(gAnniversaryText(2019, 5, 3), S("太郎 誕生日 祖母 逝去 "));
    EXPECT_EQ(gAnniversaryText(2029, 5, 3), S("太郎 誕生日 "));
    EXPECT_TRUE(gAnniversaryText(2019, 5, 20).isEmpty());
    EXPECT_TRUE(marksOfMay(3).contains(S("★")));
    EXPECT_FALSE(marksOfMay(20).contains(S("★")));

    // The reopened grid holds the header, the two saved rows and three empty rows.
    EXPECT_EQ(g().rows(), 2 + 4);
    EXPECT_EQ(g().text(1, 1), S("太郎"));
    EXPECT_EQ(g().text(2, 1), S("祖母"));
    EXPECT_EQ(g().colComboList(1), S("|太郎|祖母|"));
}

TEST_F(FamilyAnniversariesTest, AFailedSaveSaysWhatToDoAndKeepsTheTypedRows)
{
    OpenFamilyAnniversaryEditor();
    enter(1, row("太郎", "誕生日", "1980/05/03", "", "毎年"));
    // Every file write fails with no space left, so the save cannot create the list.
    files->failWrites(ENOSPC);
    saveAnswering({Msg::Yes, Msg::OK});
    ASSERT_FALSE(boxes->shown().empty());
    // The notice joins a headline, the file path, the reason for ENOSPC and what to do next.
    EXPECT_EQ(boxes->shown().back().text,
              ComposeMessage({S("家族記念日を保存できませんでした。"), listPath(), S("ディスクの空き容量が足りません。"),
                              S("入力した内容は画面に残っています。ディスクの空き容量や保存先を確かめてから、"
                                "もう一度保存してください。")}));
    EXPECT_FALSE(QFile::exists(listPath()));
    EXPECT_EQ(g().text(1, 1), S("太郎"));
    EXPECT_EQ(g().text(1, 3), S("1980/05/03"));
}

TEST_F(FamilyAnniversariesTest, ASmallerSaveBlanksTheRestAndAnEmptyListClearsEveryLabel)
{
    QList<AnniversaryRecord> thirty;
    // Thirty records for 2020, with months cycling 1..12 and days 1..30, fill a larger file before
    // the smaller save.
    for (int i = 0; i < 30; ++i) thirty << AnniversaryRecord{S("人"), S("誕生日"), QString(), 2020, 1 + i % 12, 1 + i};
    WriteAnniversaryRecords(thirty, 2019);
    const QByteArray before = ReadFileBytes(recordPath());
    ASSERT_EQ(before.size(), 30 * 146);

    OpenFamilyAnniversaryEditor();
    enter(1, row("太郎", "誕生日", "1980/05/03", "", "毎年"));
    enter(2, row("祖母", "逝去", "2019/05/04"));
    saveAnswering({Msg::Yes, Msg::OK});
    QByteArray after = ReadFileBytes(recordPath());
    ASSERT_EQ(after.size(), 30 * 146);
    // Two rows now give 12 records, so records 13..30 must come back blank while the file keeps
    // its 30-record size.
    for (int n = 13; n <= 30; ++n) EXPECT_EQ(after.mid((n - 1) * 146, 146), blankRecordBytes(2019)) << n;

    // With both names cleared no row is saved, which gives an empty list and 30 blank records.
    for (int r = 1; r <= 2; ++r) g().setText(r, 1, QString());
    saveAnswering({Msg::Yes, Msg::OK});
    EXPECT_EQ(ReadFileBytes(listPath()), QByteArray());
    after = ReadFileBytes(recordPath());
    ASSERT_EQ(after.size(), 30 * 146);
    for (int n = 1; n <= 30; ++n) EXPECT_EQ(after.mid((n - 1) * 146, 146), blankRecordBytes(2019)) << n;
    EXPECT_TRUE(gAnniversaryText(2019, 5, 3).isEmpty());
    // The day-0 slot may hold spaces but no text.
    EXPECT_TRUE(gAnniversaryText(2019, 1, 0).trimmed().isEmpty());
    EXPECT_FALSE(marksOfMay(3).contains(S("★")));
}

TEST_F(FamilyAnniversariesTest, NamedRowsWithoutAValidDateRefuseTheSaveAndNothingIsWritten)
{
    // Starts from a saved one-row list and its records, whose bytes must survive the refused save.
    WriteFileBytes(listPath(), Cp932Encode(S("\"父\",\"誕生日\",\"1950/01/02\",\"\",\"毎年\"\r\n")));
    RewriteAnniversaryRecords();
    const QByteArray list = ReadFileBytes(listPath());
    const QByteArray records = ReadFileBytes(recordPath());

    OpenFamilyAnniversaryEditor();
    enter(2, row("母", "誕生日", ""));
    // 2021 is not a leap year, so 29 February is invalid.
    enter(3, row("兄", "誕生日", "2021/02/29"));
    enter(4, row("", "", "not a date"));  // no name: not checked
    saveAnswering({Msg::Yes, Msg::OK});

    const MessageBoxRequest& box = boxes->shown().back();
    EXPECT_EQ(box.style, Msg::OKOnly | Msg::Critical);
    EXPECT_TRUE(box.text.contains(S("赤字で装飾した日付は無効です。")));
    EXPECT_TRUE(box.text.contains(S("お手数ですが修正してから保存してください。")));
    // Palette entries 12 and 15 mark an invalid date and a valid or unchecked one.
    const int red = NumberFromColor(PaletteColor(12)), white = NumberFromColor(PaletteColor(15));
    EXPECT_EQ(g().cellBackColor(1, 3), white);
    EXPECT_EQ(g().cellBackColor(2, 3), red);
    EXPECT_EQ(g().cellBackColor(3, 3), red);
    EXPECT_EQ(ReadFileBytes(listPath()), list);
    EXPECT_EQ(ReadFileBytes(recordPath()), records);
    EXPECT_EQ(g().cellBackColor(4, 3), white);

    // With No, the confirmation is the last box shown.
    boxes->answer(Msg::No);
    editor().Command1_Click();
    EXPECT_EQ(boxes->shown().back().text, S("家族記念日を登録しますか？"));
    EXPECT_EQ(boxes->shown().back().style, Msg::YesNo | Msg::Question);
    EXPECT_EQ(ReadFileBytes(listPath()), list);
}

TEST_F(FamilyAnniversariesTest, TypedDatesAreNarrowedAndTheDatePanelWritesOnlyWholeDates)
{
    OpenFamilyAnniversaryEditor();
    g().setText(1, 3, S("２０２０／５／３"));
    // After an edit in the date column, full-width digits and slashes become half-width, with
    // two-digit month and day. Text that is no date stays as typed.
    editor().VSFlexGrid1_AfterEdit(1, 3);
    EXPECT_EQ(g().text(1, 3), S("2020/05/03"));
    g().setText(2, 3, S("いつか"));
    editor().VSFlexGrid1_AfterEdit(2, 3);
    EXPECT_EQ(g().text(2, 3), S("いつか"));
    g().setText(2, 1, S("花子"));
    // An edit in the name column rebuilds the names drop-down at once.
    editor().VSFlexGrid1_AfterEdit(2, 1);
    EXPECT_EQ(g().colComboList(1), S("|花子|"));

    // The panel writes into the cell these globals name, here row 3 of the date column.
    gAnnivEditRow = 3;
    gAnnivEditCol = 3;
    editor().Frame1->show();
    struct Case {
        const char* y;
        const char* m;
        const char* d;
        const char* firstLine;  // nullptr: taken
    } cases[] = {
        {nullptr, "5月", "3日", "日付が選択されていません。"},
        {"2021年", "2月", "29日", "選択された日付 2021年2月29日 は無効です。"},
        {"2020年", "2月", "29日", nullptr},
    };
    for (const Case& c : cases) {
        // Cleared before each case so no year, month or day from the previous case carries over.
        editor().resetDatePanel();
        if (c.y) editor().Combo1[1]->setCurrentText(S(c.y));
        editor().Combo1[2]->setCurrentText(S(c.m));
        editor().Combo1[3]->setCurrentText(S(c.d));
        // Only a refused choice shows a box, so an OK is queued only then. A refusal leaves the
        // cell empty and the panel open.
        if (c.firstLine) boxes->answer(Msg::OK);
        const size_t shown = boxes->shown().size();
        editor().Command2_Click();
        if (c.firstLine) {
            ASSERT_EQ(boxes->shown().size(), shown + 1);
            EXPECT_TRUE(boxes->shown().back().text.startsWith(S(c.firstLine))) << c.firstLine;
            EXPECT_TRUE(boxes->shown().back().text.contains(S("お手数ですがもう一度選択してください。")));
            EXPECT_TRUE(g().text(3, 3).isEmpty());
            EXPECT_FALSE(editor().Frame1->isHidden());
        } else {
            EXPECT_EQ(g().text(3, 3), S("2020/02/29"));
            EXPECT_TRUE(editor().Frame1->isHidden());
        }
    }
}

// A click at the middle of a cell of the editor's grid, through the grid.
void clickEditorCell(FlexGrid& g, int row, int col)
{
    // Cell geometry is in twips and is converted to pixels. The click goes to the grid's child at
    // that point, in that child's own coordinates.
    const QPoint p(TwipsToPx(g.cellLeft(col) + g.colWidth(col) / 2), TwipsToPx(g.cellTop(row) + g.rowHeight(row) / 2));
    QWidget* part = g.childAt(p);
    ASSERT_NE(part, nullptr);
    QTest::mouseClick(part, Qt::LeftButton, {}, part->mapFrom(&g, p));
}

TEST_F(FamilyAnniversariesTest, ATypedKindIsStoredAsTypedEvenWhenItBeginsAListedOne)
{
    OpenFamilyAnniversaryEditor();
    // Pending events run first so the grid's cell geometry is current before the clicks.
    QCoreApplication::processEvents();
    ASSERT_TRUE(g().colComboList(2).startsWith(u'|'));
    clickEditorCell(g(), 1, 2);  // makes the cell current
    clickEditorCell(g(), 1, 2);  // opens its drop-down
    auto* combo = g().findChild<QComboBox*>();
    ASSERT_NE(combo, nullptr);
    ASSERT_TRUE(combo->isEditable());
    // Each character is sent as a key press carrying its text; Return then commits the edit.
    for (const QChar c : S("結婚")) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(combo->lineEdit(), &press);
    }
    QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
    QCoreApplication::processEvents();
    // The typed text is kept, not completed to the longer built-in kind it begins.
    EXPECT_EQ(g().text(1, 2), S("結婚"));
}

TEST_F(FamilyAnniversariesTest, TheDatePanelHidesTheGridBehindIt)
{
    OpenFamilyAnniversaryEditor();
    editor().resize(TwipsToPx(13500), TwipsToPx(9000));
    const int red = NumberFromColor(QColor(255, 0, 0));
    // Every data cell is painted red, so any grid pixel showing through the panel would be red.
    g().setCellBackColor(CellRange(1, 1, g().rows() - 1, g().cols() - 1), red);
    QCoreApplication::processEvents();
    clickEditorCell(g(), 1, 3);
    ASSERT_TRUE(editor().Frame1->isVisible());
    const QImage shot = editor().grab().toImage();
    const QRect panel = editor().Frame1->geometry();
    int redPixels = 0;
    // Frame1's geometry and the grabbed image share the editor's coordinates, so the panel's
    // rectangle can be scanned directly.
    for (int y = panel.top(); y <= panel.bottom(); ++y)
        for (int x = panel.left(); x <= panel.right(); ++x) redPixels += shot.pixelColor(x, y) == QColor(255, 0, 0);
    EXPECT_EQ(redPixels, 0);
    // The grid does show red where the panel is not.
    const QPoint outside = g().mapTo(&editor(), QPoint(TwipsToPx(g().cellLeft(1) + 60), TwipsToPx(g().cellTop(1) + 60)));
    // A point 60 twips inside cell (1, 1), mapped into the editor, proves the red paint does reach
    // the image.
    EXPECT_EQ(shot.pixelColor(outside), QColor(255, 0, 0));
}

TEST_F(FamilyAnniversariesTest, HeaderClicksSortAllRowsOneDirectionForTheWholeGrid)
{
    // Rows are listed as B, A, C with dates 2001, 2003 and 2002. One sort direction is shared by
    // all columns, so the second click, on another column, sorts descending.
    WriteFileBytes(listPath(), Cp932Encode(S("\"B\",\"\",\"2001/01/01\",\"\",\"\"\r\n"
                                             "\"A\",\"\",\"2003/01/01\",\"\",\"\"\r\n"
                                             "\"C\",\"\",\"2002/01/01\",\"\",\"\"\r\n")));
    OpenFamilyAnniversaryEditor();
    QCoreApplication::processEvents();
    auto clickHeader = [&](int col) {
        // Header row 0 starts at the top, so half its height is its middle.
        const QPoint p(TwipsToPx(g().cellLeft(col) + g().colWidth(col) / 2), TwipsToPx(g().rowHeight(0) / 2));
        QWidget* part = g().childAt(p);
        ASSERT_NE(part, nullptr);
        QTest::mouseClick(part, Qt::LeftButton, {}, part->mapFrom(&g(), p));
    };
    auto column = [&](int col) {
        QStringList texts;
        for (int r = 1; r < g().rows(); ++r) texts << g().text(r, col);
        return texts.join(u',');
    };
    clickHeader(1);
    EXPECT_EQ(g().text(0, 0), S("▲"));
    EXPECT_EQ(column(1), S(",,,A,B,C"));  // empty rows take part
    clickHeader(3);
    EXPECT_EQ(g().text(0, 0), S("▼"));
    // Descending, the empty rows go last.
    EXPECT_EQ(column(3), S("2003/01/01,2002/01/01,2001/01/01,,,"));
    EXPECT_EQ(editor().AnnivSortDirection, -1);
    // The header clicks leave the date panel hidden.
    EXPECT_TRUE(editor().Frame1->isHidden());
}

}  // namespace
