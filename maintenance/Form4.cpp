/*
 * Edits the family anniversaries in a grid with a number column and name, kind, date, note and
 * repetition columns, plus a date panel (Frame1) of three editable combo boxes that lies over the
 * grid. OpenFamilyAnniversaryEditor hides the page window, shows this one, sets up the grid, shows
 * the stored list followed by three blank rows, and resets the panel. Mouse down stores the
 * clicked cell in gAnnivEditRow and gAnnivEditCol, sorts on a header click and opens the panel on
 * a date cell; the panel's confirm writes to that stored cell. Saving checks the dates, writes the
 * list, then the expanded anniversary records and labels, redraws the calendar and reopens the
 * editor.
 */
#include "maintenance/Form4.h"

#include <QLabel>

#include "core/AppWindows.h"
#include "core/FileRoutines.h"
#include "core/Messages.h"
#include "core/SharedState.h"
#include "core/TextRoutines.h"
#include "daytexts/Anniversaries.h"
#include "diary/Calendar.h"
#include "diary/DaySelection.h"
#include "diary/Form1.h"
#include "maintenance/Form3.h"
#include "platform/Controls.h"
#include "platform/DateText.h"
#include "platform/Services.h"
#include "platform/Twips.h"

namespace {

// ColName through ColRepetition (1 to 5) index the captions and the row cells as c - 1;
// ColumnCount, 6, sizes the width table.
enum Column { ColNumber = 0, ColName, ColKind, ColDate, ColNote, ColRepetition, ColumnCount };

// kSetupRows is the row count at setup, kOpeningRows the least count showRows uses while filling,
// and kEmptyRows the blank rows kept after the list.
constexpr int kSetupRows = 201;
constexpr int kOpeningRows = 1001;
constexpr int kEmptyRows = 3;
constexpr int kHeaderBack = 94 + 71 * 256 + 53 * 65536;  // RGB(94, 71, 53)
// The grid's top in twips; Form_Resize measures the grid's height from it.
constexpr int kGridTop = 720;

int paletteNumber(int index) { return NumberFromColor(PaletteColor(index)); }

// Command2_Click recognises an unchosen part by the phrase all three prompts share.
const QStringList& datePrompts()
{
    static const QStringList prompts = {QStringLiteral("年を選択してください"), QStringLiteral("月を選択してください"),
                                        QStringLiteral("日を選択してください")};
    return prompts;
}

QPushButton* button(QWidget* parent, const QString& caption, int left, int top, int width, int height)
{
    auto* b = new QPushButton(caption, parent);
    PlaceTwips(b, left, top, width, height);
    return b;
}

void showSaveFailure(const QString& path, const QString& reason)
{
    MsgBox(ComposeMessage({QStringLiteral("家族記念日を保存できませんでした。"), path, reason, SaveAgainAdvice()}),
           Msg::OKOnly | Msg::Critical);
}

}  // namespace

Form4::Form4()
{
    setWindowTitle(QStringLiteral("家族の記念日"));
    Command1 = button(this, QStringLiteral("保存"), 240, 120, 1200, 450);
    Command3 = button(this, QStringLiteral("戻る"), 1560, 120, 1200, 450);
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });

    VSFlexGrid1 = new FlexGrid(this);
    PlaceTwips(VSFlexGrid1, 240, kGridTop, 12900, 8000);
    VSFlexGrid1->onMouseDown = [this](const MouseArgs& m) { VSFlexGrid1_MouseDown(m); };
    VSFlexGrid1->onAfterEdit = [this](int row, int col) { VSFlexGrid1_AfterEdit(row, col); };

    Frame1 = new QGroupBox(QStringLiteral("日付入力"), this);
    PlaceTwips(Frame1, 6600, 1300, 3600, 2700);
    Frame1->setAutoFillBackground(true);  // the panel lies over the grid
    // Its outline takes the caption in too, so that the caption cannot seem
    // to run on from the cell it covers.
    Frame1->setStyleSheet(QStringLiteral("QGroupBox { background-color: palette(window); border: 1px solid #7a7a7a; margin-top: 0px;"
                                         " padding-top: 20px; }"
                                         " QGroupBox::title { subcontrol-origin: padding; left: 8px; top: 3px; }"));
    // Combo1[1] to Combo1[3] take years, months and days, at tops 420, 920 and 1420 twips.
    for (int i = 1; i <= 3; ++i) {
        Combo1[i] = new QComboBox(Frame1);
        Combo1[i]->setEditable(true);
        PlaceTwips(Combo1[i], 300, 420 + (i - 1) * 500, 3000, 400);
    }
    Command2 = button(Frame1, QStringLiteral("確定"), 300, 2000, 1400, 450);
    Command4 = button(Frame1, QStringLiteral("戻る"), 1900, 2000, 1400, 450);
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
    Frame1->hide();
}

// An editor still open closes as the window goes; nothing of it may run then.
Form4::~Form4() { VSFlexGrid1->dropHandlers(); }

// Every row below the header is read, the blank rows included, in the order shown, so after a sort
// the result follows the sort.
QList<AnniversaryRow> Form4::gridRows() const
{
    QList<AnniversaryRow> rows;
    const FlexGrid& g = *VSFlexGrid1;
    for (int r = 1; r < g.rows(); ++r)
        rows << AnniversaryRow{g.text(r, ColName), g.text(r, ColKind), g.text(r, ColDate), g.text(r, ColNote),
                               g.text(r, ColRepetition)};
    return rows;
}

void Form4::showRows(const QList<AnniversaryRow>& rows)
{
    FlexGrid& g = *VSFlexGrid1;
    // Longer lists than the opening's rows get rows of their own.
    g.setRows(std::max<int>(kOpeningRows, rows.size() + kEmptyRows + 1));
    // Row k shows rows[k - 1], numbered k.
    for (int k = 1; k <= rows.size(); ++k) {
        const AnniversaryRow& row = rows[k - 1];
        g.setText(k, ColNumber, QString::number(k));
        const QStringList cells = {row.name, row.kind, row.date, row.note, row.repetition};
        for (int c = ColName; c < ColumnCount; ++c) g.setText(k, c, cells[c - 1]);
    }
    const int n = rows.size();
    // Text left in the blank rows from earlier contents is cleared. Example: with 5 rows, rows 6
    // to 8 are blank and numbered, and the count is then cut to 9.
    for (int r = n + 1; r <= n + kEmptyRows; ++r) {
        for (int c = ColName; c < ColumnCount; ++c) g.setText(r, c, QString());
        g.setText(r, ColNumber, QString::number(r));
        g.setCellForeColor(CellRange(r, ColNumber), paletteNumber(15));
    }
    g.setRows(n + kEmptyRows + 1);
    // The kind and name choices are built from the rows as they now stand, blank rows included.
    const QList<AnniversaryRow> shown = gridRows();
    g.setColComboList(ColKind, AnniversaryKindsList(shown));
    setNamesList();
    g.setColComboList(ColRepetition, kRepetitionList);
}

void Form4::setNamesList()
{
    const QString names = AnniversaryNamesList(gridRows());
    // An empty names list leaves the previous choices in place.
    if (!names.isEmpty()) VSFlexGrid1->setColComboList(ColName, names);
}

void Form4::resetDatePanel()
{
    // Years run from 1900 to ten years past the current one; days are always 1 to 31, and
    // impossible dates are caught by ParseDateText in Command2_Click.
    const int lastYear = Now().date().year() + 10;
    QStringList items[3];
    for (int y = 1900; y <= lastYear; ++y) items[0] << QString::number(y) + QStringLiteral("年");
    for (int m = 1; m <= 12; ++m) items[1] << QString::number(m) + QStringLiteral("月");
    for (int d = 1; d <= 31; ++d) items[2] << QString::number(d) + QStringLiteral("日");
    for (int i = 1; i <= 3; ++i) {
        Combo1[i]->clear();
        Combo1[i]->addItems(items[i - 1]);
        Combo1[i]->setEditText(datePrompts()[i - 1]);
    }
}

void SetupFamilyAnniversaryGrid()
{
    FlexGrid& g = *form4().VSFlexGrid1;
    g.setRows(kSetupRows);
    g.setCols(ColumnCount);
    g.setFixedRows(1);
    g.setFixedCols(1);
    const QStringList captions = {QStringLiteral("名前"), QStringLiteral("記念日"), QStringLiteral("日付"),
                                  QStringLiteral("備考"), QStringLiteral("くり返し")};
    for (int c = ColName; c < ColumnCount; ++c) g.setText(0, c, captions[c - 1]);
    // The fixed colours cover the header row and the number column however
    // many rows the list has.
    g.setBackColorFixed(kHeaderBack);
    g.setForeColorFixed(paletteNumber(15));
    g.setBackColor(paletteNumber(15));
    g.setForeColor(paletteNumber(0));
    g.setAllRowHeights(550);
    g.setRowHeight(0, 450);
    g.setEditable(true);
    // Widths in twips, in the order of Column.
    const int widths[ColumnCount] = {900, 2200, 1500, 3200, 3500, 1500};
    for (int c = 0; c < ColumnCount; ++c) {
        g.setColWidth(c, widths[c]);
        g.setColAlignment(c, Qt::AlignCenter);
    }
    g.setCellAlignment(CellRange(0, ColName, 0, ColRepetition), Qt::AlignCenter);
}

void OpenFamilyAnniversaryEditor()
{
    Form4& f = form4();
    HideWindow(form1());
    ShowWindowMaximised(f);
    SetupFamilyAnniversaryGrid();
    // Setup leaves 201 rows; the count is raised here and then set by showRows to fit the list.
    f.VSFlexGrid1->setRows(kOpeningRows);
    f.showRows(ReadFamilyAnniversaryList());
    f.resetDatePanel();
}

void ShowFamilyAnniversariesWindow() { OpenFamilyAnniversaryEditor(); }

void Form4::VSFlexGrid1_MouseDown(const MouseArgs& mouse)
{
    FlexGrid& g = *VSFlexGrid1;
    gGridMouseRow = g.mouseRow();
    gGridMouseCol = g.mouseCol();
    // Clicks outside any cell, or while there is no current cell, change nothing.
    if (gGridMouseRow < 0 || gGridMouseCol < 0 || g.currentRow() < 0 || g.currentCol() < 0) return;
    gAnnivEditRow = qint16(gGridMouseRow);
    gAnnivEditCol = qint16(gGridMouseCol);
    // The first header click flips the direction from -1 to 1, an ascending sort; each later
    // header click reverses it.
    if (AnnivSortDirection == 0) AnnivSortDirection = -1;
    const bool left = mouse.button == MouseButton::Left;
    if (left && gGridMouseRow == 0) {
        // Drawn once after the sort rather than row by row.
        g.setUpdatesEnabled(false);
        g.setCurrentCol(gGridMouseCol);
        AnnivSortDirection = -AnnivSortDirection;
        g.sort(AnnivSortDirection == 1);
        // The fixed corner cell shows the direction of the last sort.
        g.setText(0, 0, AnnivSortDirection == 1 ? QStringLiteral("▲") : QStringLiteral("▼"));
        if (g.rows() > 10) g.setTopRow(1);
        g.setUpdatesEnabled(true);
    }
    // The panel opens only for a left click without Shift on a date cell below the header; any
    // other click hides it.
    const bool dateCell = gGridMouseRow >= 1 && gGridMouseCol == ColDate;
    Frame1->setVisible(left && !(mouse.shift & ShiftState::Shift) && dateCell);
    if (Frame1->isVisible()) Frame1->raise();
}

void Form4::VSFlexGrid1_AfterEdit(int row, int col)
{
    FlexGrid& g = *VSFlexGrid1;
    if (col == ColDate) {
        // The text is narrowed to half-width upper case; a date that parses is rewritten in
        // DateText form, and otherwise the narrowed text stays for refuseInvalidDates to flag at
        // save.
        const QString narrowed = ConvertToHalfWidthUpper(g.text(row, col));
        const auto date = ParseDateText(narrowed.trimmed());
        g.setText(row, col, date ? DateText(*date) : narrowed);
    }
    // Runs after every edit, so new names join the name choices at once.
    setNamesList();
}

void Form4::Command2_Click()
{
    // The year, month and day texts are joined and parsed as one date.
    const QString s = Combo1[1]->currentText() + Combo1[2]->currentText() + Combo1[3]->currentText();
    const auto date = ParseDateText(s);
    if (!date) {
        // A part still showing its prompt gets the "not chosen" message; any other failure quotes
        // the joined text.
        const QString first = s.contains(QStringLiteral("を選択してください"))
                                  ? QStringLiteral("日付が選択されていません。")
                                  : QStringLiteral("選択された日付 ") + s + QStringLiteral(" は無効です。");
        MsgBox(ComposeMessage({first, QStringLiteral("お手数ですがもう一度選択してください。")}), Msg::OKOnly | Msg::Critical);
        return;
    }
    // Writes to the cell stored by the last mouse down, then waits half a second before hiding the
    // panel.
    VSFlexGrid1->setText(gAnnivEditRow, gAnnivEditCol, DateText(*date));
    WaitSeconds(0.5);
    Frame1->hide();
}

void Form4::Command4_Click() { Frame1->hide(); }

void Form4::Command3_Click()
{
    HideWindow(*this);
    ShowWindowMaximised(form3());
}

bool Form4::refuseInvalidDates(const QList<AnniversaryRow>& rows)
{
    FlexGrid& g = *VSFlexGrid1;
    // Every data cell's background is reset first, so marks from an earlier attempt go.
    g.setCellBackColor(CellRange(1, ColName, g.rows() - 1, ColRepetition), paletteNumber(15));
    const QList<int> invalid = RowsWithInvalidDates(rows);
    // RowsWithInvalidDates gives indexes into rows, which start at 0, so index i marks grid row i
    // + 1.
    for (int i : invalid) g.setCellBackColor(CellRange(i + 1, ColDate), paletteNumber(12));
    if (invalid.isEmpty()) return false;
    MsgBox(ComposeMessage({QStringLiteral("赤字で装飾した日付は無効です。"),
                           QStringLiteral("お手数ですが修正してから保存してください。")}),
           Msg::OKOnly | Msg::Critical);
    return true;
}

void Form4::redrawCalendar()
{
    Form1& page = form1();
    page.VSFlexGrid1->clear();
    LayoutCalendarGrid();
    FillCalendarMonth(page.Label2[1]->text(), page.Label2[2]->text());
}

void Form4::Command1_Click()
{
    gMsgAnswer = MsgBox(QStringLiteral("家族記念日を登録しますか？"), Msg::YesNo | Msg::Question);
    if (gMsgAnswer == Msg::No) return;
    const QList<AnniversaryRow> rows = gridRows();
    // Nothing is written while any date is invalid.
    if (refuseInvalidDates(rows)) return;
    QString reason;
    // The list file is written before the records; when the records then fail, the list stays
    // saved and the calendar is not redrawn.
    if (!WriteFamilyAnniversaryList(rows, &reason)) return showSaveFailure(FamilyAnniversaryListPath(), FileErrorReason(reason));
    try {
        const PeriodYears years = AnniversaryPeriodYears();
        WriteAnniversaryRecords(ExpandAnniversaryRecords(RowsInDateOrder(rows), years.start, years.end), years.start);
        BuildFamilyAnniversaryLabels();
    } catch (const FileRoutineError& e) {
        return showSaveFailure(e.path, FileErrorReason(e.error));
    }
    redrawCalendar();
    MsgBox(QStringLiteral("家族記念日を登録しました。"), Msg::OKOnly | Msg::Information);
    // Reopening reloads the grid from the saved list.
    OpenFamilyAnniversaryEditor();
}

void Form4::Form_Resize()
{
    // The grid's height follows the window, less its top and 700 twips, and is left alone when
    // that would be zero or less.
    if (!FrameExists()) return;
    KeepFrameQuitButtonInPlace();
    const int height = PxToTwips(this->height()) - kGridTop - 700;
    if (height > 0) VSFlexGrid1->resize(VSFlexGrid1->width(), TwipsToPx(height));
}

void Form4::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Form_Resize();
}

Form4& form4() { return LoadedWindow<Form4>(WindowKind::Child); }
