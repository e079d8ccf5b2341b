#pragma once
// The room grid/: the result grid of one age class — the table model over
// the model bridge, the sort and search proxy with the search field, how a
// cell is painted, the column widths and the clipboard text of a selection.
//
// The grid of one age class: fixed heading row and place column drawn as
// headers, the corner heading, column widths that fit the font, a rectangle
// selection, rows sorted by a click on a heading and searched, and a zoom.
// It says what the user wants through signals; the window decides what
// happens.
#include <exception>
#include <string>

#include <QTableView>

#include "viewer/grid/SelectionCopy.h"

class QKeyEvent;

namespace vivure {
class AgeClass;
}

namespace vivure::viewer {

class AgeClassTableModel;
class ResultRowsProxy;

class ResultGrid;

// Should a refresh of the window end in an exception, the grid lets go of
// the age class it shows before the document that owns it goes.
class AgeClassReleaseOnUnwind {
public:
    explicit AgeClassReleaseOnUnwind(ResultGrid& grid) : grid_(grid), exceptions_(std::uncaught_exceptions()) {}
    ~AgeClassReleaseOnUnwind();
    AgeClassReleaseOnUnwind(const AgeClassReleaseOnUnwind&) = delete;
    AgeClassReleaseOnUnwind& operator=(const AgeClassReleaseOnUnwind&) = delete;

private:
    ResultGrid& grid_;
    int exceptions_;
};

class ResultGrid : public QTableView {
    Q_OBJECT
public:
    static constexpr int kDesignPointSize = 8;

    explicit ResultGrid(QWidget* parent = nullptr);

    // Sizes the grid for the age class (none empties it); the current row
    // and column are kept within the new grid, and so are the sorting (by
    // the same column key, where the new class has it) and the search.
    void ShowAgeClass(const AgeClass* ageClass, bool individual);
    AgeClassTableModel& Table() const { return *table_; }
    ResultRowsProxy& Rows() const { return *rows_; }
    // As shown: row 0 is the heading row, column 0 the places; row k the
    // k-th row in the grid's present order.
    QString CellText(int row, int column) const;
    // The grid's current row, 0 when there is none.
    int CurrentRow() const;
    // The rectangle around the selection, else the current cell; in grid rows
    // and columns (the fixed ones are never part of it).
    CellRect SelectedCells() const;

    // A click on a heading: sorted up, then down, then the display order again.
    void SortClick(int column);
    // The sorted grid column (from 1), 0 for the display order.
    int SortColumn() const;
    Qt::SortOrder SortOrder() const { return sortOrder_; }

    void SetSearchText(const QString& text);
    QString SearchText() const;
    // The participants shown (the empty row at the end not counted).
    int ShownParticipants() const;

    // The grid font's point size: kDesignPointSize unzoomed.
    int PointSize() const { return pointSize_; }
    void ZoomIn();
    void ZoomOut();
    void ZoomReset();

signals:
    // Before the grid's own handling; a receiver that uses the key accepts
    // the event, which ends it.
    void keyDown(QKeyEvent* event);
    void currentCellMoved();
    // Once, after the first paint of the cells.
    void firstPainted();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void SetPointSize(int pointSize);
    void ApplySizes();
    void Sort(const std::string& key, Qt::SortOrder order);
    AgeClassTableModel* table_;
    ResultRowsProxy* rows_;
    std::string sortKey_;  // empty: the display order
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
    int pointSize_ = kDesignPointSize;
    bool painted_ = false;
};

// The fixed-pitch font of the grid: Courier New 8 pt, else the platform's.
QFont GridFont(int pointSize = ResultGrid::kDesignPointSize);

}  // namespace vivure::viewer
