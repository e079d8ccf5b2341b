#pragma once
// The results table of one age class as the site shows it: the grid's
// columns and texts, each discipline's name over its five columns, the
// branch cells linked to the branches' pages.
#include <string>

#include "exports/WebTable.h"

namespace vivure {

class AgeClass;
class ParticipantIds;
class SiteBranches;

struct AgeClassTableSource {
    const AgeClass& ageClass;
    int position;  // in the competition's order
    bool individual;
    const ParticipantIds& ids;
    const SiteBranches& branches;
};

WebTable AgeClassTable(const AgeClassTableSource& source, const std::string& title);
// A discipline's name as the site shows it, or "Disziplin n" for one without.
std::string DisciplineTitle(const AgeClass& ageClass, int discipline);
// Participants who have a time or a state in every discipline of the class.
int CountedParticipants(const AgeClass& ageClass);
// The column headings under a discipline's name ("Zeit", "Abz.", ...); the
// others as the grid has them.
std::string SiteHeadingOf(const std::string& key);
// A branch cell: the code, linked to the branch's page.
WebCell BranchCell(const SiteBranches& branches, std::string_view cp850Code);

}  // namespace vivure
