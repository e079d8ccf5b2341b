#pragma once
// The scoreboard for the hall's screen (anzeige.html): every age class with
// place, name, first name, branch and total points, one after another in
// large type; the site's script turns it into screens of at most twelve
// rows, and without the script it is one long page.
// While the site is live it follows stand.json like the other pages: the
// page names its version and each age class's hash, and the script fetches
// the data file of an age class whose hash changed.
#include <string>
#include <string_view>

namespace vivure {

class Competition;
struct SiteContent;

// The age classes are named in the address by their pages' stems
// ("ak=ak-12w"). siteAddress: the site's public address, whose QR code is
// the screen "Ergebnisse auf dem Handy", or empty; qrFigure: the code for paper.
void AppendScoreboardPage(std::string& out, const Competition& competition, const SiteContent& content,
                          std::string_view siteAddress, std::string_view qrFigure);

}  // namespace vivure
