// The digests of what the print layout shows of each age class: which age
// classes changed between two versions, and the kept text, which counts as
// nothing kept when it is damaged.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exports/ExportsFixture.h"
#include "exports/PrintDigests.h"
#include "model/AgeClass.h"
#include "model/Competition.h"
#include "model/Participant.h"

namespace vivure {
namespace {

std::vector<int> Changed(const Competition& now, const Competition& before) {
    return ChangedAgeClasses(PrintDigestsOf(now), PrintDigestsOf(before));
}

TEST(PrintDigests, WhatThePrintShowsDecidesWhetherAnAgeClassChanged) {
    const auto before = test::MixedIndividualSample();
    ASSERT_GE(before.competition->Count(), 2);
    EXPECT_EQ(Changed(*before.competition, *before.competition), std::vector<int>{});
    EXPECT_EQ(PrintDigestsOf(*before.competition).competition,
              PrintDigestsOf(*test::MixedIndividualSample().competition).competition);

    // The age classes with participants.
    std::vector<int> filled;
    for (int k = 0; k < before.competition->Count(); ++k)
        if (before.competition->AgeClassAt(k)->Count() > 0) filled.push_back(k);
    ASSERT_GE(filled.size(), 2u);
    // Each change returns whether the print shows it: a time only where the
    // age class has disciplines.
    struct Case {
        const char* what;
        bool (*change)(AgeClass&);
    };
    const Case cases[] = {
        {"a time",
         [](AgeClass& a) {
             a.ParticipantAt(0)->SetTime(1, 4321);
             return a.UsedDisciplineCount() > 0;
         }},
        {"a first name",
         [](AgeClass& a) {
             a.ParticipantAt(0)->SetFirstName("Neu");
             return true;
         }},
        {"a branch",
         [](AgeClass& a) {
             a.ParticipantAt(0)->SetBranchCode("XY");
             return true;
         }},
        {"the same time again",
         [](AgeClass& a) {
             a.ParticipantAt(0)->SetTime(1, a.ParticipantAt(0)->Time(1));
             return false;
         }},
    };
    for (const Case& c : cases)
        for (const int k : filled) {
            auto now = test::MixedIndividualSample();
            const bool shown = c.change(*now.competition->AgeClassAt(k));
            EXPECT_EQ(Changed(*now.competition, *before.competition), shown ? std::vector<int>{k} : std::vector<int>{})
                << c.what << " in " << k;
        }
    // The title names the competition: another one is not a version of it.
    auto renamed = test::MixedIndividualSample();
    renamed.competition->SetTitle("Anderer Titel");
    EXPECT_NE(PrintDigestsOf(*renamed.competition).competition, PrintDigestsOf(*before.competition).competition);
}

TEST(PrintDigests, AgeClassesOfTheSameNameAreToldApartByTheirOrder) {
    // Two of the name "AK 12" (a result file may hold them), then "Offen".
    const PrintDigests was{7, {{12, 100}, {12, 200}, {99, 300}}};
    PrintDigests now = was;
    now.ageClasses[1].rows ^= 1;
    EXPECT_EQ(ChangedAgeClasses(now, was), std::vector<int>{1});
    // A third of the name, and one the earlier version did not have.
    now = was;
    now.ageClasses.push_back(was.ageClasses[0]);
    now.ageClasses.push_back({12345, 678});
    EXPECT_EQ(ChangedAgeClasses(now, was), (std::vector<int>{3, 4}));
    // Moved, not changed; the two of one name keep their order.
    now = was;
    std::swap(now.ageClasses[1], now.ageClasses[2]);
    EXPECT_EQ(ChangedAgeClasses(now, was), std::vector<int>{});
}

TEST(PrintDigests, TheKeptTextReadsBackAndADamagedOneIsNone) {
    const PrintDigests digests = PrintDigestsOf(*test::MixedIndividualSample().competition);
    const std::string text = PrintDigestsText(digests);
    const std::optional<PrintDigests> back = PrintDigestsFromText(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->competition, digests.competition);
    EXPECT_EQ(ChangedAgeClasses(*back, digests), std::vector<int>{});
    EXPECT_EQ(back->ageClasses.size(), digests.ageClasses.size());
    const std::string damaged[] = {
        "",
        "xyz",
        text.substr(0, text.size() - 1),
        text + "\n0123456789abcdef;0123456789abcdef",
        text + "\n0123456789ABCDEF:0123456789abcdef",
        "0123456789abcdef0\n",
        std::string("0123456789abcde\0", 16),
    };
    for (const std::string& d : damaged) EXPECT_FALSE(PrintDigestsFromText(d)) << d;
    EXPECT_TRUE(PrintDigestsFromText("0123456789abcdef"));
}

}  // namespace
}  // namespace vivure
