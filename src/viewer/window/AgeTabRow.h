#pragma once
// The tab row above the grid, one tab per age class: how it looks, how it is
// filled from the age-class names, and which tab Ctrl+N / Ctrl+V go to.
#include <QStringList>

class QTabBar;
class QWidget;

namespace vivure::viewer {

// Before a file is loaded it shows the design-time tabs.
QTabBar* MakeAgeTabRow(QWidget* parent);
// The tabs anew, at the same position where it still exists (else the
// last); the selection made here is no user change (no signal).
void FillAgeTabRow(QTabBar& tabs, const QStringList& names);
// The next or previous tab, wrapping round; -1 without tabs.
int NeighbourTab(const QTabBar& tabs, bool forward);

}  // namespace vivure::viewer
