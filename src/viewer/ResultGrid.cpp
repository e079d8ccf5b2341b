/*
 * Shows an age class as a read-only table whose headers stand for row 0 and column 0 of the grid.
 * Callers use these grid coordinates, while model indexes begin at the first body cell, so the
 * methods here add or subtract one. ShowAgeClass refills the table model, then fits the column
 * widths and puts the current cell back. Cell moves, key presses and the first painting are passed
 * on as signals.
 */
#include "viewer/ResultGrid.h"

#include <algorithm>

#include <QAbstractButton>
#include <QFontDatabase>
#include <QFontInfo>
#include <QHeaderView>
#include <QKeyEvent>

#include "model/AgeClass.h"
#include "output/CellTexts.h"
#include "viewer/AgeClassTableModel.h"
#include "viewer/DialogSupport.h"
#include "viewer/ExceptionHandler.h"
#include "viewer/GridPainting.h"

namespace vivure::viewer {
namespace {
constexpr int kRowHeight = 20;
}  // namespace

QFont GridFont() {
    QFont font(QStringLiteral("Courier New"), 8);
    font.setStyleHint(QFont::TypeWriter);
    // QFontInfo describes the font really found, which may be a proportional substitute for the
    // one requested.
    if (!QFontInfo(font).fixedPitch()) {
        font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        // The system font brings its own size; column widths are multiplied by the point size, so
        // it has to be set again.
        font.setPointSize(8);
    }
    return font;
}

ResultGrid::ResultGrid(QWidget* parent) : QTableView(parent), table_(new AgeClassTableModel(this)) {
    NameControl(this, QStringLiteral("DrawGrid"));
    const QFont font = GridFont();
    setFont(font);
    setFrameShape(QFrame::NoFrame);
    setHorizontalHeader(new GridHeaderView(Qt::Horizontal, this));
    setVerticalHeader(new GridHeaderView(Qt::Vertical, this));
    setModel(table_);
    setItemDelegate(new GridCellDelegate(this));
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false);
    setWordWrap(false);
    setShowGrid(true);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerItem);
    for (QHeaderView* header : {horizontalHeader(), verticalHeader()}) {
        header->setFont(font);
        header->setSectionsClickable(false);
        header->setHighlightSections(false);
        // Keeps the style's larger minimum from widening narrow columns.
        header->setMinimumSectionSize(1);
        header->setSectionResizeMode(QHeaderView::Fixed);
    }
    horizontalHeader()->setFixedHeight(kRowHeight);
    verticalHeader()->setDefaultSectionSize(kRowHeight);
    verticalHeader()->setFixedWidth(ColumnWidthOfKind(0, true) * font.pointSize());
    if (auto* corner = findChild<QAbstractButton*>()) {
        corner->setFont(font);
        new GridCornerPainter(corner, [this] { return table_->CornerText(); });
    }
    // setModel() creates the selection model, so this connection has to come after it; setting
    // another model later would leave it behind.
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            Guarded([this](const QModelIndex&, const QModelIndex&) { emit currentCellMoved(); }));
}

void ResultGrid::ShowAgeClass(const AgeClass* ageClass, bool individual) {
    // Read before the table is refilled, because a model reset clears the current index.
    const QModelIndex current = currentIndex();
    const int row = current.isValid() ? current.row() + 1 : 0;
    const int column = current.isValid() ? current.column() + 1 : 1;
    table_->ShowAgeClass(ageClass, individual);
    // With no age class the table model is still told, but widths and current cell are left alone.
    if (!ageClass) return;

    const int columns = table_->GridColumns();
    const int pointSize = font().pointSize();
    verticalHeader()->setFixedWidth(table_->GridColumnWidth(0) * pointSize);
    for (int c = 1; c < columns; ++c) horizontalHeader()->resizeSection(c - 1, table_->GridColumnWidth(c) * pointSize);
    const int participants = table_->GridRows() - 2;
    // Keeps the old position where it still fits, else takes the nearest cell. With 12 grid rows
    // there are 10 participants and rows 1 to 11 are allowed: old row 15 becomes 11, model row 10,
    // and the 0 for "no current cell" becomes 1.
    const int newRow = std::min(std::max(row, 1), participants + 1);
    const int newColumn = std::min(std::max(column, 1), columns - 1);
    setCurrentIndex(table_->index(newRow - 1, newColumn - 1));
    viewport()->update();
}

QString ResultGrid::CellText(int row, int column) const { return table_->CellText(row, column); }

int ResultGrid::CurrentRow() const {
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.row() + 1 : 0;
}

// Returns the smallest rectangle around all selected ranges, in grid coordinates. A negative top
// or left means not yet set; model rows 2 to 4 and 6 to 7 give top 3 and bottom 8.
CellRect ResultGrid::SelectedCells() const {
    CellRect cells;
    for (const QItemSelectionRange& range : selectionModel()->selection()) {
        cells.top = cells.top < 0 ? range.top() + 1 : std::min(cells.top, range.top() + 1);
        cells.left = cells.left < 0 ? range.left() + 1 : std::min(cells.left, range.left() + 1);
        cells.bottom = std::max(cells.bottom, range.bottom() + 1);
        cells.right = std::max(cells.right, range.right() + 1);
    }
    if (cells.top < 0) {
        // The grid always has a selection: at least its current cell.
        const QModelIndex current = currentIndex();
        if (current.isValid()) {
            cells.top = cells.bottom = current.row() + 1;
            cells.left = cells.right = current.column() + 1;
        }
    }
    return cells;
}

void ResultGrid::keyPressEvent(QKeyEvent* event) {
    // Key events arrive accepted, so this is cleared first; only then does an accepted event after
    // the signal mean that a listener used the key and the table must not handle it too.
    event->ignore();
    emit keyDown(event);
    if (!event->isAccepted()) QTableView::keyPressEvent(event);
}

void ResultGrid::paintEvent(QPaintEvent* event) {
    QTableView::paintEvent(event);
    if (painted_) return;
    // Set before the signal, so that a repaint triggered by a listener does not send it twice.
    painted_ = true;
    emit firstPainted();
}

}  // namespace vivure::viewer
