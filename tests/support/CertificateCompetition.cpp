/*
 * Builds a competition in memory from a test's texts, classes and people, saves it as a result
 * file in the given folder and returns the path. Each class is inserted into the competition first
 * and then filled through a plain pointer. The individual flag decides both the kind of
 * competition and which name fields a participant gets.
 */
#include "support/CertificateCompetition.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "files/ExportDispatch.h"
#include "files/LXFile.h"
#include "model/AgeClass.h"
#include "model/Competition.h"

namespace vivure::test {

std::string WriteCertificateCompetition(const TempDir& dir, const CertificateClasses& classes, bool individual,
                                        const CompetitionTexts& texts) {
    Competition competition;
    competition.SetTitle(texts.title);
    competition.SetKind(individual ? competition_kind::kIndividual : competition_kind::kTeam);
    competition.SetOrganiser(texts.organiser);
    competition.SetHost(texts.host);
    competition.SetDateText(texts.date);
    competition.SetVenue(texts.venue);
    // Two-digit first birth year of a class. Each class spans two years and the next starts behind
    // it: 80 to 81, then 82 to 83.
    int16_t year = 80;
    for (const auto& [name, people] : classes) {
        std::array<DisciplineRecord, 5> records;
        for (int n = 0; n < 5; ++n) {
            records[static_cast<std::size_t>(n)].SetName("Strecke " + std::to_string(n + 1));
            records[static_cast<std::size_t>(n)].SetKind(scoring_kind::kCurve);
            records[static_cast<std::size_t>(n)].SetValue(1, 2700);
        }
        auto ageClass = std::make_unique<AgeClass>();
        ageClass->SetAgeClassPreset(name, year, static_cast<int16_t>(year + 1), 0, 1, records);
        // Taken before the move, which leaves ageClass empty; the competition owns the object from
        // then on.
        AgeClass* inserted = ageClass.get();
        competition.Insert(std::move(ageClass));
        for (const CertificatePerson& person : people) {
            auto p = std::make_unique<Participant>();
            if (individual) {
                p->SetName(person.name);
                p->SetFirstName(person.firstName);
                // The first year of the class, so the person belongs to it: 80 gives 01.01.1980.
                // This needs a two-digit year, which holds for up to ten classes.
                p->SetBirthDateText("01.01.19" + std::to_string(year));
            } else {
                p->SetTeamName(person.name);
            }
            p->SetBranchCode(texts.branch);
            p->SetTime(1, person.time);
            if (person.outOfCompetition) p->SetFlags(participant_flags::kOutOfCompetition);
            inserted->Insert(std::move(p));
        }
        year = static_cast<int16_t>(year + 2);
    }
    const std::string file = dir.File("wettkampf.erg");
    // A failed save marks the calling test as failed but does not stop it; the path is returned
    // either way.
    EXPECT_TRUE(SaveCompetition(file, competition, save_format::kResultFile, {}));
    return file;
}

}  // namespace vivure::test
