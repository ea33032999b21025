#pragma once
// The grid of text cells used by the calendar, the settings, the lists and
// the developer dumps.
//
// Addressing: rows and columns count from 0 and include the fixed header row
// and header column (at most one of each). With one fixed row, row 0 is the
// header row and stays in view while the data rows scroll; the same holds for
// a fixed column 0. Every cell, fixed or not, is read and written the same way.
//
// Units: widths, heights and mouse positions are twips (15 twips = 1 px),
// measured from the grid's top-left corner. Widths and heights read back as
// the whole pixels actually used, so sums of them are exact cell positions.
// Colours are the diary's colour numbers (red in the low byte).
//
// Events fire only for what the user does; nothing that code sets raises one.
//   onMouseDown / onMouseMove: button, Shift state, x and y in twips. The
//     mouse-down comes before the grid moves its current cell; mouseRow() and
//     mouseCol() already name the cell under the pointer.
//   onEnterCell: the user moved the current cell (click or keyboard).
//   onAfterEdit(row, col): an edit was finished and stored (not cancelled).
//   onAfterUserResize(row, col): the user dragged a size: (-1, col) for a
//     column width, (row, -1) for a row height. Sizes are dragged at the
//     borders in the fixed row (widths) and the fixed column (heights).
//
// Editing: setEditable(true) lets the user type into data cells (double-click,
// F2, a click on the current cell or simply typing). A column with a list
// ("a|b|c") edits through a drop-down of those items; a list that begins with
// "|" also lets the user type other text. A click on a cell of a list column
// opens its drop-down editor at once.
#include <QMap>
#include <QSet>
#include <QString>
#include <QWidget>
#include <functional>

#include "platform/TextStore.h"
#include "platform/WidgetEvents.h"

class FlexGridView;
class FlexGridHeader;
class QMouseEvent;
class QTableWidgetItem;

// A rectangle of cells, corners in either order; one cell when built from
// one row and column.
struct CellRange {
    int row1, col1, row2, col2;
    CellRange(int row, int col) : row1(row), col1(col), row2(row), col2(col) {}
    CellRange(int r1, int c1, int r2, int c2) : row1(r1), col1(c1), row2(r2), col2(c2) {}
};

class FlexGrid : public QWidget {
public:
    explicit FlexGrid(QWidget* parent = nullptr);
    ~FlexGrid() override;

    // Size. Rows and columns include the fixed ones; fixed counts are 0 or 1.
    void setRows(int rows);
    int rows() const;
    void setCols(int cols);
    int cols() const;
    void setFixedRows(int count);
    int fixedRows() const { return fixedRows_; }
    void setFixedCols(int count);
    int fixedCols() const { return fixedCols_; }
    CellRange row(int r) const { return {r, 0, r, cols() - 1}; }
    CellRange col(int c) const { return {0, c, rows() - 1, c}; }
    CellRange allCells() const { return {0, 0, rows() - 1, cols() - 1}; }

    // Cell texts. clear() empties every cell and drops per-cell colours,
    // sizes and alignments; sizes, lists and the current cell stay.
    QString text(int row, int col) const;
    void setText(int row, int col, const QString& text);
    void clear();
    // Runs `writes`, which only sets cell texts, and tells the view once at
    // the end instead of at every cell: for filling thousands of cells.
    // Texts kept in `texts` lie side by side in the grid's own store, which
    // a refill writes into again once the texts it held are gone.
    void fillTexts(const std::function<void(TextStore& texts)>& writes);

    // Per-cell look. A cell without its own colour reads as the grid's.
    void setCellBackColor(const CellRange& range, int colour);
    void setCellForeColor(const CellRange& range, int colour);
    void setCellFontSize(const CellRange& range, double points);
    void setCellAlignment(const CellRange& range, Qt::Alignment alignment);
    int cellBackColor(int row, int col) const;
    int cellForeColor(int row, int col) const;
    double cellFontSize(int row, int col) const;

    // Grid-wide look. The area beyond the last row and column has its own colour.
    void setBackColor(int colour);
    void setForeColor(int colour);
    void setBackColorFixed(int colour);
    void setForeColorFixed(int colour);
    void setBackColorBkg(int colour);
    void setGridColor(int colour);
    void setWordWrap(bool wrap);
    // A dark outline on the current cell; off for grids that mark cells themselves.
    void setHighlightCurrent(bool on);

    // Columns and rows.
    void setColWidth(int col, int twips);
    void setAllColWidths(int twips);
    int colWidth(int col) const;
    void setRowHeight(int row, int twips);
    void setAllRowHeights(int twips);
    int rowHeight(int row) const;
    // Default alignment of a column's cells (a cell's own alignment wins).
    void setColAlignment(int col, Qt::Alignment alignment);
    void setRowHidden(int row, bool hidden);
    void setColHidden(int col, bool hidden);
    void setAllRowsHidden(bool hidden);
    void setAllColsHidden(bool hidden);
    bool isRowHidden(int row) const;
    bool isColHidden(int col) const;
    // Each column of col1..col2 as wide as its widest text plus extraTwips.
    void autoSizeCols(int col1, int col2, int extraTwips);
    // Equal neighbouring texts of the column show as one cell.
    void setMergeCol(int col, bool merge);
    // Left and top edge of a cell in twips from the grid's top-left corner.
    int cellLeft(int col) const;
    int cellTop(int row) const;

    // Position. The current cell stays valid through clears and size changes.
    int currentRow() const { return currentRow_; }
    int currentCol() const { return currentCol_; }
    void setCurrentCell(int row, int col);
    void setCurrentRow(int row) { setCurrentCell(row, currentCol_); }
    void setCurrentCol(int col) { setCurrentCell(currentRow_, col); }
    // The cell under the pointer at its last move or press; -1 outside the cells.
    int mouseRow() const;
    int mouseCol() const;
    int topRow() const;
    // Scrolls so that the row is the first data row in view (also when hidden).
    void setTopRow(int row);
    // Scrolls back to the first data row and the first data column.
    void scrollHome();

    // Editing and sorting.
    void setEditable(bool editable);
    bool isEditable() const { return editable_; }
    // An edit still open is stored as Enter would store it (onAfterEdit
    // fires): for a window left through a control that takes no focus.
    void finishEditing();
    void setColComboList(int col, const QString& list);
    QString colComboList(int col) const;
    // Sorts the data rows by the current column: numbers by value, other text
    // as text (ignoring letter case); whole rows move, equal keys keep their order.
    void sort(bool ascending);
    void setAllowUserResizing(bool columns, bool rows);

    // A child control placed in the grid's coordinates (twips), drawn over the
    // cells and transparent to the mouse.
    void placeChild(QWidget* child, int left, int top, int width, int height);

    std::function<void(const MouseArgs&)> onMouseDown;
    std::function<void(const MouseArgs&)> onMouseMove;
    std::function<void()> onEnterCell;
    std::function<void(int row, int col)> onAfterEdit;
    std::function<void(int row, int col)> onAfterUserResize;
    // A window whose members the handlers call drops them as it is
    // destroyed: an editor still open closes only in ~QWidget, after the
    // window's own part is gone, and would report its edit into it.
    void dropHandlers();

    struct Look;  // how one cell is drawn; for the drawing code only

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class FlexGridView;
    friend class FlexGridHeader;
    friend class FlexGridDelegate;
    class CodeChange;  // marks changes made by code, so that no event fires
    bool codeChanging() const { return codeDepth_ > 0; }

    // The Qt item behind a grid cell (a header item for fixed cells).
    QTableWidgetItem* item(int row, int col) const;
    QTableWidgetItem* itemForWrite(int row, int col);
    bool isCell(int row, int col) const;
    bool normalise(CellRange& range) const;
    template <typename F>
    void forRange(const CellRange& range, F&& apply);

    Look lookOf(int row, int col) const;
    QFont fontOf(int row, int col) const;
    Qt::Alignment alignmentOf(int row, int col) const;
    int modelRow(int row) const { return row - fixedRows_; }
    int modelCol(int col) const { return col - fixedCols_; }
    int rowAtY(int yPx) const;
    int colAtX(int xPx) const;

    struct Axis;
    Axis rowAxis() const;
    Axis colAxis() const;
    void setLineSize(const Axis& axis, int line, int twips);
    void setAllLineSizes(const Axis& axis, int twips);
    int lineSize(const Axis& axis, int line) const;
    void setLineHidden(const Axis& axis, int line, bool hidden);
    bool isLineHidden(const Axis& axis, int line) const;
    int lineStart(const Axis& axis, int line) const;
    int lineAt(const Axis& axis, int px, int viewportLength) const;

    void applyFixedExtents();
    void keepCurrentValid();
    void syncViewCurrent();
    void recomputeMerges(int col);
    void recomputeAllMerges();
    void setSize(int rows, int cols);
    void restructure(int fixedRows, int fixedCols);
    QTableWidgetItem* takeItemAt(int row, int col);
    void putItemAt(int row, int col, QTableWidgetItem* item);
    void applyPendingTopRow();

    // Mouse hooks on the view's parts.
    void watch(QWidget* part);
    bool handleMouse(QWidget* part, QMouseEvent* event);
    void notePointer(QWidget* part, const QPointF& pos);

    void userMovedCurrent(int modelRow, int modelCol);
    void editFinished(int modelRow, int modelCol);
    void userResized(bool column, int section);
    void headerReleased();

    FlexGridView* view_ = nullptr;
    FlexGridHeader* hHeader_ = nullptr;
    FlexGridHeader* vHeader_ = nullptr;
    QTableWidgetItem* corner_ = nullptr;
    QWidget* cornerButton_ = nullptr;

    int fixedRows_ = 0, fixedCols_ = 0;
    int fixedRowHeightPx_ = 20, fixedColWidthPx_ = 40;
    bool fixedRowHidden_ = false, fixedColHidden_ = false;
    int currentRow_ = -1, currentCol_ = -1;
    QPoint pointer_{-1, -1};  // pixels in grid coordinates
    bool pointerKnown_ = false;
    bool editable_ = false;
    bool highlightCurrent_ = true;
    bool wordWrap_ = false;
    int backColor_, foreColor_, backColorFixed_, foreColorFixed_, gridColor_;
    int codeDepth_ = 0;
    TextStore fillStore_;
    int pendingTopRow_ = -1;
    int resizedRow_ = -1, resizedCol_ = -1;
    bool headerPressed_ = false;
    QMap<int, QString> comboLists_;
    QMap<int, Qt::Alignment> colAlignments_;
    QSet<int> mergeCols_;
};
