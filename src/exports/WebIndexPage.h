#pragma once
// The overview page of the results web site: the competition, the newest
// results, its age classes with their counts and links to their pages, the
// disciplines' heats, and the medal table with links to the branches' pages.
#include <string>

namespace vivure {

class Competition;
struct SiteContent;

void AppendIndexPage(std::string& out, const Competition& competition, const SiteContent& content);

}  // namespace vivure
