/*
 * Presents a QTableWidget as a grid with at most one fixed row and one fixed column, addressed by
 * grid positions. A fixed row cell is a horizontal header item and a fixed column cell is a
 * vertical header item. The shared corner is an item the grid owns and paints itself into the
 * table's corner button. Every other cell is a model cell reached through modelRow and modelCol.
 * Sizes and positions go in and out in twips and are converted to pixels. The current cell lives
 * in its own fields and is mirrored to Qt's current index only for data cells. CodeChange marks
 * changes made by code, so the signal handlers report only what the user did.
 */
#include "platform/FlexGrid.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <algorithm>
#include <vector>

#include "platform/Controls.h"
#include "platform/FlexGridParts.h"
#include "platform/Twips.h"

namespace {

// Holds a cell's font size in points, which fontOf applies when it is above zero.
constexpr int kFontSizeRole = Qt::UserRole + 1;
constexpr Qt::Alignment kDefaultAlignment = Qt::AlignLeft | Qt::AlignVCenter;

// Packs red, green and blue into one number, red lowest: (240,240,240) gives 240 + 61440 +
// 15728640 = 15790320.
int RgbNumber(int r, int g, int b) { return r + 256 * g + 65536 * b; }

// Numbers compare by value, everything else as text.
int CompareGeneric(const QString& a, const QString& b)
{
    // Both trimmed texts must parse for a numeric comparison. Otherwise the untrimmed texts
    // compare case-insensitively, so "9" comes before "10", and "10" before "b".
    bool aNumber = false, bNumber = false;
    const double x = a.trimmed().toDouble(&aNumber);
    const double y = b.trimmed().toDouble(&bNumber);
    if (aNumber && bNumber) return x < y ? -1 : (x > y ? 1 : 0);
    return a.compare(b, Qt::CaseInsensitive);
}

}  // namespace

class FlexGrid::CodeChange {
public:
    // A counter rather than a flag, so nested changes keep the grid marked until the outermost one
    // ends; the const_cast lets const methods use it too.
    explicit CodeChange(const FlexGrid* grid) : grid_(const_cast<FlexGrid*>(grid)) { ++grid_->codeDepth_; }
    ~CodeChange() { --grid_->codeDepth_; }

private:
    FlexGrid* grid_;
};

// ---- construction ----------------------------------------------------------

FlexGrid::FlexGrid(QWidget* parent)
    : QWidget(parent),
      backColor_(RgbNumber(255, 255, 255)),
      foreColor_(0),
      backColorFixed_(RgbNumber(240, 240, 240)),
      foreColorFixed_(0),
      gridColor_(RgbNumber(192, 192, 192))
{
    view_ = new FlexGridView(this);
    view_->setFrameShape(QFrame::NoFrame);
    hHeader_ = new FlexGridHeader(Qt::Horizontal, this);
    vHeader_ = new FlexGridHeader(Qt::Vertical, this);
    view_->setHorizontalHeader(hHeader_);
    view_->setVerticalHeader(vHeader_);
    view_->delegate = new FlexGridDelegate(this);
    view_->setItemDelegate(view_->delegate);
    view_->setShowGrid(false);
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->setWordWrap(false);
    // Default sizes are 960 twips wide and 300 twips high for data lines.
    hHeader_->setDefaultSectionSize(TwipsToPx(960));
    vHeader_->setDefaultSectionSize(TwipsToPx(300));
    // The corner button is the button child that QTableView creates; it may be missing, and every
    // use checks for that.
    cornerButton_ = view_->findChild<QAbstractButton*>();
    applyFixedExtents();

    view_->viewport()->setMouseTracking(true);
    // Filtering the viewports and the corner lets handleMouse see presses and moves over every
    // part of the grid.
    watch(view_->viewport());
    watch(hHeader_->viewport());
    watch(vHeader_->viewport());
    if (cornerButton_) watch(cornerButton_);

    QObject::connect(view_, &QTableWidget::currentCellChanged, this,
                     [this](int r, int c, int, int) { userMovedCurrent(r, c); });
    QObject::connect(hHeader_, &QHeaderView::sectionResized, this,
                     [this](int logical, int, int) { userResized(true, logical); });
    QObject::connect(vHeader_, &QHeaderView::sectionResized, this,
                     [this](int logical, int, int) { userResized(false, logical); });
    // A scroll by the user drops any top row still waiting, so a later layout does not jump back
    // to it.
    QObject::connect(view_->verticalScrollBar(), &QScrollBar::actionTriggered, this,
                     [this](int) { pendingTopRow_ = -1; });
}

FlexGrid::~FlexGrid()
{
    // An editor still open would report its close into a half-destroyed grid.
    QObject::disconnect(view_->delegate, nullptr, view_, nullptr);
    view_->ownerGone();
    // corner_ belongs to the grid, not the table, so only this deletes it.
    delete corner_;
}

void FlexGrid::dropHandlers()
{
    onMouseDown = {};
    onMouseMove = {};
    onEnterCell = {};
    onAfterEdit = {};
    onAfterUserResize = {};
}

void FlexGrid::resizeEvent(QResizeEvent*) { view_->setGeometry(rect()); }

// ---- cells -----------------------------------------------------------------

bool FlexGrid::isCell(int row, int col) const { return row >= 0 && col >= 0 && row < rows() && col < cols(); }

QTableWidgetItem* FlexGrid::item(int row, int col) const
{
    // Example with one fixed row and column: (0,0) is the corner, (0,3) the horizontal header item
    // of modelCol(3), (2,0) the vertical header item of modelRow(2). An empty cell gives null.
    if (!isCell(row, col)) return nullptr;
    if (row < fixedRows_ && col < fixedCols_) return corner_;
    if (row < fixedRows_) return view_->horizontalHeaderItem(modelCol(col));
    if (col < fixedCols_) return view_->verticalHeaderItem(modelRow(row));
    return view_->item(modelRow(row), modelCol(col));
}

QTableWidgetItem* FlexGrid::itemForWrite(int row, int col)
{
    if (!isCell(row, col)) return nullptr;
    if (QTableWidgetItem* existing = item(row, col)) return existing;
    // The new item is read back through item() because putItemAt may have stored it in a header or
    // the corner.
    putItemAt(row, col, new QTableWidgetItem);
    return item(row, col);
}

QTableWidgetItem* FlexGrid::takeItemAt(int row, int col)
{
    // The caller takes ownership; corner_ is set to null so the grid does not delete it too.
    if (row < fixedRows_ && col < fixedCols_) return std::exchange(corner_, nullptr);
    if (row < fixedRows_) return view_->takeHorizontalHeaderItem(modelCol(col));
    if (col < fixedCols_) return view_->takeVerticalHeaderItem(modelRow(row));
    return view_->takeItem(modelRow(row), modelCol(col));
}

void FlexGrid::putItemAt(int row, int col, QTableWidgetItem* it)
{
    if (!it) return;
    if (row < fixedRows_ && col < fixedCols_) {
        // Replacing the corner deletes the old item, and the button is repainted because the table
        // does not paint it.
        delete corner_;
        corner_ = it;
        if (cornerButton_) cornerButton_->update();
    } else if (row < fixedRows_) {
        view_->setHorizontalHeaderItem(modelCol(col), it);
    } else if (col < fixedCols_) {
        view_->setVerticalHeaderItem(modelRow(row), it);
    } else {
        view_->setItem(modelRow(row), modelCol(col), it);
    }
}

QString FlexGrid::text(int row, int col) const
{
    const QTableWidgetItem* it = item(row, col);
    return it ? it->text() : QString();
}

void FlexGrid::setText(int row, int col, const QString& text)
{
    if (!isCell(row, col)) return;
    CodeChange code(this);
    // A new cell gets its text before it is placed: one change to the view.
    if (QTableWidgetItem* it = item(row, col))
        it->setText(text);
    else
        putItemAt(row, col, new QTableWidgetItem(text));
    // Spans depend on the texts, so a merged column's runs are worked out again.
    if (mergeCols_.contains(col)) recomputeMerges(col);
}

void FlexGrid::fillTexts(const std::function<void(TextStore& texts)>& writes)
{
    QAbstractItemModel* model = view_->model();
    {
        // Model signals are held back during the writes, then one dataChanged for every cell and
        // one headerDataChanged per header stand for all of them. Each is skipped when its range
        // would start at index -1.
        const QSignalBlocker quiet(model);
        fillStore_.rewind();
        writes(fillStore_);
    }
    const int lastRow = model->rowCount() - 1, lastCol = model->columnCount() - 1;
    if (lastRow >= 0 && lastCol >= 0) emit model->dataChanged(model->index(0, 0), model->index(lastRow, lastCol));
    if (lastCol >= 0) emit model->headerDataChanged(Qt::Horizontal, 0, lastCol);
    if (lastRow >= 0) emit model->headerDataChanged(Qt::Vertical, 0, lastRow);
    if (cornerButton_) cornerButton_->update();
}

void FlexGrid::clear()
{
    CodeChange code(this);
    // clearContents leaves header items, so the fixed cells and the corner are taken and deleted
    // first.
    for (int r = 0; r < rows(); ++r)
        for (int c = 0; c < cols(); ++c)
            if (r < fixedRows_ || c < fixedCols_) delete takeItemAt(r, c);
    view_->clearContents();
    recomputeAllMerges();
    syncViewCurrent();
    update();
    hHeader_->viewport()->update();
    vHeader_->viewport()->update();
}

bool FlexGrid::normalise(CellRange& r) const
{
    // Reversed ends are swapped and the range is clipped to the grid. On 4 rows, rows 5 to 2
    // become 2 to 3. It returns false when nothing is left, as on a grid with no rows.
    if (r.row1 > r.row2) std::swap(r.row1, r.row2);
    if (r.col1 > r.col2) std::swap(r.col1, r.col2);
    r.row1 = std::max(r.row1, 0);
    r.col1 = std::max(r.col1, 0);
    r.row2 = std::min(r.row2, rows() - 1);
    r.col2 = std::min(r.col2, cols() - 1);
    return r.row1 <= r.row2 && r.col1 <= r.col2;
}

template <typename F>
void FlexGrid::forRange(const CellRange& range, F&& apply)
{
    CellRange r = range;
    if (!normalise(r)) return;
    CodeChange code(this);
    for (int row = r.row1; row <= r.row2; ++row)
        for (int col = r.col1; col <= r.col2; ++col) apply(itemForWrite(row, col));
    // Fixed cells are drawn by the header views and the corner button, which the table does not
    // repaint on item changes.
    if (r.row1 < fixedRows_ || r.col1 < fixedCols_) {
        hHeader_->viewport()->update();
        vHeader_->viewport()->update();
        if (cornerButton_) cornerButton_->update();
    }
}

void FlexGrid::setCellBackColor(const CellRange& range, int colour)
{
    const QBrush brush(ColorFromNumber(colour));
    forRange(range, [&](QTableWidgetItem* it) { it->setData(Qt::BackgroundRole, brush); });
}

void FlexGrid::setCellForeColor(const CellRange& range, int colour)
{
    const QBrush brush(ColorFromNumber(colour));
    forRange(range, [&](QTableWidgetItem* it) { it->setData(Qt::ForegroundRole, brush); });
}

void FlexGrid::setCellFontSize(const CellRange& range, double points)
{
    forRange(range, [&](QTableWidgetItem* it) { it->setData(kFontSizeRole, points); });
}

void FlexGrid::setCellAlignment(const CellRange& range, Qt::Alignment alignment)
{
    forRange(range, [&](QTableWidgetItem* it) { it->setData(Qt::TextAlignmentRole, int(alignment)); });
}

FlexGrid::Look FlexGrid::lookOf(int row, int col) const
{
    return {text(row, col), ColorFromNumber(cellBackColor(row, col)), ColorFromNumber(cellForeColor(row, col)),
            fontOf(row, col), alignmentOf(row, col)};
}

int FlexGrid::cellBackColor(int row, int col) const
{
    const QTableWidgetItem* it = item(row, col);
    const QVariant v = it ? it->data(Qt::BackgroundRole) : QVariant();
    // A colour set on the cell wins; otherwise the fixed or the normal default applies, depending
    // on where the cell lies.
    if (v.isValid()) return NumberFromColor(v.value<QBrush>().color());
    return row < fixedRows_ || col < fixedCols_ ? backColorFixed_ : backColor_;
}

int FlexGrid::cellForeColor(int row, int col) const
{
    const QTableWidgetItem* it = item(row, col);
    const QVariant v = it ? it->data(Qt::ForegroundRole) : QVariant();
    if (v.isValid()) return NumberFromColor(v.value<QBrush>().color());
    return row < fixedRows_ || col < fixedCols_ ? foreColorFixed_ : foreColor_;
}

double FlexGrid::cellFontSize(int row, int col) const { return fontOf(row, col).pointSizeF(); }

QFont FlexGrid::fontOf(int row, int col) const
{
    QFont f = font();
    const QTableWidgetItem* it = item(row, col);
    const QVariant size = it ? it->data(kFontSizeRole) : QVariant();
    // The grid's own font, with the cell's point size only when it is positive.
    if (size.isValid() && size.toDouble() > 0) f.setPointSizeF(size.toDouble());
    return f;
}

Qt::Alignment FlexGrid::alignmentOf(int row, int col) const
{
    const QTableWidgetItem* it = item(row, col);
    const QVariant v = it ? it->data(Qt::TextAlignmentRole) : QVariant();
    // The cell's alignment wins, then the column's, then left and vertically centred.
    if (v.isValid()) return Qt::Alignment(v.toInt());
    return colAlignments_.value(col, kDefaultAlignment);
}

// ---- grid-wide look --------------------------------------------------------

void FlexGrid::setBackColor(int colour) { backColor_ = colour; view_->viewport()->update(); }
void FlexGrid::setForeColor(int colour) { foreColor_ = colour; view_->viewport()->update(); }

void FlexGrid::setBackColorFixed(int colour)
{
    backColorFixed_ = colour;
    hHeader_->viewport()->update();
    vHeader_->viewport()->update();
}

void FlexGrid::setForeColorFixed(int colour)
{
    foreColorFixed_ = colour;
    hHeader_->viewport()->update();
    vHeader_->viewport()->update();
}

void FlexGrid::setBackColorBkg(int colour)
{
    // Base and Window of both the view and its viewport, which show through where no cells are
    // drawn.
    QPalette p = view_->viewport()->palette();
    p.setColor(QPalette::Base, ColorFromNumber(colour));
    p.setColor(QPalette::Window, ColorFromNumber(colour));
    view_->viewport()->setPalette(p);
    view_->setPalette(p);
}

void FlexGrid::setGridColor(int colour) { gridColor_ = colour; view_->viewport()->update(); }
void FlexGrid::setWordWrap(bool wrap) { wordWrap_ = wrap; view_->viewport()->update(); }
void FlexGrid::setHighlightCurrent(bool on) { highlightCurrent_ = on; view_->viewport()->update(); }

// ---- size and structure ----------------------------------------------------

int FlexGrid::rows() const { return view_->rowCount() + fixedRows_; }
// Grid counts include the fixed line, so the model always has fixedCols_ fewer columns.
int FlexGrid::cols() const { return view_->columnCount() + fixedCols_; }

void FlexGrid::setRows(int n) { setSize(n, cols()); }
void FlexGrid::setCols(int n) { setSize(rows(), n); }

void FlexGrid::setSize(int nRows, int nCols)
{
    nRows = std::max(nRows, 0);
    nCols = std::max(nCols, 0);
    CodeChange code(this);
    // Fixed lines are reduced first so the model counts below never go negative: with one fixed
    // row, setSize(0, n) restructures to no fixed row, then sets zero model rows.
    if (nRows < fixedRows_ || nCols < fixedCols_)
        restructure(std::min(nRows, fixedRows_), std::min(nCols, fixedCols_));
    view_->setRowCount(nRows - fixedRows_);
    view_->setColumnCount(nCols - fixedCols_);
    keepCurrentValid();
    recomputeAllMerges();
}

void FlexGrid::setFixedRows(int count)
{
    // Only zero or one fixed line, and none on a grid with no rows.
    count = std::clamp(count, 0, std::min(1, rows()));
    if (count != fixedRows_) restructure(count, fixedCols_);
}

void FlexGrid::setFixedCols(int count)
{
    count = std::clamp(count, 0, std::min(1, cols()));
    if (count != fixedCols_) restructure(fixedRows_, count);
}

// Rebuilds the grid around a new number of fixed rows and columns, keeping
// every cell, size and hidden state at its grid position.
void FlexGrid::restructure(int newFixedRows, int newFixedCols)
{
    CodeChange code(this);
    const int nRows = rows(), nCols = cols();
    // The grid never has fewer lines than the new fixed count: making a fixed row on an empty grid
    // gives it one row.
    const int keepRows = std::max(nRows, newFixedRows), keepCols = std::max(nCols, newFixedCols);
    std::vector<QTableWidgetItem*> items(size_t(nRows) * nCols, nullptr);
    std::vector<int> heights(nRows), widths(nCols);
    std::vector<bool> rowHidden(nRows), colHidden(nCols);
    for (int r = 0; r < nRows; ++r) {
        heights[r] = TwipsToPx(rowHeight(r));
        rowHidden[r] = isRowHidden(r);
        // Items are kept by grid position, so a cell stays where it was when it moves between a
        // header and the model.
        for (int c = 0; c < nCols; ++c) items[size_t(r) * nCols + c] = takeItemAt(r, c);
    }
    for (int c = 0; c < nCols; ++c) {
        widths[c] = TwipsToPx(colWidth(c));
        colHidden[c] = isColHidden(c);
    }
    // Emptying the model before the fixed counts change keeps the old and new mappings from
    // mixing.
    view_->setRowCount(0);
    view_->setColumnCount(0);
    fixedRows_ = newFixedRows;
    fixedCols_ = newFixedCols;
    view_->setRowCount(keepRows - fixedRows_);
    view_->setColumnCount(keepCols - fixedCols_);
    for (int r = 0; r < nRows; ++r) {
        setRowHidden(r, false);
        setRowHeight(r, PxToTwips(heights[r]));
        setRowHidden(r, rowHidden[r]);
        for (int c = 0; c < nCols; ++c) putItemAt(r, c, items[size_t(r) * nCols + c]);
    }
    for (int c = 0; c < nCols; ++c) {
        setColHidden(c, false);
        setColWidth(c, PxToTwips(widths[c]));
        setColHidden(c, colHidden[c]);
    }
    applyFixedExtents();
    // A current cell that became fixed moves to the first data cell.
    if (currentRow_ < fixedRows_ && fixedRows_ < rows()) currentRow_ = fixedRows_;
    if (currentCol_ < fixedCols_ && fixedCols_ < cols()) currentCol_ = fixedCols_;
    // This also clamps a current cell that lies beyond the grid.
    keepCurrentValid();
    recomputeAllMerges();
}

void FlexGrid::applyFixedExtents()
{
    // The headers' extents are the fixed line sizes; a header is hidden when its fixed line is
    // missing or hidden.
    hHeader_->extent = fixedRowHeightPx_;
    vHeader_->extent = fixedColWidthPx_;
    hHeader_->setVisible(fixedRows_ > 0 && !fixedRowHidden_);
    vHeader_->setVisible(fixedCols_ > 0 && !fixedColHidden_);
    hHeader_->updateGeometry();
    vHeader_->updateGeometry();
    view_->relayout();
    if (cornerButton_) cornerButton_->update();
}

// ---- columns and rows ------------------------------------------------------

// Rows and columns work alike: a fixed line drawn by the other header, and
// data lines that are the sections of their own header.
struct FlexGrid::Axis {
    int fixed;
    // The pointers lead to the grid's own fields, so setters working through an Axis change the
    // grid.
    int* fixedPx;
    bool* fixedHidden;
    // Data rows are sections of the vertical header, and data columns are sections of the
    // horizontal header.
    QHeaderView* sections;
    int count;
    // Zero when there is no fixed line or it is hidden.
    int shownFixedPx() const { return fixed && !*fixedHidden ? *fixedPx : 0; }
};

FlexGrid::Axis FlexGrid::rowAxis() const
{
    // The const_cast lets const getters build the same Axis the setters use.
    auto* self = const_cast<FlexGrid*>(this);
    return {fixedRows_, &self->fixedRowHeightPx_, &self->fixedRowHidden_, vHeader_, rows()};
}

FlexGrid::Axis FlexGrid::colAxis() const
{
    auto* self = const_cast<FlexGrid*>(this);
    return {fixedCols_, &self->fixedColWidthPx_, &self->fixedColHidden_, hHeader_, cols()};
}

void FlexGrid::setLineSize(const Axis& axis, int line, int twips)
{
    if (line < 0 || line >= axis.count) return;
    CodeChange code(this);
    // Negative sizes become 0 pixels.
    const int px = std::max(TwipsToPx(twips), 0);
    if (line < axis.fixed) {
        *axis.fixedPx = px;
        applyFixedExtents();
    } else {
        axis.sections->resizeSection(line - axis.fixed, px);
    }
}

void FlexGrid::setAllLineSizes(const Axis& axis, int twips)
{
    CodeChange code(this);
    // The default also sizes lines that are added later.
    axis.sections->setDefaultSectionSize(std::max(TwipsToPx(twips), 0));
    for (int i = 0; i < axis.count; ++i) setLineSize(axis, i, twips);
}

int FlexGrid::lineSize(const Axis& axis, int line) const
{
    // A hidden line reports size 0.
    if (line < 0 || line >= axis.count || isLineHidden(axis, line)) return 0;
    return PxToTwips(line < axis.fixed ? *axis.fixedPx : axis.sections->sectionSize(line - axis.fixed));
}

void FlexGrid::setLineHidden(const Axis& axis, int line, bool hidden)
{
    if (line < 0 || line >= axis.count) return;
    CodeChange code(this);
    if (line < axis.fixed) {
        *axis.fixedHidden = hidden;
        applyFixedExtents();
    } else {
        axis.sections->setSectionHidden(line - axis.fixed, hidden);
    }
}

bool FlexGrid::isLineHidden(const Axis& axis, int line) const
{
    if (line < 0 || line >= axis.count) return false;
    return line < axis.fixed ? *axis.fixedHidden : axis.sections->isSectionHidden(line - axis.fixed);
}

// Start of a line in twips from the grid's edge, after scrolling.
int FlexGrid::lineStart(const Axis& axis, int line) const
{
    // A fixed line, or a line out of range, starts at 0.
    if (line < axis.fixed || line >= axis.count) return 0;
    // A section's viewport position already reflects scrolling; with a 20 px fixed line and a
    // section at 40, the line starts at 60 px, given in twips.
    return PxToTwips(axis.shownFixedPx() + axis.sections->sectionViewportPosition(line - axis.fixed));
}

// The line under a pixel position; -1 beyond the last line or the view.
int FlexGrid::lineAt(const Axis& axis, int px, int viewportLength) const
{
    const int fixedPx = axis.shownFixedPx();
    if (px >= 0 && px < fixedPx) return 0;
    if (px < fixedPx || px >= fixedPx + viewportLength) return -1;
    const int section = axis.sections->logicalIndexAt(px - fixedPx);
    return section < 0 ? -1 : section + axis.fixed;
}

void FlexGrid::setColWidth(int col, int twips) { setLineSize(colAxis(), col, twips); }
void FlexGrid::setAllColWidths(int twips) { setAllLineSizes(colAxis(), twips); }
int FlexGrid::colWidth(int col) const { return lineSize(colAxis(), col); }
void FlexGrid::setRowHeight(int row, int twips) { setLineSize(rowAxis(), row, twips); }
void FlexGrid::setAllRowHeights(int twips) { setAllLineSizes(rowAxis(), twips); }
int FlexGrid::rowHeight(int row) const { return lineSize(rowAxis(), row); }
void FlexGrid::setRowHidden(int row, bool hidden) { setLineHidden(rowAxis(), row, hidden); }
void FlexGrid::setColHidden(int col, bool hidden) { setLineHidden(colAxis(), col, hidden); }
bool FlexGrid::isRowHidden(int row) const { return isLineHidden(rowAxis(), row); }
bool FlexGrid::isColHidden(int col) const { return isLineHidden(colAxis(), col); }
int FlexGrid::cellLeft(int col) const { return lineStart(colAxis(), col); }
int FlexGrid::cellTop(int row) const { return lineStart(rowAxis(), row); }
int FlexGrid::rowAtY(int y) const { return lineAt(rowAxis(), y, view_->viewport()->height()); }
int FlexGrid::colAtX(int x) const { return lineAt(colAxis(), x, view_->viewport()->width()); }

void FlexGrid::setAllRowsHidden(bool hidden)
{
    for (int r = 0; r < rows(); ++r) setRowHidden(r, hidden);
}

void FlexGrid::setAllColsHidden(bool hidden)
{
    for (int c = 0; c < cols(); ++c) setColHidden(c, hidden);
}

void FlexGrid::setColAlignment(int col, Qt::Alignment alignment)
{
    colAlignments_[col] = alignment;
    update();
    view_->viewport()->update();
    hHeader_->viewport()->update();
    vHeader_->viewport()->update();
}

void FlexGrid::autoSizeCols(int col1, int col2, int extraTwips)
{
    if (col1 > col2) std::swap(col1, col2);
    for (int c = std::max(col1, 0); c <= std::min(col2, cols() - 1); ++c) {
        int widest = 0;
        for (int r = 0; r < rows(); ++r) {
            // Each cell is measured in its own font, and each line of a multi-line text
            // separately.
            const QFontMetrics metrics(fontOf(r, c));
            for (const QString& line : text(r, c).split(QLatin1Char('\n')))
                widest = std::max(widest, metrics.horizontalAdvance(line));
        }
        // The margins count on both sides, plus one pixel, before the conversion to twips.
        setColWidth(c, PxToTwips(widest + 2 * kCellTextMarginPx + 1) + extraTwips);
    }
}

void FlexGrid::setMergeCol(int col, bool merge)
{
    if (merge)
        mergeCols_.insert(col);
    else
        mergeCols_.remove(col);
    // Removing a column recomputes it too, which sets its spans back to single rows.
    recomputeMerges(col);
}

// Runs of equal non-empty texts in a merged column become one spanned cell.
void FlexGrid::recomputeMerges(int col)
{
    // Only data columns can span.
    if (col < fixedCols_ || col >= cols()) return;
    const int mc = modelCol(col);
    const bool merge = mergeCols_.contains(col);
    const int n = view_->rowCount();
    int start = 0;
    // The loop runs to n so that the last run is closed. Texts A, A, B, "", "" give spans 2, 1, 1,
    // 1, and empty texts never merge.
    for (int r = 1; r <= n; ++r) {
        const QString runText = text(start + fixedRows_, col);
        if (r < n && merge && !runText.isEmpty() && text(r + fixedRows_, col) == runText) continue;
        // Spans are set only when they change.
        if (view_->rowSpan(start, mc) != r - start) view_->setSpan(start, mc, r - start, 1);
        start = r;
    }
}

void FlexGrid::recomputeAllMerges()
{
    for (int col : mergeCols_) recomputeMerges(col);
}

// ---- position --------------------------------------------------------------

void FlexGrid::setCurrentCell(int row, int col)
{
    if (!isCell(row, col)) return;
    currentRow_ = row;
    currentCol_ = col;
    syncViewCurrent();
}

void FlexGrid::keepCurrentValid()
{
    auto fit = [](int value, int first, int count) {
        // No lines gives -1. An unset position goes to the first data line, and a position past
        // the end goes to the last line: 5 rows with currentRow_ 9 gives 4.
        if (count <= 0) return -1;
        return std::min(value < 0 ? first : value, count - 1);
    };
    currentRow_ = fit(currentRow_, fixedRows_, rows());
    currentCol_ = fit(currentCol_, fixedCols_, cols());
    syncViewCurrent();
}

// Qt's own current index follows ours while it names a data cell.
void FlexGrid::syncViewCurrent()
{
    // Marked as a code change so that the currentCellChanged it raises is not taken for a user
    // move.
    CodeChange code(this);
    if (currentRow_ >= fixedRows_ && currentCol_ >= fixedCols_)
        view_->setCurrentCell(modelRow(currentRow_), modelCol(currentCol_), QItemSelectionModel::ClearAndSelect);
    else
        view_->setCurrentIndex(QModelIndex());
    view_->viewport()->update();
}

void FlexGrid::userMovedCurrent(int mr, int mc)
{
    // Only user moves count; model coordinates become grid coordinates before onEnterCell runs.
    if (codeChanging() || mr < 0 || mc < 0) return;
    currentRow_ = mr + fixedRows_;
    currentCol_ = mc + fixedCols_;
    view_->viewport()->update();
    if (onEnterCell) onEnterCell();
}

int FlexGrid::mouseRow() const { return pointerKnown_ ? rowAtY(pointer_.y()) : -1; }
int FlexGrid::mouseCol() const { return pointerKnown_ ? colAtX(pointer_.x()) : -1; }

int FlexGrid::topRow() const
{
    const int r = view_->rowAt(0);
    // The model row at the top of the viewport, or -1 when none.
    return r < 0 ? -1 : r + fixedRows_;
}

void FlexGrid::setTopRow(int row)
{
    if (row < fixedRows_ || row >= rows()) return;
    // Kept as a model row, so it names the same row until fixed lines change.
    pendingTopRow_ = modelRow(row);
    applyPendingTopRow();
}

void FlexGrid::scrollHome()
{
    pendingTopRow_ = -1;
    view_->horizontalScrollBar()->setValue(0);
    view_->verticalScrollBar()->setValue(0);
}

// A view that is hidden or not laid out yet may not scroll; the request then
// waits for the next layout.
void FlexGrid::applyPendingTopRow()
{
    if (pendingTopRow_ < 0 || pendingTopRow_ >= view_->rowCount()) return;
    // scrollTo needs a shown column: the one at the left edge, or else the first one not hidden.
    int col = view_->columnAt(0);
    for (int c = 0; col < 0 && c < view_->columnCount(); ++c)
        if (!view_->isColumnHidden(c)) col = c;
    if (col < 0 || view_->isRowHidden(pendingTopRow_)) return;
    CodeChange code(this);
    view_->scrollTo(view_->model()->index(pendingTopRow_, col), QAbstractItemView::PositionAtTop);
    // The request is dropped only once the row is really at the top.
    if (view_->rowAt(0) == pendingTopRow_) pendingTopRow_ = -1;
}

// ---- editing and sorting ---------------------------------------------------

void FlexGrid::setEditable(bool editable)
{
    editable_ = editable;
    view_->setEditTriggers(editable ? QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                                          QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed
                                    : QAbstractItemView::NoEditTriggers);
}

void FlexGrid::finishEditing() { view_->finishEditing(); }

void FlexGrid::setColComboList(int col, const QString& list) { comboLists_[col] = list; }
QString FlexGrid::colComboList(int col) const { return comboLists_.value(col); }

void FlexGrid::editFinished(int mr, int mc)
{
    // Model coordinates come in here; merges follow the edited text before onAfterEdit sees grid
    // coordinates.
    const int row = mr + fixedRows_, col = mc + fixedCols_;
    if (mergeCols_.contains(col)) recomputeMerges(col);
    if (onAfterEdit) onAfterEdit(row, col);
}

void FlexGrid::sort(bool ascending)
{
    const int key = currentCol_;
    const int n = view_->rowCount();
    // Sorts by the current column and needs at least two data rows; the fixed row stays in place.
    if (key < 0 || n < 2) return;
    CodeChange code(this);
    std::vector<int> order(n);
    for (int i = 0; i < n; ++i) order[i] = i;
    std::vector<QString> keys(n);
    for (int i = 0; i < n; ++i) keys[i] = text(i + fixedRows_, key);
    // A stable sort, so equal keys keep their order.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const int cmp = CompareGeneric(keys[a], keys[b]);
        return ascending ? cmp < 0 : cmp > 0;
    });
    const int nCols = cols();
    std::vector<QTableWidgetItem*> items(size_t(n) * nCols, nullptr);
    std::vector<int> heights(n);
    for (int i = 0; i < n; ++i) {
        heights[i] = view_->rowHeight(i);
        // Every column is moved, the fixed column's header items included, so each row keeps its
        // label.
        for (int c = 0; c < nCols; ++c) items[size_t(i) * nCols + c] = takeItemAt(i + fixedRows_, c);
    }
    for (int i = 0; i < n; ++i) {
        const int from = order[i];
        // Row heights travel with their rows, in pixels straight from the view.
        view_->setRowHeight(i, heights[from]);
        for (int c = 0; c < nCols; ++c) putItemAt(i + fixedRows_, c, items[size_t(from) * nCols + c]);
    }
    recomputeAllMerges();
    vHeader_->viewport()->update();
}

void FlexGrid::setAllowUserResizing(bool columns, bool rows)
{
    hHeader_->setSectionResizeMode(columns ? QHeaderView::Interactive : QHeaderView::Fixed);
    vHeader_->setSectionResizeMode(rows ? QHeaderView::Interactive : QHeaderView::Fixed);
}

void FlexGrid::userResized(bool column, int section)
{
    // A resize is recorded only while a header press is held, and not during a code change. Only
    // the last section per axis is kept until the release.
    if (codeChanging() || !headerPressed_) return;
    if (column)
        resizedCol_ = section + fixedCols_;
    else
        resizedRow_ = section + fixedRows_;
}

void FlexGrid::headerReleased()
{
    headerPressed_ = false;
    // Both are reset so that a later release reports nothing. A column is reported before a row,
    // each with -1 for the other axis.
    const int row = std::exchange(resizedRow_, -1), col = std::exchange(resizedCol_, -1);
    if (!onAfterUserResize) return;
    if (col >= 0) onAfterUserResize(-1, col);
    if (row >= 0) onAfterUserResize(row, -1);
}

// ---- children in grid coordinates ------------------------------------------

void FlexGrid::placeChild(QWidget* child, int left, int top, int width, int height)
{
    if (!child) return;
    // The child moves into the viewport and lets mouse events through to the grid.
    if (child->parentWidget() != view_->viewport()) child->setParent(view_->viewport());
    child->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The viewport begins after the shown fixed lines, so their extent is taken off the grid
    // coordinates.
    child->setGeometry(TwipsToPx(left) - colAxis().shownFixedPx(), TwipsToPx(top) - rowAxis().shownFixedPx(),
                       TwipsToPx(width), TwipsToPx(height));
    child->raise();
}

// ---- mouse -----------------------------------------------------------------

void FlexGrid::watch(QWidget* part)
{
    part->setMouseTracking(true);
    part->installEventFilter(this);
}

void FlexGrid::notePointer(QWidget* part, const QPointF& pos)
{
    // The position is kept in grid coordinates, whatever part the event came from.
    pointer_ = part->mapTo(this, pos.toPoint());
    pointerKnown_ = true;
}

bool FlexGrid::eventFilter(QObject* watched, QEvent* event)
{
    auto* part = qobject_cast<QWidget*>(watched);
    if (!part) return false;
    if (part == cornerButton_ && event->type() == QEvent::Paint) {
        QPainter p(cornerButton_);
        // The corner is painted with the look of cell (0,0), and returning true stops the button's
        // own painting.
        PaintCellFace(p, cornerButton_->rect(), lookOf(0, 0), ColorFromNumber(gridColor_), wordWrap_);
        return true;
    }
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: return handleMouse(part, static_cast<QMouseEvent*>(event));
    default: return false;
    }
}

bool FlexGrid::handleMouse(QWidget* part, QMouseEvent* event)
{
    notePointer(part, event->position());
    MouseArgs args = MouseArgsOf(*event);
    // Reported in twips of grid coordinates.
    args.x = PxToTwips(pointer_.x());
    args.y = PxToTwips(pointer_.y());
    const bool onHeader = part == hHeader_->viewport() || part == vHeader_->viewport();
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (onHeader) headerPressed_ = true;
        if (onMouseDown) onMouseDown(args);
        break;
    case QEvent::MouseButtonDblClick:
        // A double-click arrives in place of a second press, so it too starts a resize that is
        // reported on release.
        if (onHeader) headerPressed_ = true;
        break;
    case QEvent::MouseMove:
        if (onMouseMove) onMouseMove(args);
        break;
    case QEvent::MouseButtonRelease:
        if (onHeader) headerReleased();
        if (part == view_->viewport() && event->button() == Qt::LeftButton) {
            // A click on the current cell of a list column opens its drop-down.
            const int row = mouseRow(), col = mouseCol();
            // The list must be non-empty and the click must fall on the current data cell of an
            // editable grid.
            if (editable_ && !comboLists_.value(col).isEmpty() && row >= fixedRows_ && col >= fixedCols_ &&
                row == currentRow_ && col == currentCol_)
                view_->edit(view_->model()->index(modelRow(row), modelCol(col)));
        }
        break;
    // Only the corner swallows events, all but moves, so that a click on it does not select every
    // cell.
    default: break;
    }
    // The corner would otherwise select every cell.
    return part == cornerButton_ && event->type() != QEvent::MouseMove;
}
