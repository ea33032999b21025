/*
 * Draws the month calendar on the diary page in a 21-row, 15-column grid, with twip sizes. The odd
 * columns 1..13 hold the seven weekdays, from Sunday, and the even columns are spacers. Rows 3, 6
 * .. 18 hold day numbers and the row under each holds marks; row 1 holds the captions.
 * LayoutCalendarGrid sizes the grid and fills gCalendarCellPos with the 42 cells, so it must run
 * before FillCalendarMonth, which writes six weeks of days, their marks and gCalendarCellDates.
 * Hover help, the selection frame and single-day refreshes all go through those two arrays.
 */
#include "diary/Calendar.h"

#include <QDate>
#include <QFont>
#include <cmath>

#include "core/AppWindows.h"
#include "core/DayIndex.h"
#include "core/Messages.h"
#include "core/SettingsTable.h"
#include "core/SharedState.h"
#include "daytexts/Anniversaries.h"
#include "diary/DaySelection.h"
#include "diary/Form1.h"
#include "platform/DateText.h"
#include "platform/Twips.h"
#include "platform/Services.h"

namespace {

// There are eight spacer rows and eight spacer columns around the six weeks and seven weekdays;
// CalendarGeometryFor relies on those counts.
constexpr int kRows = 21, kCols = 15;
constexpr int kSpacer = 80, kCaptionRow = 330, kMarkRow = 200, kMargin = 45;
constexpr int kCaptionRowIndex = 1;
constexpr double kMarkTextPoints = 6;
constexpr double kCaptionPoints = 9;
const QString kEntryMark = QStringLiteral("□");
const QString kPhotoMark = QStringLiteral("■");
const QString kAnniversaryMark = QStringLiteral("★");

// A mark cell with this background means the day has a memo; CalendarMarkStatus reads it back.
int memoColour() { return NumberFromColor(PaletteColor(11)); }

FlexGrid& grid() { return *form1().VSFlexGrid1; }

// Example: Sunday (0) is column 1 and Saturday (6) is column 13.
int dayCol(int weekday) { return 2 * weekday + 1; }

int backgroundFor(int weekday)
{
    if (weekday == 0) return SettingColour(SettingRow::SundayBackColour);
    if (weekday == 6) return SettingColour(SettingRow::SaturdayBackColour);
    return SettingColour(SettingRow::WeekdayBackColour);
}

int dayTextColourFor(int weekday)
{
    if (weekday == 0) return SettingColour(SettingRow::SundayTextColour);
    if (weekday == 6) return SettingColour(SettingRow::SaturdayTextColour);
    return SettingColour(SettingRow::WeekdayTextColour);
}

QString weekdayCaption(int weekday)
{
    static const char* const japanese[] = {"日", "月", "火", "水", "木", "金", "土"};
    static const char* const english[] = {"SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT"};
    // A WeekdayNames setting of 1 gives the Japanese captions and any other value the English
    // ones.
    return QString::fromUtf8(SettingInt(SettingRow::WeekdayNames) == 1 ? japanese[weekday] : english[weekday]);
}

// The day-number rows are 3, 6, 9, 12, 15 and 18, and each mark row is the row under one of them.
bool isDayNumberRow(int row) { return row >= 3 && row <= 18 && row % 3 == 0; }
bool isMarkRow(int row) { return row >= 4 && row <= 19 && row % 3 == 1; }

void setRowHeights(int dayRowHeight)
{
    FlexGrid& g = grid();
    for (int r = 0; r < kRows; ++r) {
        int h = kSpacer;
        if (r == kCaptionRowIndex) h = kCaptionRow;
        // The checks run in order and match different rows, so each row gets exactly one height.
        if (isDayNumberRow(r)) h = dayRowHeight;
        if (isMarkRow(r)) h = kMarkRow;
        g.setRowHeight(r, h);
    }
}

void setColWidths(int dayColWidth)
{
    FlexGrid& g = grid();
    for (int c = 0; c < kCols; ++c) g.setColWidth(c, c % 2 == 1 ? dayColWidth : kSpacer);
}

void paintDayColumns()
{
    FlexGrid& g = grid();
    for (int weekday = 0; weekday < 7; ++weekday) {
        const int c = dayCol(weekday);
        const int back = backgroundFor(weekday);
        g.setCellBackColor({kCaptionRowIndex, c}, back);
        // Only the day-number and mark rows are coloured; the spacer rows keep the grid's white.
        for (int r = 3; r <= 19; ++r)
            if (isDayNumberRow(r) || isMarkRow(r)) g.setCellBackColor({r, c}, back);
        g.setText(kCaptionRowIndex, c, weekdayCaption(weekday));
        g.setCellFontSize({kCaptionRowIndex, c}, kCaptionPoints);
        g.setColAlignment(c, Qt::AlignCenter);
    }
}

void fillCellPositions()
{
    int row = 3, col = 1;
    // Cells run in rows of seven from Sunday: cell 1 is (3, 1), cell 7 is (3, 13) and cell 8 is
    // (6, 1).
    for (int k = 1; k <= 42; ++k) {
        gCalendarCellPos[k] = {row, col};
        col += 2;
        if (col > 13) {
            col = 1;
            row += 3;
        }
    }
}

QString marksFor(const QDate& d)
{
    QString marks;
    // An entry counts only at index value 1; photos and memos count at any positive value.
    if (gDayIndex(d.year(), d.month(), d.day(), DayKindEntryFile) == 1) marks += kEntryMark;
    if (gDayIndex(d.year(), d.month(), d.day(), DayKindPhotoRecord) > 0) marks += kPhotoMark;
    // An anniversary text of only blanks gives no mark.
    if (!gAnniversaryText(d.year(), d.month(), d.day()).trimmed().isEmpty()) marks += kAnniversaryMark;
    return marks;
}

// The mark cell of calendar cell k from the index: marks and memo colour.
void drawDayMarks(int k, const QDate& d)
{
    FlexGrid& g = grid();
    const int r = gCalendarCellPos[k].Row, c = gCalendarCellPos[k].Col;
    g.setText(r + 1, c, marksFor(d));
    const bool memo = gDayIndex(d.year(), d.month(), d.day(), DayKindMemoRecord) > 0;
    // Without a memo, the mark cell takes the day-number cell's colour, which is the weekday
    // colour painted by paintDayColumns.
    g.setCellBackColor({r + 1, c}, memo ? memoColour() : g.cellBackColor(r, c));
}

void placeFrame(Shape* frame, const QRect& rect)
{
    grid().placeChild(frame, rect.x(), rect.y(), rect.width(), rect.height());
}

void emptyDayCells()
{
    FlexGrid& g = grid();
    for (int k = 1; k <= 42; ++k) {
        // Only the texts are cleared; drawDayMarks sets each mark cell's colour again.
        g.setText(gCalendarCellPos[k].Row, gCalendarCellPos[k].Col, QString());
        g.setText(gCalendarCellPos[k].Row + 1, gCalendarCellPos[k].Col, QString());
    }
}

void setDayTextColours()
{
    FlexGrid& g = grid();
    for (int weekday = 0; weekday < 7; ++weekday)
        for (int r = 3; r <= 18; r += 3) g.setCellForeColor({r, dayCol(weekday)}, dayTextColourFor(weekday));
}

void makeFrame(Shape*& frame, QWidget* parent, const QColor& colour)
{
    frame = new Shape(parent);
    frame->setBorderColor(colour);
    // The frames stay hidden until a day or a selection places them.
    frame->setBorderWidth(4);
    frame->hide();
}

}  // namespace

CalendarGeometry CalendarGeometryFor(int gridWidth, int gridHeight)
{
    // Example for 5655 by 4935 twips: w = 5610 gives (5610 - 640) / 7 = 710. h = 4890 gives (4890
    // - 640 - 330 - 1200) / 6 = 453.33, which rounds to 453.
    const int w = gridWidth - kMargin, h = gridHeight - kMargin;
    // Halves go to the even neighbour, as the default rounding mode does.
    const double col = (w - 8 * kSpacer) / 7.0;
    const double row = (h - 8 * kSpacer - kCaptionRow - 6 * kMarkRow) / 6.0;
    return {int(std::nearbyint(col)), int(std::nearbyint(row))};
}

// Example: row 6, column 5 gives 7 * 1 + 2 + 1 = 10. Integer division makes both columns of a day
// and its spacer give the same cell.
int CalendarCellIndex(int row, int col) { return 7 * ((row - 2) / 3) + col / 2 + 1; }

// The today frame lies inside the cell box, and the selection frame extends beyond it.
QRect TodayFrameRect(const QRect& b) { return {b.x() + 20, b.y() + 20, b.width() - 30, b.height() - 100}; }

QRect SelectionFrameRect(const QRect& b) { return {b.x() - 40, b.y() - 40, b.width() + 100, b.height() + 20}; }

QRect CalendarCellBox(int cell)
{
    const FlexGrid& g = grid();
    const int r = gCalendarCellPos[cell].Row, c = gCalendarCellPos[cell].Col;
    // The box covers the day-number row, the mark row and the spacer row under it, so it needs the
    // sizes LayoutCalendarGrid set.
    return {g.cellLeft(c), g.cellTop(r), g.colWidth(c), g.rowHeight(r) + g.rowHeight(r + 1) + g.rowHeight(r + 2)};
}

void CreateCalendarControls(Form1& page)
{
    FlexGrid* g = page.VSFlexGrid1;
    PlaceTwips(g, 180, 1980, 5655, 4935);
    g->setFont(QFont(QStringLiteral("Meiryo UI")));
    g->setHighlightCurrent(false);
    // The spacer cells separate the days; lines would only clutter them.
    const int white = NumberFromColor(QColor(255, 255, 255));
    g->setBackColor(white);
    g->setBackColorBkg(white);
    g->setGridColor(white);
    g->setFocusPolicy(Qt::NoFocus);
    // The yellow frame marks today and the blue frame marks the selection; both are children of
    // the grid and are placed in its coordinates.
    makeFrame(page.Shape4, g, QColor(255, 255, 0));
    makeFrame(page.Shape3, g, QColor(0, 183, 240));
    g->onMouseDown = [&page](const MouseArgs& m) { page.VSFlexGrid1_MouseDown(m); };
    g->onMouseMove = [&page](const MouseArgs&) { page.VSFlexGrid1_MouseMove(); };
    CreateCalendarNavigation(page);
}

void LayoutCalendarGrid()
{
    FlexGrid& g = grid();
    g.show();
    g.setFixedRows(0);
    g.setFixedCols(0);
    g.setCols(kCols);
    g.setRows(kRows);
    // The grid's present size in pixels is converted to twips, so the day sizes follow the grid as
    // it is shown.
    const CalendarGeometry sizes = CalendarGeometryFor(PxToTwips(g.width()), PxToTwips(g.height()));
    setColWidths(sizes.dayColWidth);
    setRowHeights(sizes.dayRowHeight);
    paintDayColumns();
    fillCellPositions();
}

void FillCalendarMonth(int year, int month)
{
    const QDate first(year, month, 1);
    // An invalid year or month leaves the calendar as it was.
    if (!first.isValid()) return;
    FlexGrid& g = grid();
    Form1& f = form1();
    const QDate today = Now().date();
    emptyDayCells();
    setDayTextColours();
    // dayOfWeek gives 1 for Monday through 7 for Sunday, so % 7 gives the days back to the Sunday
    // on or before the 1st. Example: a 1st on a Wednesday (3) starts three days earlier.
    QDate d = first.addDays(-(first.dayOfWeek() % 7));
    for (int k = 1; k <= 42; ++k, d = d.addDays(1)) {
        const int r = gCalendarCellPos[k].Row, c = gCalendarCellPos[k].Col;
        const bool inMonth = d.year() == year && d.month() == month;
        // Days of the adjoining months take their own font size.
        g.setCellFontSize({r, c}, SettingFontSize(inMonth ? SettingRow::CalendarDaySize : SettingRow::CalendarOtherMonthDaySize));
        g.setCellFontSize({r + 1, c}, kMarkTextPoints);
        g.setText(r, c, QString::number(d.day()));
        gCalendarCellDates[k] = DateText(d);
        drawDayMarks(k, d);
        // Today can fall on a leading or trailing day of another month; the frame is placed there
        // too.
        if (d == today) {
            g.setCurrentCell(r, c);
            placeFrame(f.Shape4, TodayFrameRect(CalendarCellBox(k)));
            f.Shape4->show();
        }
    }
    // The frame stays visible only when the month shown is today's month, so it is hidden for
    // today shown as another month's day.
    f.Shape4->setVisible(today.year() == year && today.month() == month);
}

void FillCalendarMonth(const QString& year, const QString& month)
{
    // A text that is not a number gives 0, and month 0 makes FillCalendarMonth return without
    // change.
    FillCalendarMonth(year.trimmed().toInt(), month.trimmed().toInt());
}

void PlaceSelectionFrame(int cell)
{
    Form1& f = form1();
    if (cell == 0) {
        f.Shape3->hide();
        return;
    }
    if (cell < 1 || cell > 42) return;
    placeFrame(f.Shape3, SelectionFrameRect(CalendarCellBox(cell)));
    f.Shape3->show();
}

int CalendarCellOfDate(const QString& dateText)
{
    for (int k = 1; k <= 42; ++k)
        if (gCalendarCellDates[k] == dateText) return k;
    return 0;
}

void RefreshCalendarDay(const QString& dateText)
{
    const int k = CalendarCellOfDate(dateText);
    const auto d = ParseDateText(dateText);
    // A day not on screen or a text that does not parse changes nothing.
    if (k == 0 || !d) return;
    drawDayMarks(k, *d);
}

int CalendarMarkStatus(int cell)
{
    if (cell < 1 || cell > 42) return 0;
    const FlexGrid& g = grid();
    const int r = gCalendarCellPos[cell].Row + 1, c = gCalendarCellPos[cell].Col;
    const QString marks = g.text(r, c);
    int code = 0;
    if (marks.contains(kEntryMark)) code += 1;
    if (marks.contains(kPhotoMark)) code += 10;
    if (marks.contains(kAnniversaryMark)) code += 100;
    // The memo is recognised by the mark cell's background, not by gDayIndex, so the result shows
    // what was last drawn.
    if (g.cellBackColor(r, c) == memoColour()) code += 1000;
    return code;
}

QString CalendarStatusText(int code)
{
    const QString memoHint = QStringLiteral("メモはShift＋クリックで表示します。");
    switch (code) {
    case 1: return QStringLiteral("日記が登録されています。クリックで表示します。");
    case 10: return QStringLiteral("写真が登録されています。");
    case 11: return QStringLiteral("日記と写真が登録されています。クリックで表示します。");
    case 100: return QStringLiteral("記念日が登録されています。クリックで右上に表示します。");
    case 101: return QStringLiteral("日記と記念日が登録されています。");
    case 110: return QStringLiteral("写真と記念日が登録されています。");
    case 111: return QStringLiteral("日記と写真および記念日が登録されています。");
    case 1000: return QStringLiteral("メモが登録されています。Shift＋クリックで表示します。");
    case 1001: return QStringLiteral("日記とメモが登録されています。") + memoHint;
    case 1010: return QStringLiteral("写真とメモが登録されています。") + memoHint;
    case 1011: return QStringLiteral("日記と写真およびメモが登録されています。") + memoHint;
    case 1100: return QStringLiteral("記念日とメモが登録されています。") + memoHint;
    case 1101: return QStringLiteral("日記と記念日およびメモが登録されています。") + memoHint;
    case 1110: return QStringLiteral("写真と記念日およびメモが登録されています。") + memoHint;
    case 1111: return QStringLiteral("日記と写真,記念日およびメモが登録されています。");
    // Codes without a case, such as 0, give no help text.
    default: return QString();
    }
}

void Form1::VSFlexGrid1_MouseMove()
{
    const int k = CalendarCellIndex(VSFlexGrid1->mouseRow(), VSFlexGrid1->mouseCol());
    // Positions outside cells 1..42 leave the help as it was.
    if (k < 1 || k > 42) return;
    ShowMouseHelp(CalendarStatusText(CalendarMarkStatus(k)));
}
