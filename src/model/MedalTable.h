#pragma once
// The medal table: starters and medals of every branch over all age classes.
#include <memory>
#include <string>

namespace vivure {

class Branch;
class BranchCollection;
class Competition;
class Participant;

void CountIntoBranch(Branch& branch, const Participant& participant);
void ClearBranchCounts(BranchCollection& branches);
void RebuildMedalTable(Competition& competition);
// Counts the competition's participants into the given branches.
void RebuildMedalTable(const Competition& competition, BranchCollection& branches);
void RankBranches(BranchCollection& branches);
// Rebuilt, ranked and left in medal order: the table the PDF report prints.
// The branches stay in that order afterwards, also in a later save.
void PrepareMedalTable(Competition& competition);
// The table PrepareMedalTable would leave, in a collection of its own made
// from the competition's branches: the competition stays as it is.
std::unique_ptr<BranchCollection> MedalTableOf(const Competition& competition);
// Line 0: the heading; line k: the k-th branch in the collection's current order.
std::string MedalTableLine(const BranchCollection& branches, int line);

}  // namespace vivure
