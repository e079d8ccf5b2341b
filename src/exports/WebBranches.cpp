/*
 * Collects the branch codes that participants carry, pairs each with a full name and a page name,
 * and answers lookups by code. The constructor fills both members once; the codes come out of a
 * sorted map, so the branches and the calls to names.Take follow code order, not the order of the
 * participants.
 */
#include "exports/WebBranches.h"

#include "exports/WebPageFrame.h"
#include "exports/WebPageNames.h"
#include "model/Branch.h"
#include "model/Competition.h"

namespace vivure {

SiteBranches::SiteBranches(const Competition& competition, const BranchCollection& medalTable, PageNamer& names) {
    std::map<std::string, std::string, std::less<>> fullNames;
    for (int i = 0; i < medalTable.Count(); ++i)
        fullNames.emplace(medalTable.BranchAt(i)->Code(), medalTable.BranchAt(i)->Name());
    std::map<std::string, std::string, std::less<>> codes;  // code → full name (code page 850), by code
    for (int a = 0; a < competition.Count(); ++a) {
        const AgeClass& ageClass = *competition.AgeClassAt(a);
        for (int i = 0; i < ageClass.Count(); ++i) {
            const std::string_view code = ageClass.ParticipantAt(i)->BranchCodeView();
            // An empty code, or one of spaces only, gets no page, so Find returns null for it.
            if (code.find_first_not_of(' ') == std::string_view::npos || codes.count(code) != 0) continue;
            const auto known = fullNames.find(code);
            codes.emplace(std::string(code), known != fullNames.end() ? known->second : std::string(code));
        }
    }
    for (const auto& [code, name] : codes) {
        // The size before push_back is the index the new entry gets.
        byCode_.emplace(code, branches_.size());
        const std::string shownCode = ShownText(code, "Gliederung");
        branches_.push_back({code, ShownText(name, shownCode), names.Take("gliederung", code)});
    }
}

const SiteBranch* SiteBranches::Find(std::string_view code) const {
    const auto found = byCode_.find(code);
    return found == byCode_.end() ? nullptr : &branches_[found->second];
}

}  // namespace vivure
