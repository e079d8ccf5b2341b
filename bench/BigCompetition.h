/*
 * Builds a synthetic competition of four age classes with five disciplines each, deals out
 * participants until an estimate of the saved size nears the target, and can serialise a
 * competition into bytes in memory. The values come from loop counters and constants, so the same
 * arguments give the same data on every run. The scoring flag changes the disciplines but not the
 * number of participants.
 */
#pragma once
// A competition whose result file comes close to the 85000-byte limit, for
// the benchmarks.
#include <memory>
#include <string>

#include "files/ResultFileWriter.h"
#include "foundation/MemoryStream.h"
#include "model/Competition.h"

namespace vivure::bench {

inline std::unique_ptr<Competition> BigCompetition(bool formulaScoring, std::size_t targetBytes = 84500) {
    auto c = std::make_unique<Competition>();
    c->SetTitle("Landesmeisterschaften im Rettungsschwimmen");
    for (int k = 0; k < 4; ++k) {
        std::array<DisciplineRecord, 5> d{};
        for (int n = 0; n < 5; ++n) {
            d[static_cast<std::size_t>(n)].SetName("Disziplin " + std::to_string(n + 1));
            if (formulaScoring) {
                d[static_cast<std::size_t>(n)].SetKind(scoring_kind::kFormula);
                d[static_cast<std::size_t>(n)].SetFormula("1000*EXP(LN(V1/T)*1.5)+NEG(T-V1)*V2-SP*100");
            } else {
                d[static_cast<std::size_t>(n)].SetKind(scoring_kind::kCurve);
            }
            d[static_cast<std::size_t>(n)].SetValue(1, 3000 + 500 * n);
            d[static_cast<std::size_t>(n)].SetValue(2, 50);
        }
        auto ageClass = std::make_unique<AgeClass>();
        ageClass->SetAgeClassPreset("AK " + std::to_string(12 + k), static_cast<int16_t>(80 + k),
                                    static_cast<int16_t>(80 + k), static_cast<int16_t>(2 | (k & 1)), 5, d);
        ageClass->Entry(1).SetRecordTime(2900);
        c->Insert(std::move(ageClass));
    }
    // Participants go round the age classes until the file is nearly full.
    std::size_t size = 763 + 4 * (2 + 2785 + 7);
    // The estimate starts at 763 + 4 * 2794 = 11939 bytes and grows by 182 per participant. The
    // default target of 84500 gives 398 participants and an estimate of 84375; a target below
    // 12121 gives none.
    for (int i = 0; size + 182 <= targetBytes; ++i, size += 182) {
        AgeClass& ageClass = *c->AgeClassAt(i % 4);
        auto p = std::make_unique<Participant>();
        p->SetName("Teilnehmer" + std::to_string(i));
        p->SetFirstName("Vorname");
        // Participant i goes into class i % 4, so the birth year 80 to 83 matches the 80 + k
        // passed for that class.
        p->SetBirthDateText("01.01.8" + std::to_string(i % 4));
        p->SetBranchCode("OG" + std::to_string(i % 20));
        for (int n = 1; n <= 5; ++n) p->SetTime(n, 2800 + 500 * (n - 1) + (i * 37 + n * 11) % 900);
        p->SetHlwPoints(1500 + i % 300);
        ageClass.InsertParticipant(std::move(p));
    }
    return c;
}

inline std::vector<uint8_t> FileBytes(const Competition& c) {
    MemoryStream stream;
    WriteCompetition(c, stream);
    return stream.Bytes();
}

}  // namespace vivure::bench
