#pragma once
// The branches (Gliederungen) the results web site gives a page each: every
// branch code a participant carries, with the branch's full name.
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace vivure {

class BranchCollection;
class Competition;
class PageNamer;

struct SiteBranch {
    std::string code;  // code page 850, as the participants carry it
    std::string name;  // the full name, UTF-8; the code where the competition has none
    std::string page;
};

class SiteBranches {
public:
    // In the order of their codes; medalTable gives the full names.
    SiteBranches(const Competition& competition, const BranchCollection& medalTable, PageNamer& names);
    const std::vector<SiteBranch>& All() const { return branches_; }
    // None for a code without a page (an empty one).
    const SiteBranch* Find(std::string_view code) const;

private:
    std::vector<SiteBranch> branches_;
    std::map<std::string, std::size_t, std::less<>> byCode_;
};

}  // namespace vivure
