/*
 * Turns an age class into the site's results table, column by column from the grid's keys and row
 * by row from its participants. Each key is resolved once to a cell column, and that list then
 * drives the cells of every row, so columns and cells keep the same order. The grid's cell texts
 * are code page 850; those that may hold free text are converted, the others are copied as they
 * are.
 */
#include "exports/WebAgeClassTable.h"

#include <array>
#include <vector>

#include "exports/ExportText.h"
#include "exports/WebBranches.h"
#include "exports/WebPageFrame.h"
#include "exports/WebParticipantIds.h"
#include "model/AgeClass.h"
#include "output/CellTexts.h"
#include "output/GridColumns.h"

namespace vivure {
namespace {

// The columns of words; every other column holds numbers, times or states
// and is aligned to the right.
constexpr std::array<const char*, 4> kWordKeys = {"GLIEDERUNG", "NAME", "VORNAME", "MANNSCHAFT"};

// A value that a discipline has a column for, with the short heading used under the discipline's
// name.
struct GroupHeading {
    CellColumn::Value value;
    const char* heading;
};
constexpr std::array<GroupHeading, 5> kGroupHeadings = {{
    {CellColumn::Value::kTime, "Zeit"},
    {CellColumn::Value::kPenalty, "Abz."},
    {CellColumn::Value::kPoints, "Pkt."},
    {CellColumn::Value::kHeat, "Lauf"},
    {CellColumn::Value::kLane, "Bahn"},
}};

// Decides the alignment: a key found here makes its column one of words, which is not aligned to
// the right.
bool IsWordKey(const std::string& key) {
    for (const char* word : kWordKeys)
        if (key == word) return true;
    return false;
}

// Numbers, times, places and state words are plain ASCII of our own; every
// other text (also the birth year, cut from a free text) may hold anything.
bool IsOwnText(CellColumn::Value value) {
    using V = CellColumn::Value;
    // The same answer marks the column and chooses how its cells are converted, so a new value
    // that may hold free text must be listed here.
    return value != V::kBranch && value != V::kName && value != V::kFirstName && value != V::kYear;
}

}  // namespace

std::string SiteHeadingOf(const std::string& key) {
    const CellColumn column = CellColumnOfKey(key);
    // The short headings suffice where the discipline's name stands above them. Columns outside a
    // discipline, and values not in the list, get the grid's heading.
    if (column.discipline > 0)
        for (const GroupHeading& g : kGroupHeadings)
            if (g.value == column.value) return g.heading;
    return HeadingText(key);
}

std::string DisciplineTitle(const AgeClass& ageClass, int discipline) {
    return ShownText(ageClass.Discipline(discipline).Name(), "Disziplin " + std::to_string(discipline));
}

// A class without used disciplines counts all its participants, since there is nothing left to
// miss.
int CountedParticipants(const AgeClass& ageClass) {
    const int disciplines = ageClass.UsedDisciplineCount();
    int counted = 0;
    for (int i = 0; i < ageClass.Count(); ++i) {
        const Participant& p = *ageClass.ParticipantAt(i);
        bool complete = true;
        // A time of 0 means none was entered; a negative penalty stands for a state and makes up
        // for the missing time. The first gap ends the loop.
        for (int n = 1; n <= disciplines && complete; ++n) complete = p.Time(n) != 0 || p.Penalty(n) < 0;
        if (complete) ++counted;
    }
    return counted;
}

// A code that no branch is found for keeps its text and has neither link nor title.
WebCell BranchCell(const SiteBranches& branches, std::string_view cp850Code) {
    WebCell cell{ExportText(cp850Code), {}, {}};
    if (const SiteBranch* branch = branches.Find(cp850Code)) {
        cell.link = branch->page;
        cell.title = branch->name;
    }
    return cell;
}

WebTable AgeClassTable(const AgeClassTableSource& source, const std::string& title) {
    const AgeClass& ageClass = source.ageClass;
    WebTable table;
    table.id = "ergebnisse";
    table.caption = "Ergebnisse " + title;
    table.sortable = true;
    table.emptyText = "Keine Teilnehmer.";
    for (int n = 1; n <= ageClass.UsedDisciplineCount(); ++n) table.groups.push_back(DisciplineTitle(ageClass, n));
    // Runs parallel to table.columns, so both must be filled in the same step.
    std::vector<CellColumn> cellColumns;
    for (const std::string& key : GridColumnKeys(ageClass, source.individual)) {
        const CellColumn column = CellColumnOfKey(key);
        // The column that stays in view is the surname or the team, noted by its place before the
        // column is added.
        if (key == "NAME" || key == "MANNSCHAFT") table.stickyColumn = static_cast<int>(table.columns.size());
        // Disciplines count from 1 and groups from 0, so discipline 2 belongs to group 1, and a
        // column with discipline 0 gets -1, no group.
        table.columns.push_back(
            {key, SiteHeadingOf(key), !IsWordKey(key), column.discipline - 1, IsOwnText(column.value)});
        cellColumns.push_back(column);
    }
    table.rows.reserve(static_cast<std::size_t>(ageClass.Count()));
    // One buffer serves all cells; a cell's text must be copied before the next one is written
    // over it.
    char text[kCellTextRoom];
    for (int i = 0; i < ageClass.Count(); ++i) {
        const Participant& participant = *ageClass.ParticipantAt(i);
        WebRow& row = table.rows.emplace_back();
        row.id = source.ids.Of(source.position, i);
        row.cells.reserve(cellColumns.size());
        for (const CellColumn& column : cellColumns) {
            const char* const end = PutParticipantCellText(text, participant, column);
            const std::string_view cell(text, static_cast<std::size_t>(end - text));
            // The branch column goes its own way because its cell also carries a link; BranchCell
            // converts the code itself.
            if (column.value == CellColumn::Value::kBranch)
                row.cells.push_back(BranchCell(source.branches, cell));
            else
                row.cells.push_back({IsOwnText(column.value) ? std::string(cell) : ExportText(cell), {}, {}});
        }
    }
    return table;
}

}  // namespace vivure
