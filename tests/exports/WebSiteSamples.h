/*
 * Builds competitions in memory from a few literal values, so that a test spells out only the
 * swimmers it needs. An age class has to be in the competition before its swimmers, who name it by
 * text. The competition owns what is added, and a lookup by name hands back a reference into it,
 * which a test can use to change a swimmer afterwards.
 */
#pragma once
// Small competitions for the tests of the results web site: age classes
// with named disciplines, swimmers with times, states, heats and lanes.
#include <array>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "exports/ExportsFixture.h"

namespace vivure::test {

inline void AddNamedAgeClass(Competition& competition, const std::string& name,
                             const std::vector<std::string>& disciplines) {
    // Callers pass at most five names: five records exist, while the count handed on below is that
    // of the names. Records past the last name stay unnamed but still get a kind and a value.
    std::array<DisciplineRecord, 5> records{};
    for (std::size_t n = 0; n < records.size(); ++n) {
        records[n].SetKind(scoring_kind::kLinear);
        records[n].SetValue(1, 200000);
        if (n < disciplines.size()) records[n].SetName(disciplines[n]);
    }
    auto ageClass = std::make_unique<AgeClass>();
    ageClass->SetAgeClassPreset(name, 1985, 1986, 0, static_cast<int16_t>(disciplines.size()), records);
    competition.Insert(std::move(ageClass));
}

struct Swimmer {
    const char* name;
    const char* ageClass;
    std::array<int32_t, 3> times;
    // The times and penalties must be given for each swimmer; branch, heats and lanes may be left
    // off and then take their defaults.
    std::array<int16_t, 3> penalties;
    const char* branch = "OG A";
    std::array<int16_t, 3> heats{};
    std::array<int16_t, 3> lanes{};
};

inline void AddSwimmer(Competition& competition, const Swimmer& s) {
    test::SampleValues v;
    v.name = s.name;
    v.firstName = "Vorname";
    v.birthDate = "85";
    v.branch = s.branch;
    v.ageClass = s.ageClass;
    for (std::size_t n = 0; n < 3; ++n) {
        v.times[n] = s.times[n];
        v.penalties[n] = s.penalties[n];
        v.heats[n] = s.heats[n];
        v.lanes[n] = s.lanes[n];
    }
    test::AddSampleParticipant(competition, v);
}

// Returns the first match in the order of the age classes. A missing name throws, so a mistyped
// one ends the test with its name instead of a null pointer.
inline Participant& SwimmerNamed(Competition& competition, const std::string& name) {
    for (int a = 0; a < competition.Count(); ++a)
        for (int i = 0; i < competition.AgeClassAt(a)->Count(); ++i)
            if (competition.AgeClassAt(a)->ParticipantAt(i)->Name() == name)
                return *competition.AgeClassAt(a)->ParticipantAt(i);
    throw std::runtime_error("no swimmer " + name);
}

// Two age classes: "AK 12" swims two disciplines, "AK 13" three.
inline std::unique_ptr<Competition> TwoClasses() {
    auto c = std::make_unique<Competition>();
    c->SetKind(competition_kind::kIndividual);
    c->SetTitle("Stadtmeisterschaft");
    AddNamedAgeClass(*c, "AK 12", {"50 m Hindernis", "50 m Retten"});
    AddNamedAgeClass(*c, "AK 13", {"50 m Hindernis", "100 m Lifesaver", "50 m Retten"});
    AddSwimmer(*c, {"Albers", "AK 12", {4000, 0, 0}, {0, 0, 0}});
    AddSwimmer(*c, {"Brandt", "AK 12", {4100, 5000, 0}, {0, 0, 0}});
    AddSwimmer(*c, {"Claasen", "AK 13", {3900, 8000, 4500}, {0, 0, 0}});
    return c;
}

}  // namespace vivure::test
