#pragma once
// The clipboard text of a grid selection: every cell followed by a TAB,
// also the last of a row, every row followed by CR LF. Knows no window.
#include <functional>

#include <QString>

namespace vivure::viewer {

// Grid rows and columns, heading row and place column counted as 0; an
// empty rectangle (top < 0) is no selection.
struct CellRect {
    int top = -1;
    int left = -1;
    int bottom = -1;
    int right = -1;
};

using CellTextOf = std::function<QString(int row, int column)>;

// A cell's text ends at a NUL character, if it holds one; no NUL is added
// (the clipboard ends the text itself).
QString SelectionText(const CellRect& selection, const CellTextOf& cellText);

}  // namespace vivure::viewer
