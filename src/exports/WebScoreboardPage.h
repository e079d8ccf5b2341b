#pragma once
// The scoreboard for the hall's screen (anzeige.html): every age class with
// place, name, first name, branch and total points, one after another in
// large type; the site's script turns it into screens of at most twelve
// rows, and without the script it is one long page.
#include <string>
#include <string_view>
#include <vector>

namespace vivure {

class Competition;

// pageNames: of the age classes' pages, whose stems name the age classes in
// the address ("ak=ak-12w"). siteAddress: the site's public address, whose
// QR code is the screen "Ergebnisse auf dem Handy", or empty; qrFigure: the
// code for paper.
void AppendScoreboardPage(std::string& out, const Competition& competition, const std::vector<std::string>& pageNames,
                          std::string_view standText, std::string_view siteAddress, std::string_view qrFigure);

}  // namespace vivure
