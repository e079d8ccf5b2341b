/*
 * Checks how participants' places become medals per branch and how the branches are then ranked
 * and printed. Places come from inserting starters into age classes; RebuildMedalTable counts them
 * into the competition's branches, RankBranches sets the medal places, and MedalTableLine formats
 * a row. A rebuild clears the medal places, so ranking has to follow it. MedalTableOf produces the
 * same finished table on a copy, while PrepareMedalTable works on the competition's own
 * collection.
 */
#include "model/MedalTable.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ModelFixtures.h"
#include "model/Branch.h"
#include "model/Competition.h"

namespace vivure {
namespace {

using test::Curve;
using test::MakeAgeClass;
using test::WithTotal;

// The counters of one branch as a single comparable value. The field order matters, because the
// tests write expectations as bare lists: {2, 1, 0, 0, 0} means two starters, one gold and no
// medal place yet.
struct Medals {
    int16_t starters, gold, silver, bronze, place;
    bool operator==(const Medals&) const = default;
};

Medals MedalsOf(const Branch& b) { return {b.Starters(), b.Gold(), b.Silver(), b.Bronze(), b.MedalPlace()}; }

// GoogleTest picks this up to print both sides of a failed comparison; without it a Medals value
// would appear as raw bytes.
std::ostream& operator<<(std::ostream& out, const Medals& m) {
    return out << "(" << m.starters << " " << m.gold << "/" << m.silver << "/" << m.bronze << " pl " << m.place << ")";
}

std::unique_ptr<Branch> MakeBranch(const std::string& code, const std::string& name, int16_t gold = 0,
                                   int16_t silver = 0, int16_t bronze = 0) {
    auto b = std::make_unique<Branch>();
    b->SetCode(code);
    b->SetName(name);
    b->SetGold(gold);
    b->SetSilver(silver);
    b->SetBronze(bronze);
    return b;
}

AgeClass& AddAgeClass(Competition& c, const std::string& name, int16_t from) {
    c.Insert(MakeAgeClass(name, from, from, 0, {Curve("50m", 2600)}, 1));
    // Insert sorts the classes, so the new one can be at any index and is looked up by name.
    // Callers keep the reference across later inserts, which works only while the competition
    // moves pointers and not the age classes themselves.
    for (int i = 0; i < c.Count(); ++i)
        if (c.AgeClassAt(i)->Name() == name) return *c.AgeClassAt(i);
    throw std::runtime_error("age class missing");
}

// Total = HLW points, so the age class gives the places in order of hlw.
void AddStarter(AgeClass& ageClass, const std::string& name, const std::string& code, int32_t hlw, int16_t flags = 0) {
    auto p = WithTotal(name, hlw, flags);
    p->SetBranchCode(code);
    // ASSERT macros need a function returning void. A failure here leaves only this helper, and
    // the calling test goes on.
    ASSERT_EQ(ageClass.InsertParticipant(std::move(p)), nullptr);
}

// Searches linearly, so it works in code order and in medal order alike. It returns null for an
// unknown code; callers that dereference the result rely on the branch being there.
const Branch* Find(const BranchCollection& branches, const std::string& code) {
    for (int i = 0; i < branches.Count(); ++i)
        if (branches.BranchAt(i)->Code() == code) return branches.BranchAt(i);
    return nullptr;
}

TEST(MedalTable, CountIntoBranchAwardsMedalsOnlyForCompletePlacesInCompetition) {
    struct Case {
        const char* what;
        int16_t place, flags, penalty;
        int32_t hlw;
        Medals expected;
    };
    const Case cases[] = {
        {"first place", 1, 0, 0, 0, {1, 1, 0, 0, 0}},
        {"second place", 2, 0, 0, 0, {1, 0, 1, 0, 0}},
        {"third place", 3, 0, 0, 0, {1, 0, 0, 1, 0}},
        {"fourth place", 4, 0, 0, 0, {1, 0, 0, 0, 0}},
        {"out of competition", 1, participant_flags::kOutOfCompetition, 0, 0, {1, 0, 0, 0, 0}},
        {"not started in a discipline", 1, 0, -2, 0, {1, 0, 0, 0, 0}},
        {"not started in HLW", 1, 0, 0, -200, {1, 0, 0, 0, 0}},
        {"disqualified still wins", 1, 0, -1, -100, {1, 1, 0, 0, 0}},
    };
    // Each case uses a fresh branch, so the expected counts are those of one participant.
    // Everybody counts as a starter; the medal depends on the place, the flag and the two "not
    // started" codes, -2 as a penalty and -200 as HLW points. The codes for disqualification, -1
    // and -100, do not cost the medal. The medal place stays 0 because counting does not rank.
    for (const Case& c : cases) {
        Participant p;
        p.SetPlace(c.place);
        p.SetFlags(c.flags);
        p.SetPenalty(3, c.penalty);
        p.SetHlwPoints(c.hlw);
        Branch b;
        CountIntoBranch(b, p);
        EXPECT_EQ(MedalsOf(b), c.expected) << c.what;
    }
}

TEST(MedalTable, RebuildCountsOverAllAgeClassesAndDropsUnnamedBranches) {
    Competition c;
    AgeClass& youth = AddAgeClass(c, "Jugend", 1985);
    AddStarter(youth, "A", "AB", 500);
    AddStarter(youth, "B", "", 400);  // counted nowhere
    AddStarter(youth, "C", "", 300);
    AddStarter(youth, "D", "AB", 200);
    AgeClass& open = AddAgeClass(c, "Offen", 1900);
    AddStarter(open, "E", "XY", 100);
    // Confirms that B and C occupy places 2 and 3 although they name no branch. D is therefore
    // fourth, and AB gets no second medal from him.
    ASSERT_EQ(youth.ParticipantAt(3)->Place(), 4);

    // As the file left them: stale counts, a branch nobody names, and the
    // collection still in medal order from an earlier report.
    BranchCollection& branches = c.Branches();
    auto ab = MakeBranch("AB", "Aachen-Burtscheid", 7, 7, 7);
    ab->SetStarters(9);
    ab->SetMedalPlace(3);
    branches.Insert(std::move(ab));
    branches.Insert(MakeBranch("ZZ", "Zentrale", 9));
    branches.SetMode(branch_order::kByMedals);
    branches.Sort();

    RebuildMedalTable(c);
    ASSERT_EQ(branches.Count(), 2);
    EXPECT_EQ(branches.Mode(), branch_order::kByCode);
    EXPECT_EQ(branches.BranchAt(0)->Code(), "AB");
    EXPECT_EQ(branches.BranchAt(0)->Name(), "Aachen-Burtscheid");
    // A brings the gold and D only a start: 2 starters, 1 gold. The stale 9 starters, 7/7/7 medals
    // and place 3 are gone.
    EXPECT_EQ(MedalsOf(*branches.BranchAt(0)), (Medals{2, 1, 0, 0, 0}));
    EXPECT_EQ(branches.BranchAt(1)->Code(), "XY");
    EXPECT_EQ(branches.BranchAt(1)->Name(), "XY") << "a code without a branch is named by its code";
    EXPECT_EQ(MedalsOf(*branches.BranchAt(1)), (Medals{1, 1, 0, 0, 0}));
    EXPECT_EQ(Find(branches, "ZZ"), nullptr);

    // AB and XY have one gold each and nothing else, so they share place 1 despite their different
    // numbers of starters.
    RankBranches(branches);
    EXPECT_EQ(Find(branches, "AB")->MedalPlace(), 1);
    EXPECT_EQ(Find(branches, "XY")->MedalPlace(), 1);

    // A second rebuild starts from zero again.
    RebuildMedalTable(c);
    // The final 0 shows that the rebuild also wipes the medal place 1 set by the ranking above.
    EXPECT_EQ(MedalsOf(*Find(branches, "AB")), (Medals{2, 1, 0, 0, 0}));
}

TEST(MedalTable, ACopyOfTheTableLeavesTheCompetitionAsItIs) {
    Competition c;
    AgeClass& youth = AddAgeClass(c, "Jugend", 1985);
    AddStarter(youth, "A", "AB", 500);
    AddStarter(youth, "B", "XY", 400);
    AddStarter(youth, "C", "XY", 300);
    AddStarter(youth, "D", "NEU", 200);
    BranchCollection& branches = c.Branches();
    branches.Insert(MakeBranch("XY", "Xanten", 9, 9, 9));
    branches.Insert(MakeBranch("ZZ", "Zentrale", 9));
    // Full, with no growth: the rebuild cannot add AB or NEU.
    branches.SetDelta(0);
    branches.SetLimit(branches.Count());
    // Snapshot of the raw records, so that a change to any stored field shows, not only to the
    // counters.
    std::vector<Branch::Record> before;
    for (int i = 0; i < branches.Count(); ++i) before.push_back(branches.BranchAt(i)->Bytes());

    const std::unique_ptr<BranchCollection> table = MedalTableOf(c);

    ASSERT_EQ(branches.Count(), 2);
    for (int i = 0; i < branches.Count(); ++i)
        EXPECT_EQ(branches.BranchAt(i)->Bytes().bytes, before[static_cast<std::size_t>(i)].bytes);
    EXPECT_EQ(branches.Mode(), branch_order::kByCode);
    // This changes the competition's own branches, so it may run only after the comparison with
    // the snapshot. From here on the collection serves as the reference for the copy.
    PrepareMedalTable(c);
    ASSERT_EQ(table->Count(), branches.Count());
    EXPECT_EQ(table->Mode(), branch_order::kByMedals);
    for (int line = 0; line <= branches.Count(); ++line)
        EXPECT_EQ(MedalTableLine(*table, line), MedalTableLine(branches, line)) << line;
    EXPECT_EQ(Find(*table, "NEU"), nullptr);
    EXPECT_EQ(Find(*table, "AB"), nullptr);
    // B is second and C third, giving one silver and one bronze. A's gold belongs to AB, which
    // found no room in the table, so XY ranks first.
    EXPECT_EQ(MedalsOf(*Find(*table, "XY")), (Medals{2, 0, 1, 1, 1}));
}

TEST(MedalTable, RebuildCountsOutOfCompetitionAndNotStartedAsStartersOnly) {
    Competition c;
    AgeClass& a = AddAgeClass(c, "A", 1990);
    AddStarter(a, "Gast", "GA", 900, participant_flags::kOutOfCompetition);
    AddStarter(a, "Zweite", "GA", 100);
    AgeClass& b = AddAgeClass(c, "B", 1980);
    auto absent = std::make_unique<Participant>();
    absent->SetName("Fehlt");
    absent->SetBranchCode("GA");
    absent->SetPenalty(1, -2);
    ASSERT_EQ(b.InsertParticipant(std::move(absent)), nullptr);
    // The absentee does hold place 1 as the only entry in the class. The missing gold is therefore
    // due to the penalty code and not to a missing place.
    ASSERT_EQ(b.ParticipantAt(0)->Place(), 1);
    AgeClass& d = AddAgeClass(c, "D", 1970);
    AddStarter(d, "Ohne HLW", "GA", -200);

    RebuildMedalTable(c);
    // All four participants name GA, so the rebuild creates a single branch for them.
    ASSERT_EQ(c.Branches().Count(), 1);
    // Gast and Zweite both hold place 1; only Zweite, in competition, wins gold.
    EXPECT_EQ(MedalsOf(*c.Branches().BranchAt(0)), (Medals{4, 1, 0, 0, 0}));
}

TEST(MedalTable, RankSharesPlacesForEqualMedalsAndRestoresCodeOrder) {
    struct Case {
        const char* what;
        std::vector<std::array<int16_t, 3>> medals;  // for codes B1, B2, ... in that order
        std::vector<int16_t> places;
    };
    // Gold is compared first, then silver, then bronze; lower medals never outweigh higher ones,
    // so 1/1/0 beats 1/0/9. Equal rows share a place and the following places are skipped: in the
    // first case two branches share 2, and the one without medals gets 4, not 3.
    const Case cases[] = {
        {"draft ladder", {{0, 0, 0}, {1, 5, 0}, {2, 0, 0}, {1, 5, 0}}, {4, 2, 1, 2}},
        {"silver decides", {{1, 0, 9}, {1, 1, 0}}, {2, 1}},
        {"bronze decides, then a tie", {{0, 0, 1}, {0, 0, 2}, {0, 0, 2}}, {3, 1, 1}},
        {"no medals at all", {{0, 0, 0}, {0, 0, 0}}, {1, 1}},
    };
    for (const Case& c : cases) {
        BranchCollection branches;
        for (std::size_t i = 0; i < c.medals.size(); ++i)
            branches.Insert(
                MakeBranch("B" + std::to_string(i + 1), "", c.medals[i][0], c.medals[i][1], c.medals[i][2]));
        RankBranches(branches);
        EXPECT_EQ(branches.Mode(), branch_order::kByCode) << c.what;
        // Index i stands for code B(i+1) only if ranking has put the collection back into code
        // order. The cases stay below ten branches, since B10 would come before B2 in text order.
        for (std::size_t i = 0; i < c.places.size(); ++i) {
            ASSERT_EQ(branches.BranchAt(static_cast<int>(i))->Code(), "B" + std::to_string(i + 1)) << c.what;
            EXPECT_EQ(branches.BranchAt(static_cast<int>(i))->MedalPlace(), c.places[i]) << c.what << " B" << i + 1;
        }
    }
}

TEST(MedalTable, LinesHaveFixedColumns) {
    BranchCollection branches;
    auto first = MakeBranch("AB", "Aachen-Burtscheid", 12, 3, 0);
    first->SetStarters(27);
    first->SetMedalPlace(1);
    branches.Insert(std::move(first));
    auto wide = MakeBranch("ZWEIT", "Ortsgruppe Zweibr\201cken-Ixheimer", 1, 0, 1000);  // 31 characters, cut
    wide->SetStarters(-3);
    wide->SetMedalPlace(1000);
    branches.Insert(std::move(wide));

    // A row is 56 characters: 3 for the place, a blank, 5 for the code, four numbers of 4 each, a
    // blank and 30 for the name. Numbers keep their last three characters, so 1000 prints as 000.
    EXPECT_EQ(MedalTableLine(branches, 0), "Pl. Abk.   TN  Go  Si  Br Gliederung                    ");
    EXPECT_EQ(MedalTableLine(branches, 1), "  1 AB     27  12   3   0 Aachen-Burtscheid             ");
    EXPECT_EQ(MedalTableLine(branches, 2), "000 ZWEIT  -3   1   0 000 Ortsgruppe Zweibr\201cken-Ixheime");
    for (int line = 0; line <= 2; ++line) EXPECT_EQ(MedalTableLine(branches, line).size(), 56u) << line;
}

}  // namespace
}  // namespace vivure
