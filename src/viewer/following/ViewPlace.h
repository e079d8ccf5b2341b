#pragma once
// Where the reader is in the window: the age class (by name), the current
// cell and the scroll position, so that a reload of the file can put the
// reader back there.
#include <QString>

class QTabBar;

namespace vivure {
class TLXFile;
}

namespace vivure::viewer {

class ResultGrid;

struct ViewPlace {
    QString ageClassName;
    int tabPosition = 0;
    int row = -1;  // of the grid's model, -1 for none
    int column = -1;
    int horizontalScroll = 0;
    int verticalScroll = 0;
};

ViewPlace CaptureViewPlace(const TLXFile& document, const QTabBar& tabs, const ResultGrid& grid);
// The tab of the same name, else the same position within the tabs there are.
int TabPositionFor(const ViewPlace& place, const QStringList& tabNames);
// After the grid shows the age class: the same cell and scroll position, within the grid.
void RestoreGridPlace(const ViewPlace& place, ResultGrid& grid);

}  // namespace vivure::viewer
