/*
 * Counts starters and medals per branch code, ranks the branches and formats them as lines of
 * fixed-width columns. A rebuild clears the counts, walks the participants of each age class, adds
 * branches for unknown codes and removes those left without starters; ranking reads the finished
 * counts and so must come after it. The steps share the collection's mode and order: by code for
 * the lookups, by medals for ranking and output. The work is done either on the competition's own
 * branches or on a separate copy.
 */
#include "model/MedalTable.h"

#include <memory>

#include "foundation/TextHelpers.h"
#include "foundation/WrapArithmetic.h"
#include "model/Branch.h"
#include "model/Competition.h"
#include "model/Participant.h"

namespace vivure {

namespace {
// These 26 characters match the columns before the name: 3 + 5 + 3 + 3 + 3 + 3 and six separating
// spaces. Changing a field width means changing this text too.
constexpr const char* kHeadingStart = "Pl. Abk.   TN  Go  Si  Br ";
constexpr const char* kHeadingName = "Gliederung";

struct MedalField {
    int width;
    bool right;
};
// Place, code, starters, gold, silver, bronze, name.
constexpr MedalField kPlaceField{3, true};
constexpr MedalField kCodeField{5, false};
constexpr MedalField kCountField{3, true};
constexpr MedalField kNameField{30, false};

std::string Field(const std::string& text, MedalField field) {
    return field.right ? PadLeft(text, field.width) : PadRight(text, field.width);
}
}  // namespace

// Each participant counts as a starter, even one out of competition or with a voided total; those
// two get no medal. With place 1 and the out-of-competition flag, starters rise by 1 and gold
// stays. Places must be set beforehand.
void CountIntoBranch(Branch& branch, const Participant& participant) {
    branch.SetStarters(Add16(branch.Starters(), 1));
    if (!IsCompleteForMedals(participant) || participant.IsOutOfCompetition()) return;
    switch (participant.Place()) {
        case 1: branch.SetGold(Add16(branch.Gold(), 1)); break;
        case 2: branch.SetSilver(Add16(branch.Silver(), 1)); break;
        case 3: branch.SetBronze(Add16(branch.Bronze(), 1)); break;
        default: break;
    }
}

// Code and name stay. Zeroing is needed because CountIntoBranch adds to what is there, so a second
// rebuild would otherwise double the counts.
void ClearBranchCounts(BranchCollection& branches) {
    for (int i = 0; i < branches.Count(); ++i) {
        Branch& b = *branches.BranchAt(i);
        b.SetStarters(0);
        b.SetGold(0);
        b.SetSilver(0);
        b.SetBronze(0);
        b.SetMedalPlace(0);
    }
}

// Passing the competition's own branches is sound because the other overload reads just the age
// classes from its const argument.
void RebuildMedalTable(Competition& competition) { RebuildMedalTable(competition, competition.Branches()); }

void RebuildMedalTable(const Competition& competition, BranchCollection& branches) {
    ClearBranchCounts(branches);
    // Lookups below search by code; a collection left in medal order would miss.
    branches.SetMode(branch_order::kByCode);
    branches.Sort();

    Branch key;
    for (int a = 0; a < competition.Count(); ++a) {
        const AgeClass& ageClass = *competition.AgeClassAt(a);
        for (int i = 0; i < ageClass.Count(); ++i) {
            const Participant& participant = *ageClass.ParticipantAt(i);
            const std::string_view code = participant.BranchCodeView();
            // A participant without a branch code appears nowhere in the table, not even as a
            // starter.
            if (code.empty()) continue;
            key.SetCode(code);
            int index = 0;
            if (branches.Search(key, index)) {
                CountIntoBranch(*branches.BranchAt(index), participant);
                continue;
            }
            // An unknown code gets its own branch, with the code standing in as its name. The
            // participant is counted before the insert, so the starters are already 1 and the
            // clean-up below keeps the branch.
            auto fresh = std::make_unique<Branch>();
            fresh->SetCode(code);
            fresh->SetName(code);
            CountIntoBranch(*fresh, participant);
            branches.Insert(std::move(fresh));  // a full list hands it back and it is dropped
        }
    }

    // Runs backwards because removing an item moves the later ones down. Going forwards, the item
    // that slides into the freed index would be skipped.
    for (int i = branches.Count() - 1; i >= 0; --i)
        if (branches.BranchAt(i)->Starters() == 0) branches.AtFree(i);
}

// Branches with equal medals share a place, and the next place skips accordingly:
// gold/silver/bronze of 2/1/0, 1/0/0, 1/0/0, 0/3/0 give places 1, 2, 2, 4.
void RankBranches(BranchCollection& branches) {
    branches.SetMode(branch_order::kByMedals);
    branches.Sort();
    int16_t next = 1;
    int16_t last = 1;
    // Starting from zero medals with last = 1 gives place 1 to a first branch that has no medals,
    // and to the others when nobody has one.
    int16_t gold = 0;
    int16_t silver = 0;
    int16_t bronze = 0;
    for (int i = 0; i < branches.Count(); ++i) {
        Branch& b = *branches.BranchAt(i);
        int16_t place = next;
        if (b.Gold() == gold && b.Silver() == silver && b.Bronze() == bronze) place = last;
        b.SetMedalPlace(place);
        gold = b.Gold();
        silver = b.Silver();
        bronze = b.Bronze();
        last = place;
        next = Add16(next, 1);
    }
    // Back to code order, so that later searches by code find their branch.
    branches.SetMode(branch_order::kByCode);
    branches.Sort();
}

namespace {
void PrepareBranches(const Competition& competition, BranchCollection& branches) {
    RebuildMedalTable(competition, branches);
    RankBranches(branches);
    // RankBranches leaves the list in code order, so the medal order must be set up again. The
    // places stay as assigned.
    branches.SetMode(branch_order::kByMedals);
    branches.Sort();
}
}  // namespace

void PrepareMedalTable(Competition& competition) { PrepareBranches(competition, competition.Branches()); }

std::unique_ptr<BranchCollection> MedalTableOf(const Competition& competition) {
    const BranchCollection& original = competition.Branches();
    auto branches = std::make_unique<BranchCollection>();
    // The same room and growth, so that a full list drops the same newcomers.
    branches->SetDelta(original.Delta());
    branches->SetLimit(original.Limit());
    branches->SetDuplicates(original.Duplicates());
    branches->SetMode(original.Mode());
    for (int i = 0; i < original.Count(); ++i) {
        auto copy = std::make_unique<Branch>();
        // Copies the whole record, including bytes without an accessor. Appending with InsertAt
        // keeps the original sequence and any duplicates.
        copy->Bytes() = original.BranchAt(i)->Bytes();
        branches->InsertAt(branches->Count(), std::move(copy));
    }
    PrepareBranches(competition, *branches);
    return branches;
}

std::string MedalTableLine(const BranchCollection& branches, int line) {
    if (line == 0) return std::string(kHeadingStart) + Field(kHeadingName, kNameField);
    if (line < 1 || line > branches.Count()) return {};
    const Branch& b = *branches.BranchAt(line - 1);
    return Field(IntegerText(b.MedalPlace()), kPlaceField) + " " + Field(b.Code(), kCodeField) + " " +
           Field(IntegerText(b.Starters()), kCountField) + " " + Field(IntegerText(b.Gold()), kCountField) + " " +
           Field(IntegerText(b.Silver()), kCountField) + " " + Field(IntegerText(b.Bronze()), kCountField) + " " +
           Field(b.Name(), kNameField);
}

}  // namespace vivure
