#pragma once
// The grid's table for one age class: its heading row is the horizontal
// header and its place column the vertical header, both fixed. The model
// holds the age class and the column keys; every text is asked of the model
// layer when it is painted or read, nothing is kept.
#include <string>
#include <vector>

#include <QAbstractTableModel>

#include "output/GridColumns.h"

namespace vivure {
class AgeClass;
}

namespace vivure::viewer {

class AgeClassTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit AgeClassTableModel(QObject* parent = nullptr);

    // None empties the grid. The age class must outlive its showing here.
    void ShowAgeClass(const AgeClass* ageClass, bool individual);
    const AgeClass* ShownAgeClass() const { return ageClass_; }
    bool Individual() const { return individual_; }

    // The grid's size, heading row and place column included: the
    // participants, the heading row and one empty row at the end.
    int GridRows() const;
    int GridColumns() const { return static_cast<int>(columns_.size()); }
    // In units of the grid font's point size.
    int GridColumnWidth(int column) const;
    // Empty outside the grid.
    std::string GridColumnKey(int column) const;
    // Row 0 is the heading row, column 0 the places; empty outside the grid.
    QString CellText(int row, int column) const;
    QString CornerText() const { return CellText(0, 0); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    const AgeClass* ageClass_ = nullptr;
    bool individual_ = true;
    std::vector<GridColumn> columns_;
};

}  // namespace vivure::viewer
