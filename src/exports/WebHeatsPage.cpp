/*
 * Builds the page in three steps: it collects a Start for each participant of the age classes in
 * heats.slots, sorts them so that those of one heat stand together, and writes one table per run
 * of equal heats. A Start holds only numbers; names, results and links are looked up through them
 * in the prepared tables of SiteContent, while heat, lane and branch come from the Competition.
 * Both must therefore hold the same classes and participants in the same order.
 */
#include "exports/WebHeatsPage.h"

#include <algorithm>
#include <climits>

#include "exports/HtmlText.h"
#include "exports/WebAgeClassTable.h"
#include "exports/WebPageFrame.h"
#include "exports/WebSiteContent.h"
#include "exports/WebTableHtml.h"
#include "model/Competition.h"

namespace vivure {
namespace {

// One start in the discipline: where it was swum and who swam it.
struct Start {
    int heat;  // INT_MAX for a start without a heat
    int lane;
    int ageClass;
    int participant;
    // Counted from 1 within its age class, so discipline 1 reads groups[0]; the same discipline
    // can have another number in another class.
    int discipline;
};

// Age class and participant decide only between equal lanes, so the order stays fixed even where
// starts share a lane. Heat 2 lane 1 comes after heat 1 lane 4.
bool Before(const Start& a, const Start& b) {
    if (a.heat != b.heat) return a.heat < b.heat;
    if (a.lane != b.lane) return a.lane < b.lane;
    if (a.ageClass != b.ageClass) return a.ageClass < b.ageClass;
    return a.participant < b.participant;
}

// Looks the column up by its key, so the age class table may order its columns freely. A missing
// column or a row that is too short gives an empty text.
std::string CellOf(const WebRow& row, const WebTable& table, const char* key) {
    for (std::size_t c = 0; c < table.columns.size() && c < row.cells.size(); ++c)
        if (table.columns[c].key == key) return row.cells[c].text;
    return {};
}

// Heat 3 gives the id "lauf-3" and the heading "Lauf 3"; INT_MAX gives the table of those without
// a heat. AppendHeatsPage fills the cells by position, so a column changed here needs the same
// change there, for both values of individual.
WebTable HeatTable(const HeatsContent& heats, int heat, bool individual) {
    WebTable table;
    const bool assigned = heat != INT_MAX;
    table.id = assigned ? "lauf-" + std::to_string(heat) : "ohne-lauf";
    table.heading = assigned ? "Lauf " + std::to_string(heat) : "Ohne Laufeinteilung";
    table.caption = heats.discipline + ", " + table.heading;
    table.columns.push_back({"BAHN", "Bahn", true, -1, true});
    if (individual) {
        table.columns.push_back({"NAME", "Name", false, -1});
        table.columns.push_back({"VORNAME", "Vorname", false, -1});
    } else {
        table.columns.push_back({"MANNSCHAFT", "Mannschaft", false, -1});
    }
    table.columns.push_back({"GLIEDERUNG", "Glied.", false, -1});
    table.columns.push_back({"ALTERSKLASSE", "Altersklasse", false, -1});
    table.columns.push_back({"ERGEBNIS", "Zeit", true, -1, true});
    table.columns.push_back({"PUNKTE", "Pkt.", true, -1, true});
    return table;
}

}  // namespace

void AppendHeatsPage(std::string& out, const Competition& competition, const SiteContent& content,
                     const HeatsContent& heats, std::string_view qrFigure) {
    const bool individual = competition.IsIndividual();
    std::vector<int> classes;
    std::vector<Start> starts;
    for (const auto& [a, n] : heats.slots) {
        // Compares with the last entry only, so slots of one class must be neighbours to be listed
        // once: slots of classes 0, 0, 3 give 0, 3.
        if (classes.empty() || classes.back() != a) classes.push_back(a);
        const AgeClass& ageClass = *competition.AgeClassAt(a);
        for (int i = 0; i < ageClass.Count(); ++i) {
            const Participant& p = *ageClass.ParticipantAt(i);
            // A heat of 0 or less counts as none, and INT_MAX sorts it behind the real heats.
            starts.push_back({p.Heat(n) > 0 ? int{p.Heat(n)} : INT_MAX, p.Lane(n), a, i, n});
        }
    }
    std::stable_sort(starts.begin(), starts.end(), Before);

    PageFrame frame = LiveFrameOf(
        content, "L\xC3\xA4ufe: " + heats.discipline + " \xE2\x80\x93 " + CompetitionTitle(competition));
    // Has to be set before AppendPageStart, which writes it into the body tag.
    frame.follows = FollowedClasses(content, classes);
    AppendPageStart(out, frame, competition);
    out += "<h1>L\xC3\xA4ufe: ";
    AppendHtmlUtf8(out, heats.discipline);
    out += "</h1>\n<p>";
    out += classes.size() == 1 ? "Altersklasse: " : "Altersklassen: ";
    for (std::size_t c = 0; c < classes.size(); ++c) {
        const AgeClassContent& ageClass = content.classes[static_cast<std::size_t>(classes[c])];
        if (c > 0) out += ", ";
        AppendCellContent(out, {ageClass.title, ageClass.page, {}});
    }
    out += "</p>\n<div data-bloecke=\"laeufe\">\n";
    if (starts.empty()) out += "<p class=\"leer\">Keine Teilnehmer.</p>\n";
    // The inner loop advances s. It runs at least once, as heat is taken from starts[s] itself, so
    // the outer loop ends: heats 1, 1, 2 give one table of two rows and one of one.
    for (std::size_t s = 0; s < starts.size();) {
        const int heat = starts[s].heat;
        WebTable table = HeatTable(heats, heat, individual);
        for (; s < starts.size() && starts[s].heat == heat; ++s) {
            const Start& start = starts[s];
            const AgeClassContent& ageClass = content.classes[static_cast<std::size_t>(start.ageClass)];
            const WebRow& from = ageClass.table.rows[static_cast<std::size_t>(start.participant)];
            const GroupResult result = ResultOfGroup(from,
                                                     ageClass.groups[static_cast<std::size_t>(start.discipline - 1)]);
            WebRow& row = table.rows.emplace_back();
            row.id = from.id;
            row.cells.reserve(table.columns.size());
            row.cells.push_back({std::to_string(start.lane), {}, {}});
            if (individual) {
                row.cells.push_back({CellOf(from, ageClass.table, "NAME"), {}, {}});
                row.cells.push_back({CellOf(from, ageClass.table, "VORNAME"), {}, {}});
            } else {
                row.cells.push_back({CellOf(from, ageClass.table, "MANNSCHAFT"), {}, {}});
            }
            const Participant& p = *competition.AgeClassAt(start.ageClass)->ParticipantAt(start.participant);
            row.cells.push_back(BranchCell(content.branches, p.BranchCodeView()));
            row.cells.push_back({ageClass.title, ageClass.page, {}});
            row.cells.push_back({std::string(result.result), {}, {}});
            row.cells.push_back({std::string(result.points), {}, {}});
        }
        AppendTableBlock(out, table);
    }
    out += "</div>\n";
    AppendPageEnd(out, content.standText, qrFigure);
}

}  // namespace vivure
