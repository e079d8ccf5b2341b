#pragma once
// A table of the results web site in its page: the table in a frame that
// scrolls sideways on a wide screen, and the same rows as cards for a
// narrow one, both in one block that the page's script updates by its id.
#include <string>

#include "exports/WebTable.h"

namespace vivure {

void AppendTableBlock(std::string& out, const WebTable& table);
// One cell's text, as a link where it has one.
void AppendCellContent(std::string& out, const WebCell& cell);

}  // namespace vivure
