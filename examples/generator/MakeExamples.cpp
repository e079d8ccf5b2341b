// Writes the sample result files of examples/ from invented data, through
// the model and the result-file writer.
//   make-examples OUTPUT_FOLDER
#include <array>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "files/ResultFileWriter.h"
#include "foundation/FileStream.h"
#include "model/Competition.h"

namespace {

using namespace vivure;

// Builds one discipline by value. Code and rule set are fixed here, so the samples differ only in
// name, kind, the two values and, where one is passed, the formula.
DisciplineRecord Discipline(const std::string& name, int16_t kind, int32_t v1, int32_t v2,
                            const std::string& formula = "") {
    DisciplineRecord d;
    d.SetName(name);
    d.SetKind(kind);
    d.SetValue(1, v1);
    d.SetValue(2, v2);
    d.SetFormula(formula);
    d.SetCode(14);
    d.SetRuleSet("Regelwerk 99");
    return d;
}

// One row of the sample tables. Index 0 of times and penalties belongs to discipline 1. There are
// always five slots, and a class with fewer disciplines leaves its last ones at 0. In these tables
// a negative penalty stands beside a time of 0 in the same slot.
struct Person {
    const char* name;
    const char* firstName;
    const char* birthDate;
    const char* branch;
    std::array<int32_t, 5> times;
    std::array<int16_t, 5> penalties;
    int32_t hlw;
    int16_t flags;
};

// Turns one table row into a participant of the class named by ageClass and hands its ownership to
// the competition. The heat applies to all five disciplines, and the sex is added to the row's own
// flags, so an out-of-competition mark survives.
void AddPerson(Competition& competition, const std::string& ageClass, bool female, const Person& p, int heat) {
    auto participant = std::make_unique<Participant>();
    participant->SetName(p.name);
    participant->SetFirstName(p.firstName);
    participant->SetBirthDateText(p.birthDate);
    participant->SetBranchCode(p.branch);
    participant->SetAgeClassName(ageClass);
    participant->SetFlags(static_cast<int16_t>(p.flags | (female ? participant_flags::kFemale : 0)));
    // The setters count disciplines from 1 and the arrays from 0, hence the n - 1.
    for (int n = 1; n <= 5; ++n) {
        participant->SetTime(n, p.times[static_cast<std::size_t>(n - 1)]);
        participant->SetPenalty(n, p.penalties[static_cast<std::size_t>(n - 1)]);
        participant->SetHeat(n, static_cast<int16_t>(heat));
        // The remainder keeps lanes within 1 to 5 and moves them on by one with each discipline:
        // heat 1 gives lane 5 in discipline 1 (4 % 5 = 4) and lane 1 in discipline 2 (5 % 5 = 0).
        participant->SetLane(n, static_cast<int16_t>(1 + (heat * 3 + n) % 5));
    }
    participant->SetHlwPoints(p.hlw);
    // Negative points, such as the -100 in the women's list, get a time and a lane as well. Only 0
    // leaves both unset.
    if (p.hlw != 0) {
        // A clock time hhmm: from 9:30 on, five minutes a heat.
        const int minutes = 9 * 60 + 30 + heat * 5;
        // Integer division splits hours from minutes: heat 4 gives 590 minutes and so 950, heat 6
        // gives 600 minutes and so 1000, not 960.
        participant->SetHlwTime(static_cast<int16_t>(minutes / 60 * 100 + minutes % 60));
        participant->SetHlwLane(static_cast<int16_t>(1 + heat % 3));
    }
    // A true result means the participant found no place. That is reported, but the run goes on
    // and the file is still written. The name comes from the row because the participant has been
    // moved away.
    if (competition.AddParticipant(std::move(participant))) std::fprintf(stderr, "not placed: %s\n", p.name);
}

// The code is what participants refer to through their branch code. The name is only stored here.
void AddBranch(Competition& competition, const char* code, const char* name) {
    auto branch = std::make_unique<Branch>();
    branch->SetCode(code);
    branch->SetName(name);
    competition.Branches().Insert(std::move(branch));
}

// Creates an age class, gives it to the competition and returns a reference, so that the caller
// can still set records on it. The reference is taken before the move, since the local pointer is
// empty afterwards, and it must not be used once the competition is gone.
AgeClass& AddAgeClass(Competition& competition, const std::string& name, int16_t from, int16_t to, int16_t flags,
                      const std::vector<DisciplineRecord>& disciplines) {
    // The preset takes a full array of five, so unused records stay as constructed and the real
    // number is passed beside it. At most five disciplines may be given; the samples pass three or
    // four.
    std::array<DisciplineRecord, 5> records{};
    for (std::size_t i = 0; i < disciplines.size(); ++i) records[i] = disciplines[i];
    auto ageClass = std::make_unique<AgeClass>();
    ageClass->SetAgeClassPreset(name, from, to, flags, static_cast<int16_t>(disciplines.size()), records);
    AgeClass& held = *ageClass;
    competition.Insert(std::move(ageClass));
    return held;
}

// Success needs both a zero status and no failure flag on the stream, read after the whole
// competition has been written. The outcome is printed with the path either way.
bool Write(const Competition& competition, const std::string& path) {
    FileStream stream(path, FileStream::kCreate);
    WriteCompetition(competition, stream);
    const bool ok = stream.GetStatus() == 0 && !stream.HasFailed();
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", path.c_str());
    return ok;
}

// Individual events: four age classes with curve, linear and formula scoring.
bool WriteIndividualCompetition(const std::string& folder) {
    Competition c;
    c.SetTitle("Bezirksmeisterschaften im Rettungsschwimmen 1997");
    // Letters outside ASCII are written as single code page bytes. Octal escapes such as \201
    // stand where the next letter is also a hex digit: "\x81d" would be read as one longer hex
    // number, while an octal escape ends after three digits.
    c.SetOrganiser("Uferwacht Bezirk S\201dheide");
    c.SetHost("Ortsgruppe M\x81hlental");
    c.SetDateText("Samstag, den 14. Juni 1997");
    c.SetVenue("Hallenbad am Schlo\xE1park, K\x94nigsdorf");
    c.SetLanesIndex(3);
    c.SetPoolLengthIndex(0);

    AddBranch(c, "MUE", "Ortsgruppe M\x81hlental");
    AddBranch(c, "KOE", "Ortsgruppe K\x94nigsdorf");
    AddBranch(c, "BAE", "Ortsgruppe B\x84renfeld");
    AddBranch(c, "WEI", "Ortsgruppe Wei\341enbach");

    const auto obstacle = Discipline("50m Hindernisschwimmen", scoring_kind::kCurve, 4200, 0);
    const auto rescue = Discipline("50m Retten einer Puppe", scoring_kind::kCurve, 5600, 0);
    const auto fins = Discipline("25m Flossenschwimmen", scoring_kind::kLinear, 80000, 100);
    const auto combined = Discipline("100m kombinierte \232bung", scoring_kind::kFormula, 11000, 10,
                                     "(V1-T)*V2/10+1000*NEG(T-V1)-SP*100");

    // In these samples flag 1 marks the classes ending in w and flag 2 those whose participants
    // have HLW points, so the girls get 1 and the women below get 3. The birth years 85 and 86
    // cover the years of the persons listed for the class.
    AgeClass& girls = AddAgeClass(c, "AK 12w", 85, 86, 1, {obstacle, rescue, fins});
    girls.Entry(1).SetRecordTime(3890);
    girls.Entry(2).SetRecordTime(5012);
    girls.Entry(3).SetRecordTime(1720);
    girls.TotalEntry().SetRecordTotal(310000);
    AgeClass& boys = AddAgeClass(c, "AK 12m", 85, 86, 0, {obstacle, rescue, fins});
    boys.Entry(1).SetRecordTime(3710);
    boys.Entry(2).SetRecordTime(4833);
    AgeClass& women = AddAgeClass(c, "AK 13/14w", 83, 84, 3, {obstacle, rescue, fins, combined});
    women.Entry(1).SetRecordTime(3650);
    women.Entry(2).SetRecordTime(4790);
    women.Entry(4).SetRecordTime(9800);
    AddAgeClass(c, "Offene Altersklasse (m)", 0, 82, 2, {obstacle, rescue, fins, combined});

    // Covers several cases at once: a penalty beside a valid time, a missing second time with a
    // negative penalty, and a last swimmer outside the competition.
    const std::vector<Person> girlsList = {
        {"M\x81ller", "Anna", "03.05.85", "MUE", {4012, 5230, 1810, 0, 0}, {0, 0, 0, 0, 0}, 0, 0},
        {"Schr\224der", "J\x81lia", "12.11.86", "KOE", {3985, 5480, 1795, 0, 0}, {0, 2, 0, 0, 0}, 0, 0},
        {"Stra\xE1", "Lena", "21.01.85", "BAE", {4120, 5199, 1902, 0, 0}, {0, 0, 0, 0, 0}, 0, 0},
        {"\200elik", "Aylin", "08.08.86", "WEI", {4460, 5702, 1988, 0, 0}, {0, 0, 0, 0, 0}, 0, 0},
        {"Jos\x82", "Maria", "30.06.85", "MUE", {4301, 0, 1850, 0, 0}, {0, -2, 0, 0, 0}, 0, 0},
        {"Wei\xE1",
         "Sophie",
         "14.02.86",
         "KOE",
         {4075, 5390, 1830, 0, 0},
         {0, 0, 0, 0, 0},
         0,
         participant_flags::kOutOfCompetition},
    };
    // The first and the last boy have equal times in disciplines 1 and 3 and differ only in the
    // second, 4950 against 5120.
    const std::vector<Person> boysList = {
        {"Becker", "Tobias", "02.04.85", "BAE", {3790, 4950, 1702, 0, 0}, {0, 0, 0, 0, 0}, 0, 0},
        {"K\x94hler", "J\x81rgen", "19.09.86", "MUE", {3855, 5011, 1688, 0, 0}, {0, 0, 1, 0, 0}, 0, 0},
        {"Hoffmann", "Max", "07.07.85", "KOE", {3920, 0, 1759, 0, 0}, {0, -1, 0, 0, 0}, 0, 0},
        {"J\x84ger", "Bj\x94rn", "25.12.86", "WEI", {3790, 5120, 1702, 0, 0}, {0, 0, 0, 0, 0}, 0, 0},
    };
    // Holds negative HLW points beside positive ones, and a last swimmer without a single time,
    // whose four disciplines each carry a negative penalty.
    const std::vector<Person> womenList = {
        {"Fischer", "Lea", "11.03.83", "MUE", {3702, 4888, 1644, 10120, 0}, {0, 0, 0, 0, 0}, 1850, 0},
        {"Sch\204fer", "Clara", "22.05.84", "BAE", {3690, 4950, 1680, 10490, 0}, {0, 0, 0, 1, 0}, 1700, 0},
        {"Kr\x81ger", "Emma", "02.10.83", "KOE", {3811, 5020, 1702, 11320, 0}, {0, 0, 0, 0, 0}, -100, 0},
        {"Zimmermann", "Hannah-Sophie", "17.12.84", "WEI", {3904, 0, 1755, 10600, 0}, {0, -4, 0, 0, 0}, 1600, 0},
        {"Braun", "Mia", "05.06.84", "MUE", {0, 0, 0, 0, 0}, {-3, -3, -3, -3, 0}, -200, 0},
    };
    // Birth dates are bare years here, and the last swimmer's branch XYZ is not among the four
    // branches added above, so the file also holds a code without a branch.
    const std::vector<Person> openList = {
        {"Hartmann", "Felix", "1975", "KOE", {3350, 4410, 1520, 9320, 0}, {0, 0, 0, 0, 0}, 1900, 0},
        {"Lange", "Simon", "1979", "BAE", {3420, 4390, 1575, 9640, 0}, {0, 0, 0, 0, 0}, 1850, 0},
        {"Werner", "David", "1981", "MUE", {3611, 4705, 1610, 10020, 0}, {1, 0, 0, 0, 0}, 1750, 0},
        {"Krause", "Paul", "1968", "XYZ", {3555, 4620, 1598, 9900, 0}, {0, 0, 0, 0, 0}, 1700, 0},
    };
    // The counter runs on through all four lists. Dividing before adding 1 puts persons 1 and 2
    // into heat 1, persons 3 to 5 into heat 2 and so on, so the last girl (6) shares heat 3 with
    // the first two boys (7 and 8).
    int heat = 1;
    for (const Person& p : girlsList) AddPerson(c, "AK 12w", true, p, heat++ / 3 + 1);
    for (const Person& p : boysList) AddPerson(c, "AK 12m", false, p, heat++ / 3 + 1);
    for (const Person& p : womenList) AddPerson(c, "AK 13/14w", true, p, heat++ / 3 + 1);
    for (const Person& p : openList) AddPerson(c, "Offene Altersklasse (m)", false, p, heat++ / 3 + 1);
    return Write(c, folder + "/Bezirksmeisterschaft-1997.erg");
}

// Team events: relay disciplines with curve scoring.
bool WriteTeamCompetition(const std::string& folder) {
    Competition c;
    c.SetKind(competition_kind::kTeam);
    c.SetTitle("Mannschaftsmeisterschaften der Uferwacht 1997");
    c.SetOrganiser("Uferwacht Landesverband Nordk\x81ste");
    c.SetHost("Ortsgruppe Seehafen");
    c.SetDateText("Sonntag, den 21. September 1997");
    c.SetVenue("Freibad Strandallee");
    c.SetLanesIndex(5);
    c.SetPoolLengthIndex(1);
    AddBranch(c, "SEE", "Ortsgruppe Seehafen");
    AddBranch(c, "DUE", "Ortsgruppe D\x81nenhof");
    AddBranch(c, "MOE", "Ortsgruppe M\x94wenstein");

    const std::vector<DisciplineRecord> relays = {Discipline("4x50m Hindernisstaffel", scoring_kind::kCurve, 11400, 1),
                                                  Discipline("4x50m Rettungsstaffel", scoring_kind::kCurve, 13317, 1),
                                                  Discipline("4x50m Gurtretterstaffel", scoring_kind::kCurve, 11287, 1),
                                                  Discipline("4x25m Puppenstaffel", scoring_kind::kCurve, 9825, 1)};
    // Birth years have four digits here, unlike the two-digit years of the individual classes.
    // Only the women's class needs the returned reference, for its records.
    AgeClass& women = AddAgeClass(c, "Offene Altersklasse (w)", 1971, 1978, 3, relays);
    women.Entry(1).SetRecordTime(11020);
    women.Entry(2).SetRecordTime(12950);
    AddAgeClass(c, "Offene Altersklasse (m)", 1971, 1978, 2, relays);

    // A team has an addition in place of a first name and no list of penalties. Its sex picks both
    // the flag and the age class below.
    struct Team {
        const char* name;
        const char* addition;
        const char* branch;
        bool female;
        std::array<int32_t, 5> times;
        int32_t hlw;
    };
    const std::vector<Team> teams = {
        {"Seehafen I", "Damen", "SEE", true, {11210, 13002, 11100, 9700, 0}, 2400},
        {"D\x81nenhof", "Damen", "DUE", true, {11650, 13420, 11388, 9902, 0}, 2250},
        {"M\x94wenstein", "Damen", "MOE", true, {11480, 0, 11290, 9833, 0}, 2300},
        {"Seehafen I", "Herren", "SEE", false, {10330, 11600, 9880, 8410, 0}, 2350},
        {"Seehafen II", "Herren", "SEE", false, {10790, 11920, 10022, 8600, 0}, 2100},
        {"D\x81nenhof", "Herren", "DUE", false, {10405, 11500, 9950, 8399, 0}, 2380},
    };
    for (const Team& t : teams) {
        auto team = std::make_unique<Participant>();
        team->SetTeamName(t.name);
        team->SetAddition(t.addition);
        team->SetBranchCode(t.branch);
        team->SetAgeClassName(t.female ? "Offene Altersklasse (w)" : "Offene Altersklasse (m)");
        team->SetFlags(static_cast<int16_t>(t.female ? participant_flags::kFemale : 0));
        for (int n = 1; n <= 5; ++n) team->SetTime(n, t.times[static_cast<std::size_t>(n - 1)]);
        // Index 1 is discipline 2. Only this slot is checked, as the fifth time is 0 for each team
        // simply because there is no fifth relay.
        if (t.times[1] == 0) team->SetPenalty(2, -1);
        team->SetHlwPoints(t.hlw);
        if (c.AddParticipant(std::move(team))) std::fprintf(stderr, "not placed: %s\n", t.name);
    }
    return Write(c, folder + "/Mannschaftswettbewerb-1997.erg");
}

}  // namespace

// Without an argument the files go to "examples" below the current folder. If the individual file
// fails, the team file is not attempted and the exit status is 1.
int main(int argc, char** argv) {
    const std::string folder = argc > 1 ? argv[1] : "examples";
    const bool ok = WriteIndividualCompetition(folder) && WriteTeamCompetition(folder);
    return ok ? 0 : 1;
}
