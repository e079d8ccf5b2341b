#pragma once
// The main window's client area, top to bottom: the two title lines, the tab
// row, the search field (shown by Ctrl+F) and the grid, which takes the rest.
class QMainWindow;
class QTabBar;

namespace vivure::viewer {

class ResultGrid;
class SearchBar;
class TitleLabel;

struct ClientArea {
    TitleLabel* label1;
    TitleLabel* label2;
    QTabBar* tabs;
    SearchBar* search;
    ResultGrid* grid;
};

// Made as the window's central widget; the window connects the controls.
ClientArea BuildClientAreaOf(QMainWindow& window);

}  // namespace vivure::viewer
