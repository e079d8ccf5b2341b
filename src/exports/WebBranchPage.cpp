/*
 * Gathers each branch's participants from the age classes and writes its page with one HTML table
 * per shape of age-class table. BranchMembers makes the member lists; AppendBranchPage splits one
 * such list into parts by shape, and BranchTable builds each part's table from cells already in
 * the site content. Those age-class tables must be filled beforehand, with rows in display order,
 * because a member's display index serves directly as row index. Members of one age class must
 * also stay adjacent: the count, the captions and the choice of part notice a new age class only
 * by a change from the member before.
 */
#include "exports/WebBranchPage.h"

#include <array>
#include <cstdint>

#include "exports/HtmlText.h"
#include "exports/WebAgeClassPage.h"
#include "exports/WebPageFrame.h"
#include "exports/WebSiteContent.h"
#include "exports/WebTableHtml.h"
#include "model/Competition.h"

namespace vivure {
namespace {

// The columns of the age class's own table that the branch's table keeps,
// in this order; after the names the age class.
constexpr std::array<const char*, 5> kIndividualKeys = {"PLATZ", "NAME", "VORNAME", "JAHRGANG", "GESAMTPKT"};
constexpr std::array<const char*, 3> kTeamKeys = {"PLATZ", "MANNSCHAFT", "GESAMTPKT"};
// Index into the team keys, so after MANNSCHAFT; individual tables add 1 to get past VORNAME at
// index 2.
constexpr std::size_t kAgeClassAfter = 1;  // the names' columns before it

int ColumnOf(const WebTable& table, const std::string& key) {
    for (std::size_t c = 0; c < table.columns.size(); ++c)
        if (table.columns[c].key == key) return static_cast<int>(c);
    return -1;
}

// Age classes whose tables have the same disciplines (and HLW or not) share
// one table of the branch's page.
std::string ShapeOf(const WebTable& table) {
    std::string shape = ColumnOf(table, "HLW") >= 0 ? "HLW" : "";
    // The separator keeps group names apart: without it the groups "AB", "C" and "A", "BC" would
    // give the same shape.
    for (const std::string& group : table.groups) shape += '\x1F' + group;
    return shape;
}

struct BranchTableRows {
    std::vector<std::pair<std::size_t, int>> rows;  // age class and row, in the competition's order
};

WebTable BranchTable(const SiteContent& content, const SiteBranch& branch, const BranchTableRows& part,
                     std::size_t number, bool individual) {
    // The first row's age class lends its groups and column definitions to the whole table, so the
    // part must not be empty; the caller adds a row right after creating a part.
    const WebTable& first = content.classes[part.rows.front().first].table;
    WebTable table;
    table.id = "k-" + std::to_string(number + 1);
    std::string classes;
    // A title is added only where the age class changes: rows from classes 0, 0 and 3 give two
    // titles, joined by a comma.
    for (std::size_t r = 0; r < part.rows.size(); ++r)
        if (r == 0 || part.rows[r].first != part.rows[r - 1].first)
            classes += (classes.empty() ? "" : ", ") + content.classes[part.rows[r].first].title;
    table.caption = branch.name + ": " + classes;
    table.sortable = true;
    table.stickyColumn = 1;
    table.groups = first.groups;
    const auto keys = individual ? std::vector<const char*>(kIndividualKeys.begin(), kIndividualKeys.end())
                                 : std::vector<const char*>(kTeamKeys.begin(), kTeamKeys.end());
    for (std::size_t k = 0; k < keys.size(); ++k) {
        const int c = ColumnOf(first, keys[k]);
        if (c >= 0) table.columns.push_back(first.columns[static_cast<std::size_t>(c)]);
        if (k == kAgeClassAfter + (individual ? 1 : 0)) table.columns.push_back({"ALTERSKLASSE", "AK", false, -1});
    }
    for (std::size_t g = 0; g < first.groups.size(); ++g) {
        const std::string n = std::to_string(g + 1);
        table.columns.push_back({"ERGEBNIS" + n, "Zeit", true, static_cast<int>(g), true});
        table.columns.push_back({"PUNKTE" + n, "Pkt.", true, static_cast<int>(g), true});
    }
    const bool withHlw = ColumnOf(first, "HLW") >= 0;
    if (withHlw) table.columns.push_back(first.columns[static_cast<std::size_t>(ColumnOf(first, "HLW"))]);

    table.rows.reserve(part.rows.size());
    // SIZE_MAX matches no index, so the first row looks its columns up; later rows of the same age
    // class reuse them.
    std::size_t at = SIZE_MAX;  // the age class whose columns are looked up
    std::vector<int> kept;
    int hlw = -1;
    for (const auto& [a, r] : part.rows) {
        const AgeClassContent& ageClass = content.classes[a];
        if (at != a) {
            at = a;
            kept.clear();
            for (const char* key : keys) kept.push_back(ColumnOf(ageClass.table, key));
            hlw = ColumnOf(ageClass.table, "HLW");
        }
        const WebRow& from = ageClass.table.rows[static_cast<std::size_t>(r)];
        WebRow& row = table.rows.emplace_back();
        row.id = from.id;
        row.cells.reserve(table.columns.size());
        // Cells are matched to columns by position alone, so they have to be added in the order in
        // which the columns were pushed above.
        for (std::size_t k = 0; k < keys.size(); ++k) {
            if (kept[k] >= 0) row.cells.push_back(from.cells[static_cast<std::size_t>(kept[k])]);
            if (k == kAgeClassAfter + (individual ? 1 : 0)) row.cells.push_back({ageClass.title, ageClass.page, {}});
        }
        for (const GroupColumns& group : ageClass.groups) {
            const GroupResult result = ResultOfGroup(from, group);
            row.cells.push_back({std::string(result.result), {}, {}});
            row.cells.push_back({std::string(result.points), {}, {}});
        }
        if (withHlw && hlw >= 0) row.cells.push_back(from.cells[static_cast<std::size_t>(hlw)]);
    }
    return table;
}

}  // namespace

// The found pointer minus the start of the list is the branch's index, which works because Find
// points into the very vector that All returns. Participants whose code has no page are left out.
std::vector<std::vector<ClassMember>> BranchMembers(const Competition& competition, const SiteContent& content) {
    const std::vector<SiteBranch>& all = content.branches.All();
    std::vector<std::vector<ClassMember>> members(all.size());
    for (int a = 0; a < competition.Count(); ++a) {
        const AgeClass& ageClass = *competition.AgeClassAt(a);
        for (int i = 0; i < ageClass.Count(); ++i)
            if (const SiteBranch* branch = content.branches.Find(ageClass.ParticipantAt(i)->BranchCodeView()))
                members[static_cast<std::size_t>(branch - all.data())].emplace_back(a, i);
    }
    return members;
}

void AppendBranchPage(std::string& out, const Competition& competition, const SiteContent& content,
                      const SiteBranch& branch, const std::vector<ClassMember>& members, std::string_view qrFigure) {
    const bool individual = competition.IsIndividual();
    AppendPageStart(out, LiveFrameOf(content, branch.name + " \xE2\x80\x93 " + CompetitionTitle(competition)),
                    competition);
    const std::string code = ShownText(branch.code, "Gliederung");
    out += "<h1>";
    AppendHtmlUtf8(out, branch.name);
    // A branch without a known full name has its shown code as name, and the brackets would only
    // repeat it. The comparison needs ShownText called here with the same second argument as in
    // SiteBranches.
    if (branch.name != code) {
        out += " (";
        AppendHtmlUtf8(out, code);
        out += ')';
    }
    out += "</h1>\n";
    int classes = 0;
    // Adds 1 wherever the age class changes: members in classes 0, 0 and 2 give 1 + 0 + 1 = 2.
    for (std::size_t m = 0; m < members.size(); ++m) classes += m == 0 || members[m].first != members[m - 1].first;
    out += "<p data-live=\"zahlen\">";
    AppendHtmlUtf8(out, ParticipantCountText(static_cast<int>(members.size()), individual));
    out += classes == 1 ? " in 1 Altersklasse" : " in " + std::to_string(classes) + " Altersklassen";
    out += "</p>\n<div data-bloecke=\"gliederung\">\n";
    // One table per shape of the age classes' tables, in the order they come first.
    std::vector<std::string> shapes;
    std::vector<BranchTableRows> parts;
    std::size_t part = 0;
    for (std::size_t m = 0; m < members.size(); ++m) {
        const auto [a, i] = members[m];
        if (m == 0 || members[m - 1].first != a) {
            const std::string shape = ShapeOf(content.classes[static_cast<std::size_t>(a)].table);
            // Stops at a known shape's index, or at shapes.size(), where the new part is then
            // added. The following members of the same age class reuse the value.
            for (part = 0; part < shapes.size() && shapes[part] != shape;) ++part;
            if (part == shapes.size()) {
                shapes.push_back(shape);
                parts.emplace_back();
            }
        }
        parts[part].rows.emplace_back(static_cast<std::size_t>(a), i);
    }
    for (std::size_t p = 0; p < parts.size(); ++p) {
        // The position p gives the table's id: k-1, k-2 and so on. A heading is the caption
        // without the branch's name and the two characters ": " after it.
        WebTable table = BranchTable(content, branch, parts[p], p, individual);
        // Tables of several shapes are told apart by their age classes.
        if (parts.size() > 1) table.heading = table.caption.substr(branch.name.size() + 2);
        AppendTableBlock(out, table);
    }
    out += "</div>\n";
    AppendPageEnd(out, content.standText, qrFigure);
}

}  // namespace vivure
