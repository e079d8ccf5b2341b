#pragma once
// How the grid draws a cell, headings and places included: over the
// standard background, the text 2 pixels from the left edge, vertically
// centred and clipped to the cell.
#include <functional>

#include <QHeaderView>
#include <QStyledItemDelegate>

class QAbstractButton;

namespace vivure::viewer {

void DrawGridCellText(QPainter& painter, const QRect& cell, const QString& text, const QFont& font,
                      const QColor& colour);

class GridCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

class GridHeaderView : public QHeaderView {
    Q_OBJECT
public:
    using QHeaderView::QHeaderView;
    // The grid fixes the thickness of its headings (see ResultGrid): the
    // view clamps the hint to it, so measuring every heading in bold, as
    // QHeaderView does, would only be thrown away.
    QSize sizeHint() const override;

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    // Two quick clicks on a heading are two clicks (sorted up, then down),
    // not a double click that would swallow the second.
    void mouseDoubleClickEvent(QMouseEvent* event) override { mousePressEvent(event); }
};

// Draws the top-left heading (the place column's) on the view's corner button.
class GridCornerPainter : public QObject {
    Q_OBJECT
public:
    using Text = std::function<QString()>;
    GridCornerPainter(QAbstractButton* corner, Text text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAbstractButton* corner_;
    Text text_;
};

}  // namespace vivure::viewer
