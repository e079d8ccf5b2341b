/*
 * Paints the grid's cells, headers and corner button so that their texts sit alike. In each case
 * the widget's style draws the background first, and DrawGridCellText then puts the text on top
 * with the same indent and vertical centring. The delegate serves the cells, GridHeaderView the
 * two headers, and GridCornerPainter takes over the corner button's painting through an event
 * filter.
 */
#include "viewer/grid/GridPainting.h"

#include <algorithm>

#include <QAbstractButton>
#include <QApplication>
#include <QPainter>
#include <QStyleOptionHeader>

namespace vivure::viewer {
namespace {

constexpr int kTextIndent = 2;

void DrawHeaderBackground(QPainter& painter, const QWidget& widget, const QRect& rect) {
    QStyleOptionHeader option;
    option.initFrom(&widget);
    option.rect = rect;
    // Each section is drawn as a middle one, so the style gives the first, the last and the corner
    // no special edges.
    option.position = QStyleOptionHeader::Middle;
    widget.style()->drawControl(QStyle::CE_HeaderSection, &option, &painter, &widget);
}

}  // namespace

void DrawGridCellText(QPainter& painter, const QRect& cell, const QString& text, const QFont& font,
                      const QColor& colour) {
    painter.save();
    // Cuts a long text at the cell's edge; intersecting keeps the clip the caller has already set.
    painter.setClipRect(cell, Qt::IntersectClip);
    painter.setFont(font);
    painter.setPen(colour);
    const QFontMetrics metrics(font);
    // A cell 20 pixels high with a font height of 14 leaves 3 pixels above the text. drawText at a
    // point expects the baseline, hence the ascent added below.
    const int top = cell.top() + (cell.height() - metrics.height()) / 2;
    painter.drawText(QPoint(cell.left() + kTextIndent, top + metrics.ascent()), text);
    painter.restore();
}

void GridCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QStyleOptionViewItem background(option);
    initStyleOption(&background, index);
    const QString text = background.text;
    // With its text removed the style paints just the background, selection and focus; otherwise
    // the text would appear twice, once at the style's own position.
    background.text.clear();
    const QWidget* widget = background.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &background, painter, widget);
    const bool selected = (option.state & QStyle::State_Selected) != 0;
    const QColor colour = option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
    DrawGridCellText(*painter, option.rect, text, option.font, colour);
}

QSize GridHeaderView::sizeHint() const {
    // Equal minimum and maximum mean the thickness was fixed from outside; that value is used
    // instead of the size Qt would work out from the contents.
    if (orientation() == Qt::Horizontal && minimumHeight() == maximumHeight()) return {length(), maximumHeight()};
    if (orientation() == Qt::Vertical && minimumWidth() == maximumWidth()) return {maximumWidth(), length()};
    return QHeaderView::sizeHint();
}

void GridHeaderView::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    if (!rect.isValid()) return;
    DrawHeaderBackground(*painter, *this, rect);
    const QString text = model() ? model()->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString()
                                 : QString();
    DrawGridCellText(*painter, rect, text, font(), palette().color(QPalette::ButtonText));
    if (isSortIndicatorShown() && sortIndicatorSection() == logicalIndex) {
        // A small arrow at the right end, over the heading's free room.
        QStyleOptionHeader arrow;
        arrow.initFrom(this);
        // Half the header's height, at most 8 pixels: a height of 20 gives 8, a height of 12 gives
        // 6.
        const int size = std::min(rect.height() / 2, 8);
        arrow.rect = QRect(rect.right() - size - 1, rect.top() + (rect.height() - size) / 2, size, size);
        // As the header view itself sets it.
        arrow.sortIndicator = sortIndicatorOrder() == Qt::AscendingOrder ? QStyleOptionHeader::SortDown
                                                                         : QStyleOptionHeader::SortUp;
        style()->drawPrimitive(QStyle::PE_IndicatorHeaderArrow, &arrow, painter, this);
    }
}

// The button is the parent, so the painter is deleted with it and the stored pointer stays valid
// for as long as the filter is in use.
GridCornerPainter::GridCornerPainter(QAbstractButton* corner, Text text)
    : QObject(corner), corner_(corner), text_(std::move(text)) {
    corner_->installEventFilter(this);
}

bool GridCornerPainter::eventFilter(QObject* watched, QEvent* event) {
    // Other events go on to the button as usual, so it still reacts to clicks.
    if (watched != corner_ || event->type() != QEvent::Paint) return false;
    QPainter painter(corner_);
    DrawHeaderBackground(painter, *corner_, corner_->rect());
    // The text is asked for at each paint, so a changed corner text shows after a repaint.
    DrawGridCellText(painter, corner_->rect(), text_(), corner_->font(),
                     corner_->palette().color(QPalette::ButtonText));
    // Stops the event here; otherwise the button would paint itself over the result.
    return true;
}

}  // namespace vivure::viewer
