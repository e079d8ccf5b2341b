#pragma once
// The grid of one age class: fixed heading row and place column drawn as
// headers, the corner heading, column widths from the column rule, a
// rectangle selection. It says what the user wants through signals; the
// window decides what happens.
#include <QTableView>

#include "viewer/SelectionCopy.h"

class QKeyEvent;

namespace vivure {
class AgeClass;
}

namespace vivure::viewer {

class AgeClassTableModel;

class ResultGrid : public QTableView {
    Q_OBJECT
public:
    explicit ResultGrid(QWidget* parent = nullptr);

    // Sizes the grid for the age class (none empties it); the current row
    // and column are kept within the new grid.
    void ShowAgeClass(const AgeClass* ageClass, bool individual);
    AgeClassTableModel& Table() const { return *table_; }
    // Row 0 is the heading row, column 0 the places.
    QString CellText(int row, int column) const;
    // The grid's current row, 0 when there is none.
    int CurrentRow() const;
    // The rectangle around the selection, else the current cell; in grid rows
    // and columns (the fixed ones are never part of it).
    CellRect SelectedCells() const;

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
    AgeClassTableModel* table_;
    bool painted_ = false;
};

// The fixed-pitch font of the grid: Courier New 8 pt, else the platform's.
QFont GridFont();

}  // namespace vivure::viewer
