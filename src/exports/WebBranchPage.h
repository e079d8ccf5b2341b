#pragma once
// The page of one branch (Gliederung): its participants in every age class,
// with place, total points and each discipline's result and points.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vivure {

class Competition;
struct SiteBranch;
struct SiteContent;

// An age class (by index) and one of its participants (by display index).
using ClassMember = std::pair<int, int>;
// Per branch of content.branches, in its order: its participants in the competition's order.
std::vector<std::vector<ClassMember>> BranchMembers(const Competition& competition, const SiteContent& content);

void AppendBranchPage(std::string& out, const Competition& competition, const SiteContent& content,
                      const SiteBranch& branch, const std::vector<ClassMember>& members,
                      std::string_view qrFigure = {});

}  // namespace vivure
