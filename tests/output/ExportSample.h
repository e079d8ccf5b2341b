/*
 * Sets up competitions through the model's own calls and pairs them with hand-written rows, so an
 * exporter can be checked without trusting its formatting. MakeIndividualSample and MakeTeamSample
 * set the kind, add the age classes and then the participants; the order matters, since
 * AddSampleParticipant asks for the kind and a participant names its age class. Expected rows are
 * found by name, while RowOrder asks the model for the sequence. Changing a raw value means
 * changing its text in the expected row as well.
 */
#pragma once
// A small competition for the table exports, with every value fixed after
// the model has placed the participants, and the 35 texts each row must carry.
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "model/AgeClass.h"
#include "model/Competition.h"
#include "model/Participant.h"

namespace vivure::test {

using ExpectedRow = std::array<std::optional<std::string>, 35>;

// The column (field) names, written out once for both exports.
// clang-format off
inline const std::array<std::string, 35> kIndividualColumnNames = {
    "NAME",   "VORNAME", "GEBDATUM", "GESAMTPKT", "PLATZ",   "ALTERSKL", "GLIEDERUNG",
    "ZEIT1",  "ABZUG1",  "PUNKTE1",  "LAUF1",     "BAHN1",   "ZEIT2",    "ABZUG2",
    "PUNKTE2", "LAUF2",  "BAHN2",    "ZEIT3",     "ABZUG3",  "PUNKTE3",  "LAUF3",
    "BAHN3",  "ZEIT4",   "ABZUG4",   "PUNKTE4",   "LAUF4",   "BAHN4",    "ZEIT5",
    "ABZUG5", "PUNKTE5", "LAUF5",    "BAHN5",     "HLW",     "HLWZEIT",  "HLWBAHN",
};
// clang-format on

inline std::array<std::string, 35> TeamColumnNames() {
    // Works on a copy, so the individual names stay as they are; from column 3 on both kinds share
    // them.
    auto names = kIndividualColumnNames;
    names[0] = "ORTSGRUPPE";
    names[1] = "ZUSATZ";
    names[2] = "TEILN";
    return names;
}

struct ExportSample {
    // Held by pointer, so the Competition keeps its address when a sample is moved and references
    // to it stay good. It also makes the sample movable but not copyable.
    std::unique_ptr<Competition> competition = std::make_unique<Competition>();
    // Names must differ within a sample, or one row would overwrite the other. nullopt stands for
    // a column without a value, an empty string for a value that is blank.
    std::map<std::string, ExpectedRow> expected;  // by name (team name)

    // The names in the order the rows must come: age classes in the
    // competition's order, participants in display order.
    std::vector<std::string> RowOrder() const {
        // The map sorts by name and so cannot give this order. An age class with nobody in it adds
        // nothing, as with the middle one of the individual sample.
        std::vector<std::string> names;
        for (int a = 0; a < competition->Count(); ++a)
            for (int i = 0; i < competition->AgeClassAt(a)->Count(); ++i)
                names.push_back(competition->AgeClassAt(a)->ParticipantAt(i)->Name());
        return names;
    }
};

inline void AddSampleAgeClass(Competition& competition, const std::string& name, int16_t from, int16_t to,
                              int16_t flags, int16_t disciplines) {
    // All five slots get the same linear scoring, also those beyond the number given in
    // disciplines.
    std::array<DisciplineRecord, 5> records{};
    for (auto& r : records) {
        r.SetKind(scoring_kind::kLinear);
        r.SetValue(1, 200000);
    }
    auto ageClass = std::make_unique<AgeClass>();
    ageClass->SetAgeClassPreset(name, from, to, flags, disciplines, records);
    competition.Insert(std::move(ageClass));
}

// Raw values as the model takes them. For a team, name is the team name, firstName the addition,
// and birthDate goes unused. Times count hundredths of a second, points hundredths of a point;
// hlwTime holds minutes and seconds as decimal digits, so 123 means 01:23 and not 123 seconds.
// What a sample leaves alone stays zero or empty.
struct SampleValues {
    std::string name, firstName, birthDate, branch, ageClass;
    int16_t flags = 0;
    int32_t total = 0;
    int16_t place = 0;
    std::array<int32_t, 5> times{}, points{};
    std::array<int16_t, 5> penalties{}, heats{}, lanes{};
    int32_t hlwPoints = 0;
    int16_t hlwTime = 0, hlwLane = 0;
};

inline void AddSampleParticipant(Competition& competition, const SampleValues& v) {
    auto p = std::make_unique<Participant>();
    // The setters differ by kind, so SetKind must have been called on the competition before.
    if (competition.IsIndividual()) {
        p->SetName(v.name);
        p->SetFirstName(v.firstName);
        p->SetBirthDateText(v.birthDate);
    } else {
        p->SetTeamName(v.name);
        p->SetAddition(v.firstName);
    }
    p->SetBranchCode(v.branch);
    p->SetAgeClassName(v.ageClass);
    p->SetFlags(v.flags);
    // The model numbers the disciplines from 1, the arrays from 0.
    for (int n = 1; n <= 5; ++n) {
        p->SetTime(n, v.times[n - 1]);
        p->SetPenalty(n, v.penalties[n - 1]);
        p->SetHeat(n, v.heats[n - 1]);
        p->SetLane(n, v.lanes[n - 1]);
    }
    p->SetHlwPoints(v.hlwPoints);
    p->SetHlwTime(v.hlwTime);
    p->SetHlwLane(v.hlwLane);
    // A null result means the participant was accepted. Throwing stops the test at once, where a
    // refusal would otherwise show up later as a missing row.
    if (competition.AddParticipant(std::move(p)) != nullptr) throw std::runtime_error("sample participant refused");

    // Points, total and place are the model's to compute; fix them so the
    // expected texts do not depend on the scoring.
    for (int a = 0; a < competition.Count(); ++a)
        for (int i = 0; i < competition.AgeClassAt(a)->Count(); ++i) {
            // p has been moved from, so the participant is looked up again by name across the age
            // classes.
            Participant& q = *competition.AgeClassAt(a)->ParticipantAt(i);
            if (q.Name() != v.name) continue;
            q.SetTotalPoints(v.total);
            q.SetPlace(v.place);
            for (int n = 1; n <= 5; ++n) q.SetPoints(n, v.points[n - 1]);
        }
}

// "Straße" (0xE1), "Çelik" (0x80), "José" (0x82), "Jürgen" (0x81) in three age
// classes, the middle one empty; a disqualification, not-started and
// not-finished codes, out-of-competition, an HLW of its own.
inline ExportSample MakeIndividualSample() {
    ExportSample s;
    Competition& c = *s.competition;
    c.SetKind(competition_kind::kIndividual);
    AddSampleAgeClass(c, "AK 12", 1985, 1985, 0, 2);
    AddSampleAgeClass(c, "AK 13/14", 1983, 1984, 0, 3);
    AddSampleAgeClass(c, "Offene Klasse m\x84nnlich", 1900, 1982, age_class_flags::kWithHlw, 5);

    SampleValues strasse;
    // Octal escapes stand where the next letter is also a hex digit: with a hex escape the e would
    // be read as part of the number.
    strasse.name = "Stra\341e";
    strasse.firstName = "J\x81rgen";
    strasse.birthDate = "1985";
    strasse.branch = "BS";
    strasse.ageClass = "AK 12";
    strasse.total = 12345;
    strasse.place = 1;
    // 6107 hundredths are 61.07 seconds, written 1:01,07. At ten minutes the text drops its last
    // digit and stays at seven characters: 60000 gives 10:00,0.
    strasse.times = {6107, 60000, 0, 0, 0};
    strasse.penalties = {0, 5, 0, 0, 0};
    strasse.points = {5005, 7340, 0, 0, 0};
    strasse.heats = {2, 1, 0, 0, 0};
    strasse.lanes = {3, 6, 0, 0, 0};
    AddSampleParticipant(c, strasse);
    // clang-format off
    s.expected[strasse.name] = {"Stra\341e", "J\x81rgen", "1985", "123,45", "1", "AK 12", "BS",
                                "1:01,07", "0", "50,05", "2", "3",
                                "10:00,0", "5", "73,40", "1", "6",
                                "0:00,00", "0", "0,00", "0", "0",
                                "0:00,00", "0", "0,00", "0", "0",
                                "0:00,00", "0", "0,00", "0", "0",
                                "0,00", "00:00", "0"};
    // clang-format on

    SampleValues celik;
    celik.name = "\200elik";
    celik.firstName = "Deniz";
    celik.birthDate = "12.03.1985";
    celik.branch = "HH";
    celik.ageClass = "AK 12";
    // The expected row still carries the stored place 2; it has no mark for being out of
    // competition.
    celik.flags = participant_flags::kOutOfCompetition;
    celik.total = 9990;
    celik.place = 2;
    // Five hundredths are written out as 0:00,05, although the -2 below turns the penalty beside
    // them into "n.a.".
    celik.times = {7000, 5, 0, 0, 0};
    celik.penalties = {0, -2, 0, 0, 0};
    celik.points = {9990, 0, 0, 0, 0};
    celik.heats = {1, 1, 0, 0, 0};
    celik.lanes = {4, 2, 0, 0, 0};
    AddSampleParticipant(c, celik);
    // clang-format off
    s.expected[celik.name] = {"\200elik", "Deniz", "12.03.1985", "99,90", "2", "AK 12", "HH",
                              "1:10,00", "0", "99,90", "1", "4",
                              "0:00,05", "n.a.", "0,00", "1", "2",
                              "0:00,00", "0", "0,00", "0", "0",
                              "0:00,00", "0", "0,00", "0", "0",
                              "0:00,00", "0", "0,00", "0", "0",
                              "0,00", "00:00", "0"};
    // clang-format on

    SampleValues jose;
    jose.name = "Garc\241a";
    jose.firstName = "Jos\x82";
    jose.birthDate = "1970";
    jose.branch = "M";
    jose.ageClass = "Offene Klasse m\x84nnlich";
    jose.total = 30005;
    jose.place = 1;
    // 3599 stays below the minute, 0:35,99, and 9999 passes it, 1:39,99.
    jose.times = {3599, 12000, 4510, 9999, 100};
    jose.penalties = {-1, 0, 12, 0, 0};
    // These five add up to the total of 30005 above; the HLW points below are not part of it.
    jose.points = {1234, 10000, 9000, 8000, 1771};
    jose.heats = {1, 2, 3, 4, 5};
    jose.lanes = {6, 5, 4, 3, 2};
    jose.hlwPoints = 1550;
    jose.hlwTime = 123;
    jose.hlwLane = 4;
    AddSampleParticipant(c, jose);
    // clang-format off
    s.expected[jose.name] = {"Garc\241a", "Jos\x82", "1970", "300,05", "1", "Offene Klasse m\x84nnlich", "M",
                             "0:35,99", "disq.", "12,34", "1", "6",  // the stored points despite the code
                             "2:00,00", "0", "100,00", "2", "5",
                             "0:45,10", "12", "90,00", "3", "4",
                             "1:39,99", "0", "80,00", "4", "3",
                             "0:01,00", "0", "17,71", "5", "2",
                             "15,50", "01:23", "4"};
    // clang-format on

    SampleValues mueller;
    mueller.name = "M\x81ller";
    mueller.firstName = "";
    mueller.birthDate = "";
    mueller.branch = "";
    mueller.ageClass = "Offene Klasse m\x84nnlich";
    mueller.total = 0;
    mueller.place = 2;
    mueller.times = {0, 0, 0, 0, 0};
    // -4 reads "n.er." and -3 reads "n.a.", the same text that -2 gives in an earlier row.
    mueller.penalties = {-4, -3, 0, 0, 0};
    // Negative HLW points are codes too: -400 reads "n.er.", and -150 in the team sample reads
    // "disq.".
    mueller.hlwPoints = -400;
    // Gives 123:45, six characters and one more than the DBF field for it holds, so that export
    // has to cut the text.
    mueller.hlwTime = 12345;
    mueller.hlwLane = 12;
    AddSampleParticipant(c, mueller);
    // clang-format off
    s.expected[mueller.name] = {"M\x81ller", "", "", "0,00", "2", "Offene Klasse m\x84nnlich", "",
                                "0:00,00", "n.er.", "0,00", "0", "0",
                                "0:00,00", "n.a.", "0,00", "0", "0",
                                "0:00,00", "0", "0,00", "0", "0",
                                "0:00,00", "0", "0,00", "0", "0",
                                "0:00,00", "0", "0,00", "0", "0",
                                "n.er.", "123:45", "12"};
    // clang-format on
    return s;
}

// Teams: a 30-character team name, an addition, no value in column 2.
inline ExportSample MakeTeamSample() {
    ExportSample s;
    Competition& c = *s.competition;
    c.SetKind(competition_kind::kTeam);
    AddSampleAgeClass(c, "Jugend", 1980, 1990, 0, 4);
    AddSampleAgeClass(c, "Senioren", 1900, 1979, age_class_flags::kWithHlw, 1);

    SampleValues toelz;
    // Fills a team's 30-byte name field in the DBF to its last byte, leaving no room for a zero
    // byte behind it.
    toelz.name = "OG Bad T\x94lz-Wolfratshausen e.V";  // 30 characters
    toelz.firstName = "I";
    toelz.branch = "BY";
    toelz.ageClass = "Jugend";
    toelz.total = 45678;
    toelz.place = 1;
    // 45678 hundredths are 7 minutes and 36.78 seconds, written 7:36,78.
    toelz.times = {12345, 23456, 34567, 45678, 0};
    // The -1 in the third slot does not touch the stored points, so "disq." stands beside
    // "120,00".
    toelz.penalties = {0, 0, -1, 0, 0};
    toelz.points = {10000, 11000, 12000, 12678, 0};
    toelz.heats = {1, 1, 2, 2, 0};
    toelz.lanes = {1, 2, 3, 4, 0};
    AddSampleParticipant(c, toelz);
    // clang-format off
    s.expected[toelz.name] = {"OG Bad T\x94lz-Wolfratshausen e.V", "I", std::nullopt, "456,78", "1", "Jugend", "BY",
                              "2:03,45", "0", "100,00", "1", "1",
                              "3:54,56", "0", "110,00", "1", "2",
                              "5:45,67", "disq.", "120,00", "2", "3",
                              "7:36,78", "0", "126,78", "2", "4",
                              "0:00,00", "0", "0,00", "0", "0",
                              "0,00", "00:00", "0"};
    // clang-format on

    SampleValues koeln;
    koeln.name = "K\x94ln-S\201d";
    koeln.firstName = "Stra\341enmannschaft";
    koeln.branch = "NR";
    koeln.ageClass = "Senioren";
    koeln.total = 500;
    koeln.place = 1;
    koeln.times = {9000, 0, 0, 0, 0};
    // No penalties are set for this team; the zeros SampleValues starts with come out as "0".
    koeln.points = {500, 0, 0, 0, 0};
    koeln.heats = {3, 0, 0, 0, 0};
    koeln.lanes = {5, 0, 0, 0, 0};
    koeln.hlwPoints = -150;
    // Five seconds, filled up with zeros to 00:05.
    koeln.hlwTime = 5;
    koeln.hlwLane = 1;
    AddSampleParticipant(c, koeln);
    // clang-format off
    s.expected[koeln.name] = {"K\x94ln-S\201d", "Stra\341enmannschaft", std::nullopt, "5,00", "1", "Senioren",
                              "NR",
                              "1:30,00", "0", "5,00", "3", "5",
                              "0:00,00", "0", "0,00", "0", "0",
                              "0:00,00", "0", "0,00", "0", "0",
                              "0:00,00", "0", "0,00", "0", "0",
                              "0:00,00", "0", "0,00", "0", "0",
                              "disq.", "00:05", "1"};
    // clang-format on
    return s;
}

}  // namespace vivure::test
