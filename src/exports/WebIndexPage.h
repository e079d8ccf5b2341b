#pragma once
// The overview page of the results web site: the competition, its age
// classes with links to their pages, and the medal table.
#include <string>
#include <string_view>
#include <vector>

namespace vivure {

class Competition;

// pageNames: the file of each age class's page, in the competition's order.
void AppendIndexPage(std::string& out, const Competition& competition, const std::vector<std::string>& pageNames,
                     std::string_view standText, std::string_view qrFigure = {});

}  // namespace vivure
