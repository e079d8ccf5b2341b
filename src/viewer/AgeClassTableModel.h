#pragma once
// The grid's table: its heading row is the horizontal header and its place
// column the vertical header, both fixed. Every text is asked for when it is
// painted or read, nothing is kept.
#include <functional>

#include <QAbstractTableModel>

namespace vivure::viewer {

class AgeClassTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // Text of a grid cell; row 0 is the heading row, column 0 the places.
    using CellText = std::function<QString(int row, int column)>;
    explicit AgeClassTableModel(CellText cellText, QObject* parent = nullptr);

    // The grid's size, heading row and place column included.
    void Resize(int gridRows, int gridColumns);
    int GridRows() const { return gridRows_; }
    int GridColumns() const { return gridColumns_; }
    QString CornerText() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    CellText cellText_;
    int gridRows_ = 0;
    int gridColumns_ = 0;
};

}  // namespace vivure::viewer
