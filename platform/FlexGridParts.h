#pragma once
// The Qt parts a FlexGrid is made of: the view of its cells, the fixed row
// and column, and the delegate that draws and edits the cells. For the
// grid's own code only.
#include <QComboBox>
#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTableWidget>

#include "platform/Controls.h"
#include "platform/FlexGrid.h"

struct FlexGrid::Look {
    QString text;
    QColor back, fore;
    QFont font;
    Qt::Alignment alignment;
};

inline constexpr int kCellTextMarginPx = 3;

// A cell's face: its colour, its lines to the right and below, its text.
void PaintCellFace(QPainter& p, const QRect& r, const FlexGrid::Look& look, const QColor& lines, bool wrap);

// The fixed row and column: header views that draw their sections like cells
// and take exactly the height or width the grid gives them.
class FlexGridHeader : public QHeaderView {
public:
    FlexGridHeader(Qt::Orientation o, FlexGrid* owner) : QHeaderView(o), owner_(owner)
    {
        setSectionsClickable(false);
        setHighlightSections(false);
        setMinimumSectionSize(0);
        setMinimumSize(0, 0);
        setSectionResizeMode(QHeaderView::Fixed);
        viewport()->setMouseTracking(true);
    }
    int extent = 0;

    // The fixed line's size is ours, so nothing is measured from the texts
    // (Qt would lay out the captions of up to 200 sections on every change).
    QSize sizeHint() const override
    {
        return orientation() == Qt::Horizontal ? QSize(length(), extent) : QSize(extent, length());
    }

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logical) const override
    {
        const bool horizontal = orientation() == Qt::Horizontal;
        const int row = horizontal ? 0 : logical + owner_->fixedRows_;
        const int col = horizontal ? logical + owner_->fixedCols_ : 0;
        painter->save();
        PaintCellFace(*painter, rect, owner_->lookOf(row, col), ColorFromNumber(owner_->gridColor_), owner_->wordWrap_);
        painter->restore();
    }

private:
    FlexGrid* owner_;
};

class FlexGridDelegate : public QStyledItemDelegate {
public:
    explicit FlexGridDelegate(FlexGrid* owner) : QStyledItemDelegate(owner), owner_(owner) {}
    QWidget* committed = nullptr;  // the editor whose text was last stored

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const int row = index.row() + owner_->fixedRows_;
        const int col = index.column() + owner_->fixedCols_;
        p->save();
        PaintCellFace(*p, option.rect, owner_->lookOf(row, col), ColorFromNumber(owner_->gridColor_), owner_->wordWrap_);
        if (owner_->highlightCurrent_ && row == owner_->currentRow_ && col == owner_->currentCol_) {
            p->setPen(QPen(QColor(32, 32, 32), 2));
            p->drawRect(option.rect.adjusted(1, 1, -1, -1));
        }
        p->restore();
    }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        auto* combo = dynamic_cast<QComboBox*>(editor);
        if (!combo) return QStyledItemDelegate::setEditorData(editor, index);
        const QString text = index.data(Qt::EditRole).toString();
        if (combo->isEditable())
            combo->setEditText(text);
        else
            combo->setCurrentIndex(combo->findText(text));
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        if (auto* combo = dynamic_cast<QComboBox*>(editor))
            model->setData(index, combo->currentText(), Qt::EditRole);
        else
            QStyledItemDelegate::setModelData(editor, model, index);
        const_cast<FlexGridDelegate*>(this)->committed = editor;
    }

private:
    FlexGrid* owner_;
};

class FlexGridView : public QTableWidget {
public:
    FlexGridView(FlexGrid* owner) : QTableWidget(owner), owner_(owner) {}
    void relayout() { updateGeometries(); }
    // The grid's destructor has run: the view, deleted after it as its
    // child, still lays out and closes its editor on the way.
    void ownerGone() { owner_ = nullptr; }
    FlexGridDelegate* delegate = nullptr;

    void finishEditing()
    {
        if (state() != EditingState) return;
        QWidget* editor = indexWidget(currentIndex());
        if (!editor) return;
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }

protected:
    void updateGeometries() override
    {
        QTableWidget::updateGeometries();
        if (owner_) owner_->applyPendingTopRow();
    }

    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override
    {
        const QModelIndex index = currentIndex();
        const bool stored = delegate->committed == editor;
        delegate->committed = nullptr;
        QTableWidget::closeEditor(editor, hint);
        if (stored && index.isValid() && owner_) owner_->editFinished(index.row(), index.column());
    }

private:
    FlexGrid* owner_;
};
