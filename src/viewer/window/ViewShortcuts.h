#pragma once
// The keys that change the view of the grid, anywhere in the window:
// Ctrl+F opens the search field; Ctrl+Plus, Ctrl+Minus and Ctrl+0 zoom the
// grid in, out and back to its design size. Within the grid, Ctrl+N and
// Ctrl+V go to the next and previous age class, and the copy keys copy the
// selection.
class QKeyEvent;
class QWidget;

namespace vivure::viewer {

class ResultGrid;
class SearchBar;

void AddViewShortcuts(QWidget& window, ResultGrid& grid, SearchBar& search);

// What a key pressed in the grid asks of the window, beyond the grid's own keys.
enum class GridKeyCommand { kNone, kNextAgeClass, kPreviousAgeClass, kCopy };
GridKeyCommand GridKeyCommandOf(const QKeyEvent& event);

}  // namespace vivure::viewer
