/*
 * Shows one age class as a table and keeps sorting, search, selection and zoom in step with it.
 * Data runs from the table model through the sort and search proxy into the view, so view rows
 * must be mapped back before the table is asked for a cell. Grid coordinates count the heading row
 * and the place column as 0, while model indexes start behind them, hence the many steps of one.
 * Each change of age class, sorting or font size ends in Sort or ApplySizes, which bring headers,
 * indicator and sizes up to date.
 */
#include "viewer/grid/ResultGrid.h"

#include <algorithm>
#include <array>

#include <QAbstractButton>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>

#include "model/AgeClass.h"
#include "output/CellTexts.h"
#include "viewer/dialogs/DialogSupport.h"
#include "viewer/grid/AgeClassTableModel.h"
#include "viewer/grid/GridColumnWidths.h"
#include "viewer/grid/GridPainting.h"
#include "viewer/grid/ResultRowsProxy.h"
#include "viewer/window/ExceptionHandler.h"

namespace vivure::viewer {
namespace {

// Pixels at kDesignPointSize; ApplySizes scales it with the zoom.
constexpr int kRowHeight = 20;
// The steps of the zoom, in points.
constexpr std::array<int, 13> kZoomSizes = {6, 7, 8, 9, 10, 11, 12, 14, 16, 18, 20, 24, 28};

}  // namespace

// QFontInfo tells which font the system really supplies. Where that is not fixed-pitch, the
// platform's fixed font steps in, and its point size has to be set again because it brings its
// own.
QFont GridFont(int pointSize) {
    QFont font(QStringLiteral("Courier New"), pointSize);
    font.setStyleHint(QFont::TypeWriter);
    if (!QFontInfo(font).fixedPitch()) {
        font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        font.setPointSize(pointSize);
    }
    return font;
}

// Both models are children of the grid, which owns them. The headers are installed before their
// signals are rewired, and the model is set before selectionModel() is used, since setModel
// creates a new selection model.
ResultGrid::ResultGrid(QWidget* parent)
    : QTableView(parent), table_(new AgeClassTableModel(this)), rows_(new ResultRowsProxy(*table_, this)) {
    NameControl(this, QStringLiteral("DrawGrid"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalHeader(new GridHeaderView(Qt::Horizontal, this));
    setVerticalHeader(new GridHeaderView(Qt::Vertical, this));
    setModel(rows_);
    setItemDelegate(new GridCellDelegate(this));
    // One rectangle at a time, the shape in which SelectedCells reports it.
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false);
    setWordWrap(false);
    setShowGrid(true);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerItem);
    for (QHeaderView* header : {horizontalHeader(), verticalHeader()}) {
        header->setSectionsClickable(false);
        header->setHighlightSections(false);
        // The style's own minimum would otherwise hold up narrow columns and low rows that
        // ApplySizes asks for.
        header->setMinimumSectionSize(1);
        // Fixed stops the user from dragging sections; resizeSection still works from code.
        header->setSectionResizeMode(QHeaderView::Fixed);
    }
    // A heading click sorts; it does not select the column, as a table view's would.
    QHeaderView* headings = horizontalHeader();
    headings->setSectionsClickable(true);
    headings->setSortIndicatorShown(true);
    // Section -1 is no section: no arrow until a heading is clicked.
    headings->setSortIndicator(-1, Qt::AscendingOrder);
    // setHorizontalHeader connected these two signals to the view's column selection, so they can
    // be cut only after it.
    disconnect(headings, &QHeaderView::sectionPressed, this, nullptr);
    disconnect(headings, &QHeaderView::sectionEntered, this, nullptr);
    // Header sections count from 0 without the place column: section 0 is grid column 1.
    connect(headings, &QHeaderView::sectionClicked, this, Guarded([this](int section) { SortClick(section + 1); }));
    if (auto* corner = findChild<QAbstractButton*>())
        new GridCornerPainter(corner, [this] { return table_->CornerText(); });
    SetPointSize(kDesignPointSize);
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            Guarded([this](const QModelIndex&, const QModelIndex&) { emit currentCellMoved(); }));
}

// The current cell is noted first, as changing the table can invalidate the current index. It is
// then clamped: with row 12 current and 5 rows in the new grid, row 5 becomes current; with no
// current cell it is row 1, column 1. A sort key the new class lacks is dropped by Sort and not
// remembered for a later class.
void ResultGrid::ShowAgeClass(const AgeClass* ageClass, bool individual) {
    const QModelIndex current = currentIndex();
    const int row = current.isValid() ? current.row() + 1 : 0;
    const int column = current.isValid() ? current.column() + 1 : 1;
    const std::string sortKey = sortKey_;
    table_->ShowAgeClass(ageClass, individual);
    Sort(sortKey, sortOrder_);
    if (!ageClass) return;

    ApplySizes();
    const int rows = rows_->rowCount();
    const int newRow = std::min(std::max(row, 1), rows);
    // GridColumns counts the place column, so the last grid column is one less than the count.
    const int newColumn = std::min(std::max(column, 1), table_->GridColumns() - 1);
    setCurrentIndex(rows_->index(newRow - 1, newColumn - 1));
    viewport()->update();
}

// The heading row is not sorted and goes straight to the table. Other rows pass through the proxy:
// if shown row 1 stands on source index 6, the table is asked for its row 7. A row past the end
// gives an empty text.
QString ResultGrid::CellText(int row, int column) const {
    if (row <= 0) return table_->CellText(row, column);
    const QModelIndex shown = rows_->index(row - 1, 0);
    if (!shown.isValid()) return {};
    return table_->CellText(rows_->mapToSource(shown).row() + 1, column);
}

int ResultGrid::CurrentRow() const {
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.row() + 1 : 0;
}

// Joins the selected ranges into one bounding rectangle. View rows 2 to 4 in columns 0 to 1 become
// top 3, bottom 5, left 1, right 2. Top and left need the test for -1, which would otherwise win
// every minimum; for bottom and right the maximum replaces it by itself.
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

// Steps through three states per heading; another heading starts again at ascending. Column 0 and
// columns without a key do not sort.
void ResultGrid::SortClick(int column) {
    const std::string key = table_->GridColumnKey(column);
    if (key.empty() || column == 0) return;
    if (key != sortKey_)
        Sort(key, Qt::AscendingOrder);
    else if (sortOrder_ == Qt::AscendingOrder)
        Sort(key, Qt::DescendingOrder);
    else
        Sort({}, Qt::AscendingOrder);
    // The current cell moved with its row.
    emit currentCellMoved();
}

// Looks the key up anew on each call, because the same key can stand in a different column in
// another age class.
int ResultGrid::SortColumn() const {
    if (sortKey_.empty()) return 0;
    for (int c = 1; c < table_->GridColumns(); ++c)
        if (table_->GridColumnKey(c) == sortKey_) return c;
    return 0;
}

// Stores the wish, then checks it against the present columns. An empty or unknown key gives
// column 0, so both calls below receive -1: the proxy returns to its source order and the arrow
// disappears.
void ResultGrid::Sort(const std::string& key, Qt::SortOrder order) {
    sortKey_ = key;
    sortOrder_ = order;
    const int column = SortColumn();
    if (column == 0) {
        sortKey_.clear();
        sortOrder_ = Qt::AscendingOrder;
    }
    rows_->sort(column - 1, sortOrder_);
    horizontalHeader()->setSortIndicator(column - 1, sortOrder_);
}

void ResultGrid::SetSearchText(const QString& text) {
    // Read before the filter runs, since the current index may be invalid afterwards. An invalid
    // index has column -1, which becomes 0.
    const int column = std::max(currentIndex().column(), 0);
    rows_->SetSearchText(text);
    // A current row that the search hides leaves no current cell.
    if (!currentIndex().isValid() && rows_->rowCount() > 0)
        setCurrentIndex(rows_->index(0, std::min(column, rows_->columnCount() - 1)));
}

QString ResultGrid::SearchText() const { return rows_->SearchText(); }

int ResultGrid::ShownParticipants() const { return rows_->ShownParticipants(); }

// The first step above the present size, found by binary search, so kZoomSizes must stay
// ascending. From 12 it goes to 14; at 28 there is none and nothing happens.
void ResultGrid::ZoomIn() {
    const auto next = std::upper_bound(kZoomSizes.begin(), kZoomSizes.end(), pointSize_);
    if (next != kZoomSizes.end()) SetPointSize(*next);
}

// lower_bound finds the present step, and the one before it is taken: from 8 to 7. At 6 nothing
// happens.
void ResultGrid::ZoomOut() {
    const auto next = std::lower_bound(kZoomSizes.begin(), kZoomSizes.end(), pointSize_);
    if (next != kZoomSizes.begin()) SetPointSize(*(next - 1));
}

void ResultGrid::ZoomReset() { SetPointSize(kDesignPointSize); }

// Size and font are set before ApplySizes, which reads both. The headers and the corner button get
// the font separately.
void ResultGrid::SetPointSize(int pointSize) {
    pointSize_ = pointSize;
    const QFont font = GridFont(pointSize);
    setFont(font);
    horizontalHeader()->setFont(font);
    verticalHeader()->setFont(font);
    if (auto* corner = findChild<QAbstractButton*>()) corner->setFont(font);
    ApplySizes();
}

void ResultGrid::ApplySizes() {
    const QFont& shown = font();
    const bool design = IsDesignGridFont(shown);
    // Scaled in whole pixels, but never lower than the text plus 2: at 12 points 20 * 12 / 8 = 30,
    // at 9 points 22.
    const int rowHeight = std::max(kRowHeight * pointSize_ / kDesignPointSize, QFontMetrics(shown).height() + 2);
    horizontalHeader()->setFixedHeight(rowHeight);
    verticalHeader()->setDefaultSectionSize(rowHeight);
    const auto width = [&](int column) {
        return GridColumnPixels(table_->GridColumnKey(column), table_->GridColumnWidth(column), shown, design);
    };
    // The vertical header is the place column. A table without columns has no width for it, so one
    // is worked out from the key PLATZ.
    verticalHeader()->setFixedWidth(
        table_->GridColumns() > 0 ? width(0) : GridColumnPixels("PLATZ", ColumnWidthOfKind(0, true), shown, design));
    for (int c = 1; c < table_->GridColumns(); ++c) horizontalHeader()->resizeSection(c - 1, width(c));
}

void ResultGrid::keyPressEvent(QKeyEvent* event) {
    // Key events arrive accepted. Clearing that first lets the test after the signal tell whether
    // a receiver used the key, which works only with receivers called directly, before emit
    // returns.
    event->ignore();
    emit keyDown(event);
    if (!event->isAccepted()) QTableView::keyPressEvent(event);
}

void ResultGrid::paintEvent(QPaintEvent* event) {
    QTableView::paintEvent(event);
    if (painted_) return;
    // Set before the signal, so that a repaint caused by a receiver does not send it twice.
    painted_ = true;
    emit firstPainted();
}

AgeClassReleaseOnUnwind::~AgeClassReleaseOnUnwind() {
    // More exceptions in flight than at construction means this scope is being left by a new one.
    // A test for any exception at all would also fire for a guard created during an earlier
    // unwinding.
    if (std::uncaught_exceptions() > exceptions_) grid_.ShowAgeClass(nullptr, true);
}

}  // namespace vivure::viewer
