/*
 * Builds and fills the all-entries grid of Form2: one row per day of a leap year and one column
 * per year from the period's start, at most kEntryListYearCols of them. FillEntryList returns at
 * once when the year header in column 1 already names the settings' start year. Otherwise it
 * clears the grid and lays it out through SetupEntryListGrid (size, header texts, colours, sizes).
 * It then lists each year's folder once and decodes every .txt entry from CP932 straight into the
 * grid's text store, where writeEntryCellText reduces it to its cell text. RefreshEntryListCell
 * reads one day's file again after a save.
 */
#include "diary/EntryList.h"

#include <QGuiApplication>
#include <algorithm>

#include "core/AppWindows.h"
#include "core/DayIndex.h"
#include "core/FileRoutines.h"
#include "core/SettingsTable.h"
#include "core/SharedState.h"
#include "core/TextRoutines.h"
#include "diary/Form2.h"
#include "platform/Controls.h"
#include "platform/Cp932.h"
#include "platform/DateText.h"
#include "platform/FileSystem.h"
#include "platform/Services.h"

namespace {

// February has 29 days so that every day any year has gets a row: EntryListRow(3, 1) is 1 + 31 +
// 29 = 61.
constexpr int kMonthDays[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
const QString kTextSuffix = QStringLiteral(".txt");

// Calls visit(row, month, day) for every row of the list, in order.
template <typename F>
void forEachListDay(F&& visit)
{
    // Rows count from 1 across the months, so row 60 is 29 February and row 366 is 31 December,
    // the same numbers EntryListRow gives.
    int row = 0;
    for (int m = 1; m <= 12; ++m)
        for (int d = 1; d <= kMonthDays[m - 1]; ++d) visit(++row, m, d);
}

// A period text that is not a date keeps the year already held, so a bad setting leaves the
// earlier range in place.
int periodYear(const QString& dateText, int fallback)
{
    const std::optional<QDate> date = ParseDateText(dateText);
    return date ? date->year() : fallback;
}

QString yearHeader(int year) { return QString::number(year) + QStringLiteral("年"); }

// Writes the cell text of the contents at `out` (room for as many units as
// the contents have, or the contents' own start: a field never moves to a
// later place) and returns its length.
qsizetype writeEntryCellText(QStringView contents, char16_t* out)
{
    // Commas and line ends only separate fields; they are skipped and never copied, so the fields
    // join without a gap.
    const auto isSeparator = [](char16_t c) { return c == u',' || c == u'\r' || c == u'\n'; };
    char16_t* const start = out;
    const char16_t* at = contents.utf16();
    const char16_t* const end = at + contents.size();
    while (at < end) {
        if (isSeparator(*at)) {
            ++at;
        } else if (*at == u'"') {
            const char16_t* close = std::find(at + 1, end, u'"');
            out = std::copy(at + 1, close, out);
            at = close == end ? end : close + 1;
        } else {
            while (at < end && !isSeparator(*at)) *out++ = *at++;
        }
    }
    // Each unit written uses up at least one unit read, so out never runs ahead of at, and the
    // result can be written over the contents themselves, as fillYearColumn does.
    return out - start;
}

// A file that cannot be read gives an empty cell.
QString readEntryCellText(const QString& path)
{
    const std::optional<QByteArray> bytes = ReadWholeFile(path);
    return bytes ? EntryListCellText(Cp932Decode(*bytes)) : QString();
}

// The row of an entry file's name in the year's folder; 0 for another file.
int entryFileRow(const char* name, int year)
{
    // A name that DayOfEntryFileName does not take as a .txt entry of this year gives row 0, which
    // the folder filter below uses to skip the file.
    const auto day = DayOfEntryFileName(name, year, ".txt");
    return day ? EntryListRow(day->first, day->second) : 0;
}

// The year's folder is listed once rather than looked up day by day, and
// each entry is decoded straight into the list's store and made its cell
// text there.
void fillYearColumn(FlexGrid& grid, TextStore& texts, int col, int year)
{
    grid.setText(0, col, yearHeader(year));
    // The room is one unit per byte of the file. The decoded text is turned into its cell text in
    // that same room, and the store keeps the length returned.
    const auto cellText = [&texts](QByteArrayView bytes) {
        return texts.keepWritten(bytes.size(), [&](char16_t* out) {
            return writeEntryCellText(QStringView(out, Cp932DecodeTo(bytes.data(), bytes.size(), out)), out);
        });
    };
    // The first callback picks out the entry files to read. The second gets their bytes, or
    // nothing when a file could not be read, which leaves that cell empty.
    ReadFilesOfFolder(
        DayEntryFolder(year), [year](const char* name) { return entryFileRow(name, year) != 0; },
        [&](const char* name, std::optional<QByteArrayView> bytes) {
            grid.setText(entryFileRow(name, year), col, bytes ? cellText(*bytes) : QString());
        });
}

// Holds the wait cursor for one scope; the destructor puts the cursor back on every way out of it.
class BusyCursor {
public:
    BusyCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

void paintHeaders(FlexGrid& grid)
{
    // The header row and the header column share the same dark background and white text.
    const int back = NumberFromColor(QColor(94, 71, 53)), white = EntryListWhite();
    for (const CellRange& header : {grid.row(0), grid.col(0)}) {
        grid.setCellBackColor(header, back);
        grid.setCellForeColor(header, white);
    }
}

void writeHeaders(FlexGrid& grid)
{
    int col = 0;
    // Year headers stop at kEntryListYearCols even when the period spans more years.
    for (int y = gStartYear; y <= gEndYear && col < kEntryListYearCols; ++y) grid.setText(0, ++col, yearHeader(y));
    forEachListDay([&](int row, int m, int d) { grid.setText(row, 0, EntryListRowHeader(m, d)); });
    const int grey = NumberFromColor(QColor(240, 240, 240));
    // The 29 February header is joined to each year header, for example "2024年" + "2月29日", and
    // tested as a date. Each column where that is no date, such as a year with no 29 February or
    // an empty header, gets the cell greyed.
    const QString feb29 = grid.text(kEntryListFeb29Row, 0);
    for (int c = 1; c <= kEntryListYearCols; ++c)
        if (!IsDateText(grid.text(0, c) + feb29)) grid.setCellBackColor(CellRange(kEntryListFeb29Row, c), grey);
    grid.setText(0, 0, QStringLiteral("日付"));
}

void sizeAndAlign(FlexGrid& grid)
{
    grid.setAllRowHeights(800);
    grid.setRowHeight(0, 350);
    grid.setAllColWidths(kEntryListColWidth);
    grid.setColWidth(0, 900);
    // The last year column starts only 50 wide; a search that finds a hit there widens it to
    // kEntryListColWidth.
    grid.setColWidth(kEntryListYearCols, 50);
    for (int c = 0; c < grid.cols(); ++c) grid.setColAlignment(c, Qt::AlignLeft | Qt::AlignTop);
    grid.setColAlignment(0, Qt::AlignCenter);
    // Only the year headers in row 0 are centred; the day cells keep the left-top alignment set
    // above.
    grid.setCellAlignment(CellRange(0, 1, 0, kEntryListYearCols), Qt::AlignCenter);
    grid.setAllowUserResizing(true, true);
}

}  // namespace

int EntryListHitColour() { return NumberFromColor(QColor(255, 255, 224)); }
int EntryListWhite() { return NumberFromColor(QColor(255, 255, 255)); }

int EntryListRow(int month, int day)
{
    if (month < 1 || month > 12 || day < 1 || day > kMonthDays[month - 1]) return 0;
    int row = day;
    for (int m = 1; m < month; ++m) row += kMonthDays[m - 1];
    return row;
}

QString EntryListRowHeader(int month, int day)
{
    return QStringLiteral("%1月%2日").arg(month).arg(day);
}

QString EntryListCellText(const QString& contents)
{
    // The cell text is never longer than the contents, so it is allocated at their size and then
    // cut to the length written.
    QString cell(contents.size(), Qt::Uninitialized);
    cell.truncate(writeEntryCellText(contents, reinterpret_cast<char16_t*>(cell.data())));
    return cell;
}

void SetupEntryListGrid()
{
    Form2& window = form2();
    FlexGrid& grid = *window.VSFlexGrid1;
    // Row 0 is the year header row, and rows 1 to 366 hold the days.
    grid.setRows(kEntryListLastRow + 1);
    grid.setCols(kEntryListYearCols + 1);
    grid.setFixedRows(1);
    grid.setFixedCols(1);
    // What an earlier search hid does not carry over into a new layout.
    grid.setAllRowsHidden(false);
    grid.setAllColsHidden(false);
    paintHeaders(grid);
    // The period's years are read before the headers are written, so the headers follow the
    // current period texts.
    gStartYear = periodYear(gPeriodStart, gStartYear);
    gEndYear = periodYear(gPeriodEnd, gEndYear);
    writeHeaders(grid);
    sizeAndAlign(grid);
    window.Command1->setEnabled(false);
}

void FillEntryList()
{
    FlexGrid& grid = *form2().VSFlexGrid1;
    const int first = SettingYear(SettingRow::PeriodStart);
    const int last = SettingYear(SettingRow::PeriodEnd);
    const QString marker = grid.text(0, 1);
    // The header in column 1 marks which period the list holds; only the start year is compared.
    if (!marker.isEmpty() && marker == yearHeader(first)) return;
    // A list still filled for an earlier period is laid out anew.
    if (!marker.isEmpty()) grid.clear();
    const BusyCursor busy;
    grid.hide();
    SetupEntryListGrid();
    grid.fillTexts([&](TextStore& texts) {
        int col = 0;
        for (int y = first; y <= last && col < kEntryListYearCols; ++y) fillYearColumn(grid, texts, ++col, y);
    });
    const QDate today = Now().date();
    // The list opens at today's row, whichever year column is shown.
    form2().openAtRow(EntryListRow(today.month(), today.day()));
    grid.show();
}

void EmptyEntryList()
{
    FlexGrid* list = form2().VSFlexGrid1;
    // Emptying the marker cell first makes the next FillEntryList lay the list out and read every
    // entry again.
    list->setText(0, 1, QString());
    list->clear();
}

void RefreshEntryListCell(const QString& dateText)
{
    const std::optional<QDate> date = ParseDateText(dateText);
    if (!date) return;
    FlexGrid& grid = *form2().VSFlexGrid1;
    int col = 0;
    // The year column is found from the first four characters of its header: "2024年" gives 2024. A
    // day outside the shown years leaves the grid unchanged.
    for (int c = 1; c <= kEntryListYearCols && col == 0; ++c)
        if (LeadingNumber(grid.text(0, c).left(4)) == date->year()) col = c;
    const int row = EntryListRow(date->month(), date->day());
    if (col == 0 || row == 0) return;
    const QString path = DayEntryFilePath(date->year(), date->month(), date->day(), kTextSuffix);
    // When the day has no .txt file, the cell keeps what it showed.
    if (FileIsPresent(path)) grid.setText(row, col, readEntryCellText(path));
}
