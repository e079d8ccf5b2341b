/*
 * Writes the scoreboard as one page: a section per age class with its table, then a section with
 * the site's QR code if there is an address. The kind of competition decides between two column
 * lists, and AppendBoardTable serves both. Version and refresh values stand on the element around
 * all sections, id and hash on each age class's own. The content must have been made from the same
 * competition, since both are walked by one index.
 */
#include "exports/WebScoreboardPage.h"

#include <array>

#include "exports/HtmlText.h"
#include "exports/WebAgeClassPage.h"
#include "exports/WebPageFrame.h"
#include "exports/WebPageNames.h"
#include "exports/WebQrCode.h"
#include "exports/WebSiteContent.h"
#include "model/Competition.h"
#include "output/CellTexts.h"

namespace vivure {
namespace {

// The key selects what a cell holds, the heading is what the reader sees. A number column gets the
// class "n" in its heading and in its cells alike.
struct BoardColumn {
    const char* key;
    const char* heading;
    bool number;
};
constexpr std::array<BoardColumn, 5> kIndividualColumns = {{
    {"PLATZ", "Platz", true},
    {"NAME", "Name", false},
    {"VORNAME", "Vorname", false},
    {"GLIEDERUNG", "Gliederung", false},
    {"GESAMTPKT", "Punkte", true},
}};
constexpr std::array<BoardColumn, 4> kTeamColumns = {{
    {"PLATZ", "Platz", true},
    {"MANNSCHAFT", "Mannschaft", false},
    {"GLIEDERUNG", "Gliederung", false},
    {"GESAMTPKT", "Punkte", true},
}};

// N is taken from the column list and also sizes the array of resolved columns, so a list can grow
// without a change here.
template <std::size_t N>
void AppendBoardTable(std::string& out, const AgeClass& ageClass, const std::array<BoardColumn, N>& columns) {
    out += "<table>\n<thead>\n<tr>";
    for (const BoardColumn& c : columns) {
        out += c.number ? "<th scope=\"col\" class=\"n\">" : "<th scope=\"col\">";
        out += c.heading;
        out += "</th>";
    }
    out += "</tr>\n</thead>\n<tbody>\n";
    std::array<CellColumn, N> cells;
    // The keys are resolved once here and not again for each participant.
    for (std::size_t c = 0; c < N; ++c) cells[c] = CellColumnOfKey(columns[c].key);
    // One buffer serves all cells, so each text must be appended before the next is put. Its
    // length comes from the returned end, not from a closing zero.
    char text[kCellTextRoom];
    for (int i = 0; i < ageClass.Count(); ++i) {
        const Participant& participant = *ageClass.ParticipantAt(i);
        // The branch as the address names it ("gl=fle").
        const std::string code = participant.BranchCode();
        out += "<tr data-gl=\"";
        // A code that is empty or all blanks leaves data-gl empty, so the row names no branch.
        if (code.find_first_not_of(' ') != std::string::npos) AppendHtmlUtf8(out, PageStemOf(code));
        out += "\">";
        for (std::size_t c = 0; c < N; ++c) {
            // The first column, the place in both lists, is the row's heading. The closing tag
            // below depends on the same test.
            out += c == 0 ? "<th scope=\"row\"" : "<td";
            out += columns[c].number ? " class=\"n\">" : ">";
            const char* const end = PutParticipantCellText(text, participant, cells[c]);
            AppendHtmlText(out, std::string_view(text, static_cast<std::size_t>(end - text)));
            out += c == 0 ? "</th>" : "</td>";
        }
        out += "</tr>\n";
    }
    out += "</tbody>\n</table>\n";
}

}  // namespace

void AppendScoreboardPage(std::string& out, const Competition& competition, const SiteContent& content,
                          std::string_view siteAddress, std::string_view qrFigure) {
    const std::string title = CompetitionTitle(competition);
    // The board follows the site itself (its own data-live and data-refresh below).
    PageFrame frame;
    frame.title = "Anzeige \xE2\x80\x93 " + title;
    frame.withBackLink = true;
    frame.fetchesItself = true;
    frame.version = content.version;
    frame.time = content.timeText;
    // A single asterisk follows any change of the site, as in LiveFrameOf.
    frame.follows.assign(1, '*');
    AppendPageStart(out, frame, competition);
    out += "<div class=\"anzeige\" data-version=\"";
    out += content.version;
    out += "\" data-live=\"";
    out += content.live ? "1" : "0";
    out += "\" data-refresh=\"";
    out += std::to_string(content.refreshSeconds);
    out += "\">\n<h1>";
    AppendHtmlUtf8(out, title);
    out +=
        "</h1>\n<p class=\"anzeige-hilfe\">F oder ein Klick: Vollbild. Pfeiltasten: bl\xC3\xA4ttern. "
        "Leertaste: anhalten.</p>\n<p class=\"anzeige-meldung\" role=\"status\"></p>\n";
    for (int a = 0; a < competition.Count(); ++a) {
        const AgeClass& ageClass = *competition.AgeClassAt(a);
        // SiteContentOf adds one entry per age class in the competition's order, so the index fits
        // both.
        const AgeClassContent& c = content.classes[static_cast<std::size_t>(a)];
        // No landmarks: two age classes may share a name, and landmarks need names of their own.
        out += "<section class=\"tafel\" data-ak=\"";
        out += c.id;
        out += "\" data-hash=\"";
        out += c.hash;
        out += "\">\n<h2>";
        AppendHtmlUtf8(out, AgeClassTitle(ageClass, a));
        out += "</h2>\n";
        // An age class without participants keeps its section, with id and hash, and shows a
        // sentence in place of a table.
        if (ageClass.Count() == 0)
            out += "<p>Keine Teilnehmer.</p>\n";
        else if (competition.IsIndividual())
            AppendBoardTable(out, ageClass, kIndividualColumns);
        else
            AppendBoardTable(out, ageClass, kTeamColumns);
        out += "</section>\n";
    }
    if (!siteAddress.empty()) {
        out += "<section class=\"tafel handy\">\n<h2>Ergebnisse auf dem Handy</h2>\n";
        // QrSvg can return nothing, but ExportWebSite has by then made a code for this same
        // address or given up.
        out += QrSvg(siteAddress);
        out += "\n<p>";
        AppendHtmlUtf8(out, siteAddress);
        out += "</p>\n</section>\n";
    }
    out += "</div>\n";
    AppendPageEnd(out, content.standText, qrFigure);
}

}  // namespace vivure
