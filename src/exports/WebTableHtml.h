#pragma once
// A table of the results web site in its page: the table in a frame that
// scrolls sideways where it is wider than the screen, in a block that the
// page's script updates by its id, and where it shows the rows as cards on
// a narrow screen.
#include <string>

#include "exports/WebTable.h"

namespace vivure {

void AppendTableBlock(std::string& out, const WebTable& table);
// One cell's text, as a link where it has one; an own text goes in as it is.
void AppendCellContent(std::string& out, const WebCell& cell, bool ownText = false);

}  // namespace vivure
