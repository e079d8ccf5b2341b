/*
 * Orders branches by medals, by starters or, in any other mode, by code; the collection's current
 * mode decides at each comparison.
 */
#include "model/Branch.h"

#include "foundation/Text.h"

namespace vivure {

namespace {
int MoreFirst(int16_t a, int16_t b) {
    if (a > b) return -1;
    if (a < b) return 1;
    return 0;
}
}  // namespace

int CompareBranches(const BranchCollection& collection, const Branch& a, const Branch& b) {
    switch (collection.Mode()) {
        // Silver counts only at equal gold, bronze only at equal silver: 1-0-0 comes before 0-9-9.
        // Equal medals give 0, with no fallback to the code.
        case branch_order::kByMedals: {
            int c = MoreFirst(a.Gold(), b.Gold());
            if (c == 0) c = MoreFirst(a.Silver(), b.Silver());
            if (c == 0) c = MoreFirst(a.Bronze(), b.Bronze());
            return c;
        }
        case branch_order::kByStarters: return MoreFirst(a.Starters(), b.Starters());
        default: return CompareTexts(a.CodeView(), b.CodeView());
    }
}

int BranchCollection::Compare(const Branch& a, const Branch& b) const { return CompareBranches(*this, a, b); }

}  // namespace vivure
