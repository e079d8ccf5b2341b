#pragma once
// The keys of the grid beyond those of the menus ("Suchen...", Ctrl+F, and
// the zoom of "Ansicht", Ctrl+Plus, Ctrl+Minus, Ctrl+0): Ctrl+= zooms in
// too, anywhere in the window. Within the grid, Ctrl+N and Ctrl+V go to the
// next and previous age class, and the copy keys copy the selection.
class QKeyEvent;
class QWidget;

namespace vivure::viewer {

class ResultGrid;

void AddViewShortcuts(QWidget& window, ResultGrid& grid);

// What a key pressed in the grid asks of the window, beyond the grid's own keys.
enum class GridKeyCommand { kNone, kNextAgeClass, kPreviousAgeClass, kCopy };
GridKeyCommand GridKeyCommandOf(const QKeyEvent& event);

}  // namespace vivure::viewer
