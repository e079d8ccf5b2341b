#pragma once
// The style sheet and the script every results web site carries: the files
// of src/exports/site, built in by cmake/EmbedSiteAssets.cmake.
#include <string_view>

namespace vivure {

std::string_view SiteStyleSheet();
// Adds sorting and a search to the results tables and follows the live
// versions; without it every page shows everything as well.
std::string_view SiteScript();

}  // namespace vivure
