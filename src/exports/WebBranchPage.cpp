#include "exports/WebBranchPage.h"

#include "exports/HtmlText.h"
#include "exports/WebAgeClassPage.h"
#include "exports/WebPageFrame.h"
#include "exports/WebSiteContent.h"
#include "exports/WebTableHtml.h"
#include "model/Competition.h"

namespace vivure {
namespace {

// The columns of the age class's own table that the branch's table keeps, in this order.
constexpr const char* kIndividualKeys[] = {"PLATZ", "NAME", "VORNAME", "JAHRGANG", "GESAMTPKT"};
constexpr const char* kTeamKeys[] = {"PLATZ", "MANNSCHAFT", "GESAMTPKT"};

int ColumnOf(const WebTable& table, const std::string& key) {
    for (std::size_t c = 0; c < table.columns.size(); ++c)
        if (table.columns[c].key == key) return static_cast<int>(c);
    return -1;
}

WebTable BranchTable(const AgeClassContent& ageClass, const SiteBranch& branch, const std::vector<int>& rows,
                     bool individual) {
    const WebTable& source = ageClass.table;
    WebTable table;
    table.id = "k-" + ageClass.id;
    table.heading = ageClass.title;
    table.headingLink = ageClass.page;
    table.caption = ageClass.title + ": " + branch.name;
    table.sortable = true;
    table.stickyColumn = 1;
    table.groups = source.groups;
    std::vector<int> kept;
    for (const char* key : individual ? std::vector<const char*>(std::begin(kIndividualKeys), std::end(kIndividualKeys))
                                      : std::vector<const char*>(std::begin(kTeamKeys), std::end(kTeamKeys))) {
        const int c = ColumnOf(source, key);
        if (c < 0) continue;
        table.columns.push_back(source.columns[static_cast<std::size_t>(c)]);
        kept.push_back(c);
    }
    for (std::size_t g = 0; g < source.groups.size(); ++g) {
        const std::string n = std::to_string(g + 1);
        table.columns.push_back({"ERGEBNIS" + n, "Zeit", true, static_cast<int>(g)});
        table.columns.push_back({"PUNKTE" + n, "Pkt.", true, static_cast<int>(g)});
    }
    const int hlw = ColumnOf(source, "HLW");
    if (hlw >= 0) table.columns.push_back(source.columns[static_cast<std::size_t>(hlw)]);

    for (const int r : rows) {
        const WebRow& from = source.rows[static_cast<std::size_t>(r)];
        WebRow& row = table.rows.emplace_back();
        row.id = from.id;
        for (const int c : kept) row.cells.push_back(from.cells[static_cast<std::size_t>(c)]);
        for (const GroupColumns& group : ageClass.groups) {
            const GroupResult result = ResultOfGroup(from, group);
            row.cells.push_back({std::string(result.result), {}, {}});
            row.cells.push_back({std::string(result.points), {}, {}});
        }
        if (hlw >= 0) row.cells.push_back(from.cells[static_cast<std::size_t>(hlw)]);
    }
    return table;
}

}  // namespace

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
                      const SiteBranch& branch, const std::vector<ClassMember>& members) {
    const bool individual = competition.IsIndividual();
    AppendPageStart(out, LiveFrameOf(content, branch.name + " \xE2\x80\x93 " + CompetitionTitle(competition)),
                    competition);
    const std::string code = ShownText(branch.code, "Gliederung");
    out += "<h1>";
    AppendHtmlUtf8(out, branch.name);
    if (branch.name != code) {
        out += " (";
        AppendHtmlUtf8(out, code);
        out += ')';
    }
    out += "</h1>\n";
    int classes = 0;
    for (std::size_t m = 0; m < members.size(); ++m) classes += m == 0 || members[m].first != members[m - 1].first;
    out += "<p data-live=\"zahlen\">";
    AppendHtmlUtf8(out, ParticipantCountText(static_cast<int>(members.size()), individual));
    out += classes == 1 ? " in 1 Altersklasse" : " in " + std::to_string(classes) + " Altersklassen";
    out += "</p>\n<div data-bloecke=\"gliederung\">\n";
    for (std::size_t m = 0; m < members.size();) {
        const int a = members[m].first;
        std::vector<int> rows;
        for (; m < members.size() && members[m].first == a; ++m) rows.push_back(members[m].second);
        AppendTableBlock(out, BranchTable(content.classes[static_cast<std::size_t>(a)], branch, rows, individual));
    }
    out += "</div>\n";
    AppendPageEnd(out, content.standText);
}

}  // namespace vivure
