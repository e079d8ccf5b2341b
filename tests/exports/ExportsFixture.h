#pragma once
// The output tests' samples, grown by what the new exports must handle:
// classes of 0 and 4 disciplines, a class named like the medal sheet, one
// whose sheet name differs from another's only in case, a name that looks
// like a formula, commas and quotes.
#include <climits>
#include <memory>

#include "files/LXFile.h"
#include "foundation/MemoryStream.h"
#include "output/ExportSample.h"
#include "support/ResultFileBuilder.h"
#include "support/TestSupport.h"

namespace vivure::test {

constexpr const char* kFormulaName = "=SUMME(A1)";
constexpr const char* kQuotedFirstName = "Komma, \"Zitat\"";

inline ExportSample MixedIndividualSample() {
    ExportSample s = MakeIndividualSample();
    Competition& c = *s.competition;
    AddSampleAgeClass(c, "Medaillenspiegel", 1950, 1960, age_class_flags::kWithHlw, 0);
    AddSampleAgeClass(c, "ak 12", 1985, 1985, age_class_flags::kFemale, 4);

    SampleValues formula;
    formula.name = kFormulaName;
    formula.firstName = kQuotedFirstName;
    formula.birthDate = "1955";
    formula.branch = "BS";
    formula.ageClass = "Medaillenspiegel";
    formula.hlwPoints = -200;
    formula.place = 1;
    AddSampleParticipant(c, formula);

    SampleValues nowak;
    nowak.name = "Nowak";
    nowak.firstName = "Zo\x89";  // Zoë
    nowak.birthDate = "85";
    nowak.branch = "HH";
    nowak.ageClass = "ak 12";
    nowak.flags = participant_flags::kFemale;
    nowak.total = 200000;
    nowak.place = 1;
    nowak.times = {8345, 0, 359999, 12000, 0};
    nowak.penalties = {2, 0, 0, -4, 0};
    nowak.points = {50000, 0, 100000, 0, 0};
    nowak.heats = {7, 0, 1, 2, 0};
    nowak.lanes = {8, 0, 1, 2, 0};
    nowak.hlwPoints = 999;  // counted, though the class shows no HLW
    AddSampleParticipant(c, nowak);
    return s;
}

}  // namespace vivure::test

namespace vivure::test {

// A result file as damage leaves it: every text with the length byte 255
// over the garbage behind it (control bytes, NULs), discipline counts and
// flags at their limits, extreme times, penalties, heats, lanes and HLW
// values, settings out of range, and one class filled up to the file size
// limit. Loaded by the model, as the exports get it.
inline std::unique_ptr<Competition> DamagedCompetition(bool team) {
    ResultFileDraft draft = RichCompetitionDraft(11, team);
    namespace cl = competition_layout;
    namespace al = age_class_layout;
    namespace pl = participant_layout;
    namespace dl = discipline_layout;
    uint8_t* c = draft.competition.data();
    for (const std::size_t text : {cl::kTitle, cl::kOrganiser, cl::kHost, cl::kDateText, cl::kVenue}) c[text] = 255;
    PutInt16(c + cl::kLanes, 32767);
    PutInt16(c + cl::kPoolLength, -1);
    const std::array<int16_t, 4> counts = {32767, -32768, 5, 0};
    for (std::size_t k = 0; k < draft.ageClasses.size(); ++k) {
        AgeClassDraft& ageClass = draft.ageClasses[k];
        uint8_t* b = ageClass.block.data();
        b[al::kName] = 255;
        PutInt16(b + al::kDisciplineCount, counts[k % counts.size()]);
        PutInt16(b + al::kFlags, k == 2 ? int16_t{-1} : int16_t{2});
        PutInt16(b + al::kBirthYearFrom, k == 0 ? int16_t{-32768} : int16_t{32767});
        for (int n = 0; n < 5; ++n) {
            uint8_t* d = b + al::kDisciplines + dl::kSize * static_cast<std::size_t>(n);
            d[dl::kName] = d[dl::kFormula] = d[dl::kRuleSet] = 255;
        }
        for (std::size_t i = 0; i < ageClass.participants.size(); ++i) {
            uint8_t* p = ageClass.participants[i].bytes.data();
            for (const std::size_t text : {pl::kName, pl::kFirstName, pl::kBirthDate, pl::kBranchCode}) p[text] = 255;
            const int32_t extreme = i % 2 == 0 ? INT32_MAX : INT32_MIN;
            PutInt32(p + pl::kTimes, extreme);
            PutInt32(p + pl::kTimes + 4, -1);
            PutInt16(p + pl::kPenalties, i % 3 == 0 ? int16_t{-32768} : int16_t{32767});
            PutInt16(p + pl::kHeats, -32768);
            PutInt16(p + pl::kLanes, 32767);
            PutInt32(p + pl::kHlwPoints, extreme);
            PutInt16(p + pl::kHlwTime, -32768);
        }
    }
    for (auto& branch : draft.branches) branch[0] = branch[6] = 255;
    // Participants as many as the size limit lets in.
    AgeClassDraft& full = draft.ageClasses.front();
    while (BuildResultFile(draft).size() + 182 <= 85000) full.participants.push_back(full.participants.back());
    MemoryStream stream(BuildResultFile(draft));
    MessageCapture quiet;
    auto competition = LoadCompetitionFromStream(stream);
    if (!competition) throw std::runtime_error("the damaged file did not load");
    return competition;
}

}  // namespace vivure::test
