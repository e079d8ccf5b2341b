/*
 * Records the reader's tab, cell and scroll position and puts them back after a reload.
 * CaptureViewPlace runs on the old document; TabPositionFor then picks the tab, and
 * RestoreGridPlace needs the grid already filled for it.
 */
#include "viewer/following/ViewPlace.h"

#include <algorithm>

#include <QScrollBar>
#include <QStringList>
#include <QTabBar>

#include "files/LXFile.h"
#include "viewer/bridge/ModelBridge.h"
#include "viewer/grid/AgeClassTableModel.h"
#include "viewer/grid/ResultGrid.h"

namespace vivure::viewer {

ViewPlace CaptureViewPlace(const TLXFile& document, const QTabBar& tabs, const ResultGrid& grid) {
    ViewPlace place;
    // Without a current tab currentIndex() is -1, which is stored as position 0.
    place.tabPosition = std::max(tabs.currentIndex(), 0);
    if (const AgeClass* ageClass = document.AgeClassAt(tabs.currentIndex()))
        place.ageClassName = OemToWin(ageClass->Name());
    const QModelIndex current = grid.currentIndex();
    place.row = current.isValid() ? current.row() : -1;
    place.column = current.isValid() ? current.column() : -1;
    place.horizontalScroll = grid.horizontalScrollBar()->value();
    place.verticalScroll = grid.verticalScrollBar()->value();
    return place;
}

int TabPositionFor(const ViewPlace& place, const QStringList& tabNames) {
    if (tabNames.isEmpty()) return 0;
    const int named = static_cast<int>(tabNames.indexOf(place.ageClassName));
    // An empty stored name is not matched, so an unnamed tab is not taken by chance. The fallback
    // clamps: position 5 with three tabs gives 2.
    if (!place.ageClassName.isEmpty() && named >= 0) return named;
    return std::clamp(place.tabPosition, 0, static_cast<int>(tabNames.size()) - 1);
}

void RestoreGridPlace(const ViewPlace& place, ResultGrid& grid) {
    const QAbstractItemModel* model = grid.model();
    if (place.row >= 0 && model->rowCount() > 0 && model->columnCount() > 0) {
        // Row 12 in a grid that now has ten rows becomes 9, the last one.
        const int row = std::min(place.row, model->rowCount() - 1);
        const int column = std::min(place.column, model->columnCount() - 1);
        grid.setCurrentIndex(model->index(row, column));
    }
    // Scrolling comes last because setCurrentIndex may itself scroll to bring the cell into view.
    grid.horizontalScrollBar()->setValue(place.horizontalScroll);
    grid.verticalScrollBar()->setValue(place.verticalScroll);
}

}  // namespace vivure::viewer
