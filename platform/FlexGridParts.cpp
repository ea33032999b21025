#include "platform/FlexGridParts.h"

#include <QKeyEvent>
#include <algorithm>

namespace {

// A drop-down editor that stores a choice made in its list at once, while
// arrow keys on the closed box only move the choice until Enter.
class ListEditor : public QComboBox {
public:
    using QComboBox::QComboBox;
    bool fromKeyboard = false;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        fromKeyboard = true;
        QComboBox::keyPressEvent(event);
        fromKeyboard = false;
    }
};

// The start of a wrapped text that fills a top-aligned cell, with a line to
// spare: a cell may hold a whole diary entry, and laying out all of it for
// the three lines shown is most of the cost of a paint.
QString WrappedTextShown(const FlexGrid::Look& look, const QRect& inner)
{
    if (!(look.alignment & Qt::AlignTop)) return look.text;
    const QFontMetrics metrics(look.font);
    int narrowest = metrics.horizontalAdvance(QLatin1Char('i'));
    for (QChar c : {u'.', u' ', u'l', u'\'', u'|'}) narrowest = std::min(narrowest, metrics.horizontalAdvance(c));
    const qsizetype perLine = inner.width() / std::max(narrowest, 1) + 1;
    const qsizetype lines = inner.height() / std::max(metrics.lineSpacing(), 1) + 2;
    return look.text.size() > perLine * lines ? look.text.left(perLine * lines) : look.text;
}

// The editor is a child of the grid's area, whose colours (those of the
// space beyond the cells) it would take otherwise: it shows the cell's own.
void PaintEditorLikeCell(QWidget* editor, const FlexGrid::Look& look)
{
    QPalette p = editor->palette();
    for (QPalette::ColorRole face : {QPalette::Base, QPalette::Window, QPalette::Button}) p.setColor(face, look.back);
    for (QPalette::ColorRole ink : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText}) p.setColor(ink, look.fore);
    editor->setPalette(p);
}

}  // namespace

void PaintCellFace(QPainter& p, const QRect& r, const FlexGrid::Look& look, const QColor& lines, bool wrap)
{
    p.fillRect(r, look.back);
    p.setPen(lines);
    p.drawLine(r.topRight(), r.bottomRight());
    p.drawLine(r.bottomLeft(), r.bottomRight());
    if (look.text.isEmpty()) return;
    p.setPen(look.fore);
    p.setFont(look.font);
    const QRect inner = r.adjusted(kCellTextMarginPx, 1, -kCellTextMarginPx - 1, -2);
    int flags = int(look.alignment);
    if (wrap) flags |= Qt::TextWordWrap;
    p.drawText(inner, flags, wrap ? WrappedTextShown(look, inner) : look.text);
}

QWidget* FlexGridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QString list = owner_->comboLists_.value(index.column() + owner_->fixedCols_);
    QWidget* editor = nullptr;
    if (list.isEmpty()) {
        editor = QStyledItemDelegate::createEditor(parent, option, index);
    } else {
        auto* combo = new ListEditor(parent);
        combo->setEditable(list.startsWith(QLatin1Char('|')));
        // Free text is stored as typed: no completion to a listed entry.
        if (combo->isEditable()) combo->setCompleter(nullptr);
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->addItems(list.split(QLatin1Char('|'), Qt::SkipEmptyParts));
        auto* self = const_cast<FlexGridDelegate*>(this);
        connect(combo, &QComboBox::activated, self, [self, combo] {
            if (combo->fromKeyboard) return;
            emit self->commitData(combo);
            emit self->closeEditor(combo, QAbstractItemDelegate::SubmitModelCache);
        });
        editor = combo;
    }
    editor->setFont(owner_->fontOf(index.row() + owner_->fixedRows_, index.column() + owner_->fixedCols_));
    PaintEditorLikeCell(editor, owner_->lookOf(index.row() + owner_->fixedRows_, index.column() + owner_->fixedCols_));
    return editor;
}
