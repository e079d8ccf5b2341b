#pragma once
// The style sheet and the script every results web site carries.
#include <string_view>

namespace vivure {

std::string_view SiteStyleSheet();
// Adds sorting and a search to a results table; without it the page shows
// everything as well.
std::string_view SiteScript();

}  // namespace vivure
