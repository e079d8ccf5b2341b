/*
 * Shows a grid of texts as a Qt table whose headers are the grid's row 0 and column 0, so that
 * model cell (0, 0) is grid cell (1, 1). Resize sets the grid's size, from which the counts
 * follow, and every text comes from the callback.
 */
#include "viewer/AgeClassTableModel.h"

namespace vivure::viewer {

AgeClassTableModel::AgeClassTableModel(CellText cellText, QObject* parent)
    : QAbstractTableModel(parent), cellText_(std::move(cellText)) {}

void AgeClassTableModel::Resize(int gridRows, int gridColumns) {
    // The reset makes views drop their current cell and selection; who wants to keep them must
    // read them before calling Resize.
    beginResetModel();
    gridRows_ = gridRows;
    gridColumns_ = gridColumns;
    endResetModel();
}

QString AgeClassTableModel::CornerText() const {
    if (gridRows_ < 1 || gridColumns_ < 1) return {};
    return cellText_(0, 0);
}

int AgeClassTableModel::rowCount(const QModelIndex& parent) const {
    // Cells have no children, hence 0 below a valid parent. An empty grid must give 0 too, not -1.
    return parent.isValid() || gridRows_ < 1 ? 0 : gridRows_ - 1;
}

int AgeClassTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() || gridColumns_ < 1 ? 0 : gridColumns_ - 1;
}

QVariant AgeClassTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)) return {};
    return cellText_(index.row() + 1, index.column() + 1);
}

QVariant AgeClassTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole) return {};
    if (orientation == Qt::Horizontal) {
        if (section < 0 || section >= columnCount()) return {};
        return cellText_(0, section + 1);
    }
    if (section < 0 || section >= rowCount()) return {};
    return cellText_(section + 1, 0);
}

Qt::ItemFlags AgeClassTableModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

}  // namespace vivure::viewer
