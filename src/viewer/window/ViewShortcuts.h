#pragma once
// The keys that change the view of the grid, anywhere in the window:
// Ctrl+F opens the search field; Ctrl+Plus, Ctrl+Minus and Ctrl+0 zoom the
// grid in, out and back to its design size.
class QWidget;

namespace vivure::viewer {

class ResultGrid;
class SearchBar;

void AddViewShortcuts(QWidget& window, ResultGrid& grid, SearchBar& search);

}  // namespace vivure::viewer
