#pragma once
// The grid's column widths in pixels. With Courier New, the font the widths
// of the column rule were made for, a column is its width in characters
// times the font's point size. Another fixed-pitch font standing in may
// have wider characters, so there a column is as wide as the widest text of
// its kind in that font, and never narrower than with Courier New.
#include <string_view>

class QFont;

namespace vivure::viewer {

// The font the column rule's widths were made for.
bool IsDesignGridFont(const QFont& font);

// widthInCharacters: the column rule's width (GridColumns); designFont: the
// font is the one the rule was made for (IsDesignGridFont).
int GridColumnPixels(std::string_view key, int widthInCharacters, const QFont& font, bool designFont);

// The characters of the widest text a column of that key shows: its
// heading, its longest value, a state ("disq.", "n.er.").
int WidestTextOfKey(std::string_view key);

}  // namespace vivure::viewer
