#pragma once
// The overview page of the results web site: the competition, the newest
// results, its age classes with their counts and links to their pages, the
// disciplines' heats, and the medal table with links to the branches' pages.
#include <string>
#include <string_view>

namespace vivure {

class Competition;
struct SiteContent;

// qrFigure: the site's QR code (QrFigure), or empty.
void AppendIndexPage(std::string& out, const Competition& competition, const SiteContent& content,
                     std::string_view qrFigure = {});

}  // namespace vivure
