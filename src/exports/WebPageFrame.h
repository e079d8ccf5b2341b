#pragma once
// What every page of the results web site shares: the head with its
// security policy, style sheet and script, what the script follows while
// the site is live, the way back to the overview, the footer.
#include <string>
#include <string_view>

namespace vivure {

class Competition;

namespace site_file {
constexpr const char* kIndex = "index.html";
constexpr const char* kStyleSheet = "style.css";
constexpr const char* kScript = "tabelle.js";
constexpr const char* kData = "ergebnisse.json";
constexpr const char* kScoreboard = "anzeige.html";
}  // namespace site_file

// Every page's head bears it; it tells an earlier site of ours.
constexpr const char* kGeneratorMark = "<meta name=\"generator\" content=\"LX Dateibetrachter\">";

struct PageFrame {
    std::string title;           // UTF-8, not yet escaped; cut to what a title holds
    bool withBackLink = false;   // to the overview, named by the competition
    bool fetchesItself = false;  // the policy lets the page fetch the site's own files
    // The version the page shows, its time (UTC, as stand.json has it), and
    // how often the page asks for the next (0: never; then it fetches nothing
    // of its own).
    std::string version;
    std::string time;
    int refreshSeconds = 0;
    // Where a new version's content comes from: the age class's data file,
    // or (empty) the page itself, fetched again.
    std::string data;
    // The age classes whose content it shows, "id:hash" each, or "*" for any change.
    std::string follows;
};

void AppendPageStart(std::string& out, const PageFrame& frame, const Competition& competition);
// qrFigure: the site's QR code for the page (QrFigure), or empty.
void AppendPageEnd(std::string& out, std::string_view standText, std::string_view qrFigure = {});

// A model text as UTF-8, or the fallback when it holds nothing but blanks:
// an empty heading, title or link would tell a reader nothing.
std::string ShownText(std::string_view cp850Text, std::string_view fallback);
std::string CompetitionTitle(const Competition& competition);

}  // namespace vivure
