/*
 * Offers one age class to Qt's views as a flat, read-only table. Two ways of counting meet here:
 * GridRows, GridColumns and CellText include the heading row and the place column as index 0,
 * while the Qt overrides leave both out and add 1 when they ask for a text.
 */
#include "viewer/grid/AgeClassTableModel.h"

#include "model/AgeClass.h"
#include "output/CellTexts.h"
#include "viewer/bridge/ModelBridge.h"

namespace vivure::viewer {

AgeClassTableModel::AgeClassTableModel(QObject* parent) : QAbstractTableModel(parent) {}

// The columns are worked out once here, so a change that affects them needs another call. The
// reset brackets make attached views drop their old indexes.
void AgeClassTableModel::ShowAgeClass(const AgeClass* ageClass, bool individual) {
    beginResetModel();
    ageClass_ = ageClass;
    individual_ = individual;
    if (ageClass)
        columns_ = GridColumnsOf(*ageClass, individual);
    else
        columns_.clear();
    endResetModel();
}

// Ten participants give 12 grid rows, of which rowCount reports 11 because the heading row is the
// header.
int AgeClassTableModel::GridRows() const { return ageClass_ ? ageClass_->Count() + 2 : 0; }

int AgeClassTableModel::GridColumnWidth(int column) const {
    if (column < 0 || column >= GridColumns()) return 0;
    return columns_[static_cast<std::size_t>(column)].width;
}

std::string AgeClassTableModel::GridColumnKey(int column) const {
    if (column < 0 || column >= GridColumns()) return {};
    return columns_[static_cast<std::size_t>(column)].key;
}

QString AgeClassTableModel::CellText(int row, int column) const {
    if (!ageClass_ || column < 0 || column >= GridColumns()) return {};
    return OemToWin(AgeClassCellText(*ageClass_, row, columns_[static_cast<std::size_t>(column)].key));
}

int AgeClassTableModel::rowCount(const QModelIndex& parent) const {
    // A valid parent has no children, as Qt expects of a table; the test for less than 1 keeps an
    // empty grid from reporting -1.
    return parent.isValid() || GridRows() < 1 ? 0 : GridRows() - 1;
}

int AgeClassTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() || GridColumns() < 1 ? 0 : GridColumns() - 1;
}

QVariant AgeClassTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)) return {};
    // The model's cell (0, 0) is grid cell (1, 1), the first one beside the place column.
    return CellText(index.row() + 1, index.column() + 1);
}

QVariant AgeClassTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole) return {};
    if (orientation == Qt::Horizontal) {
        if (section < 0 || section >= columnCount()) return {};
        return CellText(0, section + 1);
    }
    if (section < 0 || section >= rowCount()) return {};
    // Vertical section 0 reads grid cell (1, 0), in the place column.
    return CellText(section + 1, 0);
}

Qt::ItemFlags AgeClassTableModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

}  // namespace vivure::viewer
