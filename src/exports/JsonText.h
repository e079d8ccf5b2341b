#pragma once
// JSON strings added to a text in memory, for the results web site's data
// files, which are written thousands of cells at a time: spelled as
// JsonWriter spells them (the quote, the backslash and control characters
// escaped, every other character as it is, UTF-8).
#include <string>
#include <string_view>

namespace vivure {

void AppendJsonString(std::string& out, std::string_view utf8);

}  // namespace vivure
