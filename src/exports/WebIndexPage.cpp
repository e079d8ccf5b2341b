/*
 * Writes the site's start page in one pass. The table functions only fill a WebTable from the
 * competition and the prepared SiteContent; AppendBlocks turns each into HTML, and AppendIndexPage
 * fixes the order of the sections between page start and page end. Class indices are shared
 * between content.classes and the competition, so both must list the classes in the same order.
 * content.published and content.medalTable are read without a test and must be set before the
 * call.
 */
#include "exports/WebIndexPage.h"

#include <array>
#include <set>

#include "exports/ExportText.h"
#include "exports/HtmlText.h"
#include "exports/WebAgeClassPage.h"
#include "exports/WebAgeClassTable.h"
#include "exports/WebPageFrame.h"
#include "exports/WebPageNames.h"
#include "exports/WebSiteContent.h"
#include "exports/WebTableHtml.h"
#include "foundation/ContentHash.h"
#include "model/Branch.h"
#include "model/Competition.h"

namespace vivure {
namespace {

// A label with the getter of its text, held as a member pointer so that one loop in AppendDetails
// can write all the lines.
struct DetailLine {
    const char* label;
    std::string (Competition::*text)() const;
};
// The size has to match the list: a fifth entry without raising it does not compile, and a larger
// number would leave entries with null pointers.
constexpr std::array<DetailLine, 4> kDetails = {{
    {"Veranstalter", &Competition::Organiser},
    {"Ausrichter", &Competition::Host},
    {"Datum", &Competition::DateText},
    {"Austragungsort", &Competition::Venue},
}};

// A line is written even when its text is empty, so the list keeps its shape. The labels are
// constants and go out as they are; the competition's texts are escaped.
void AppendDetails(std::string& out, const Competition& competition) {
    out += "<dl class=\"angaben\" data-live=\"angaben\">\n<dt>Art</dt><dd>";
    out += competition.IsIndividual() ? "Einzelwettbewerbe" : "Mannschaftswettbewerbe";
    out += "</dd>\n";
    for (const DetailLine& line : kDetails) {
        out += "<dt>";
        out += line.label;
        out += "</dt><dd>";
        AppendHtmlText(out, (competition.*line.text)());
        out += "</dd>\n";
    }
    out += "</dl>\n";
}

// The name goes into the attribute unescaped, so pass plain literals. The callers here use the
// same word as the table's id.
void AppendBlocks(std::string& out, const char* name, const WebTable& table) {
    out += "<div data-bloecke=\"";
    out += name;
    out += "\">\n";
    AppendTableBlock(out, table);
    out += "</div>\n";
}

// One row per class in the competition's order, under the class's own id. Birth years 2008 and
// 2009 show as "2008 bis 2009".
WebTable AgeClassesTable(const Competition& competition, const SiteContent& content) {
    WebTable table;
    table.id = "altersklassen";
    table.caption = "Altersklassen und ihre Ergebnisse";
    table.columns = {{"ALTERSKLASSE", "Altersklasse", false, -1},
                     {"JAHRGAENGE", "Jahrg\xC3\xA4nge", false, -1},
                     {"ANZAHL", competition.IsIndividual() ? "Teilnehmer" : "Mannschaften", true, -1},
                     {"GEWERTET", "Stand der Wertung", false, -1}};
    for (std::size_t a = 0; a < content.classes.size(); ++a) {
        const AgeClassContent& c = content.classes[a];
        const AgeClass& ageClass = *competition.AgeClassAt(static_cast<int>(a));
        table.rows.push_back(
            {c.id,
             {{c.title, c.page, {}},
              {std::to_string(ageClass.BirthYearFrom()) + " bis " + std::to_string(ageClass.BirthYearTo()), {}, {}},
              {std::to_string(c.participants), {}, {}},
              {CountedText(c.counted, c.participants), {}, {}}}});
    }
    return table;
}

// Keeps the order of the published list, which already has the newest first.
WebTable NewestTable(const Competition& competition, const SiteContent& content) {
    WebTable table;
    table.id = "neueste";
    table.caption = "Neueste Ergebnisse, die neuesten zuerst";
    table.emptyText = "Noch keine neuen Ergebnisse.";
    table.tableWhenEmpty = false;
    table.columns = {{"TEILNEHMER", competition.IsIndividual() ? "Teilnehmer" : "Mannschaft", false, -1},
                     {"ALTERSKLASSE", "Altersklasse", false, -1},
                     {"DISZIPLIN", "Disziplin", false, -1},
                     {"ERGEBNIS", "Zeit", true, -1},
                     {"PUNKTE", "Pkt.", true, -1}};
    std::set<std::string> ids;
    for (const NewestResult& r : content.published->newest) {
        // The id comes from the row's content, not its position, so a row normally keeps it when
        // newer ones push it down. The separator keeps "ab" + "c" apart from "a" + "bc". The time
        // is part of it, so the same result published at another time gets another id; the points
        // are not, so they alone do not change it. Only the hash text from its ninth character on
        // is used.
        const std::string stem = "n" +
                                 ContentHashText(ContentHashOf(r.participant + '\x1F' + r.page + '\x1F' + r.discipline +
                                                               '\x1F' + r.result + '\x1F' + r.time))
                                     .substr(8);
        std::string id = stem;
        // insert reports false for an id already taken, so equal rows become stem, stem-2, stem-3.
        for (int n = 2; !ids.insert(id).second; ++n) id = stem + "-" + std::to_string(n);
        table.rows.push_back({id,
                              {{r.participant, {}, {}},
                               {r.ageClass, r.page, {}},
                               {r.discipline, {}, {}},
                               {r.result, {}, {}},
                               {r.points, {}, {}}}});
    }
    return table;
}

// Both branches write an element marked data-live="laeufe", so the mark is on the page whether or
// not there are heats yet.
void AppendHeats(std::string& out, const SiteContent& content) {
    out += "<h2>L\xC3\xA4ufe</h2>\n";
    if (content.heats.empty()) {
        out += "<p data-live=\"laeufe\">Noch keine L\xC3\xA4ufe eingeteilt.</p>\n";
        return;
    }
    out += "<ul class=\"laeufe\" data-live=\"laeufe\">\n";
    for (const HeatsContent& heats : content.heats) {
        out += "<li><a href=\"";
        out += heats.page;
        out += "\">";
        AppendHtmlUtf8(out, heats.discipline);
        out += "</a> (";
        // The first part of a slot is the index of the age class, here used only for its title.
        for (std::size_t s = 0; s < heats.slots.size(); ++s) {
            if (s > 0) out += ", ";
            AppendHtmlUtf8(out, content.classes[static_cast<std::size_t>(heats.slots[s].first)].title);
        }
        out += ")</li>\n";
    }
    out += "</ul>\n";
}

// Rows follow the order of the branch collection; the place is read from each branch and not
// worked out here, so place 1 shows as "1.".
WebTable MedalTable(const SiteContent& content) {
    WebTable table;
    table.id = "medaillen";
    table.caption = "Medaillenspiegel der Gliederungen";
    table.emptyText = "Keine Gliederungen.";
    table.tableWhenEmpty = false;
    table.columns = {{"PLATZ", "Platz", true, -1},
                     {"GLIEDERUNG", "Gliederung", false, -1},
                     {"GLIEDERUNGSNAME", "Name", false, -1},
                     {"STARTER", "Starter", true, -1},
                     {"GOLD", "Gold", true, -1},
                     {"SILBER", "Silber", true, -1},
                     {"BRONZE", "Bronze", true, -1}};
    const BranchCollection& branches = *content.medalTable;
    std::set<std::string> ids;
    for (int i = 0; i < branches.Count(); ++i) {
        const Branch& b = *branches.BranchAt(i);
        const SiteBranch* page = content.branches.Find(b.CodeView());
        // A branch with a page takes the page's stem as its row id. Those without one share
        // "gliederung", and the loop below makes the second of them "gliederung-2".
        const std::string stem = page != nullptr ? StemOfPage(page->page) : "gliederung";
        std::string id = stem;
        for (int n = 2; !ids.insert(id).second; ++n) id = stem + "-" + std::to_string(n);
        WebCell code = BranchCell(content.branches, b.CodeView());
        code.title = {};  // the full name stands beside it
        table.rows.push_back({id,
                              {{std::to_string(b.MedalPlace()) + ".", {}, {}},
                               code,
                               {ExportText(b.Name()), {}, {}},
                               {std::to_string(b.Starters()), {}, {}},
                               {std::to_string(b.Gold()), {}, {}},
                               {std::to_string(b.Silver()), {}, {}},
                               {std::to_string(b.Bronze()), {}, {}}}});
    }
    return table;
}

}  // namespace

void AppendIndexPage(std::string& out, const Competition& competition, const SiteContent& content,
                     std::string_view qrFigure) {
    // The heading shows this title in full, while AppendPageStart cuts it for the title element.
    const std::string title = CompetitionTitle(competition);
    PageFrame frame = LiveFrameOf(content, title);
    // This page is the one the back link leads to.
    frame.withBackLink = false;
    AppendPageStart(out, frame, competition);
    out += "<h1 data-live=\"titel\">";
    AppendHtmlUtf8(out, title);
    out += "</h1>\n";
    AppendDetails(out, competition);
    out += "<p><a href=\"";
    out += site_file::kScoreboard;
    out += "\">Anzeige f\xC3\xBCr den Bildschirm in der Halle</a></p>\n";
    out += "<h2>Neueste Ergebnisse</h2>\n";
    AppendBlocks(out, "neueste", NewestTable(competition, content));
    out += "<h2>Altersklassen</h2>\n";
    AppendBlocks(out, "altersklassen", AgeClassesTable(competition, content));
    AppendHeats(out, content);
    out += "<h2>Medaillenspiegel</h2>\n";
    AppendBlocks(out, "medaillen", MedalTable(content));
    AppendPageEnd(out, content.standText, qrFigure);
}

}  // namespace vivure
