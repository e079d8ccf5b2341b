/*
 * A test takes a draft of a legacy file, changes single fields and has it built into bytes, which
 * RunImporter feeds to an importer to fill a new Competition. ImportPqn and Import1x differ only
 * in the builder and importer they pass on. FindAgeClass and FindParticipant then pick the objects
 * to check, and SaveCurrent turns a competition back into bytes. The sample functions return a new
 * draft on each call, so changes made by one test do not reach another.
 */
#pragma once
// Running the legacy importers on bytes in memory, and the small invented
// files the legacy tests start from.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "files/LegacyImport.h"
#include "files/ResultFileReader.h"
#include "files/ResultFileWriter.h"
#include "foundation/MemoryStream.h"
#include "model/Competition.h"
#include "support/LegacyFileBuilder.h"

namespace vivure::test {

using Importer = void (*)(Competition&, Stream&);

// The importer returns nothing, so its outcome is read from the competition. The stream ends with
// this call while the competition lives on with the caller.
inline std::unique_ptr<Competition> RunImporter(Importer importer, const std::vector<uint8_t>& bytes) {
    auto competition = std::make_unique<Competition>();
    MemoryStream stream(bytes);
    importer(*competition, stream);
    return competition;
}

inline std::unique_ptr<Competition> Import1x(const LegacyFile1x& draft) {
    // The draft's own version flag picks the importer, so a test cannot pair a draft with the
    // wrong one by hand.
    return RunImporter(draft.version10 ? ImportResultFile10 : ImportResultFile15, BuildLegacyFile1x(draft));
}

inline std::unique_ptr<Competition> ImportPqn(const PqnFile& draft) {
    return RunImporter(ImportPQNFile, BuildPqnFile(draft));
}

inline std::vector<uint8_t> SaveCurrent(const Competition& competition) {
    MemoryStream stream;
    WriteCompetition(competition, stream);
    return stream.Bytes();
}

// The name alone is not enough, because a male and a female class may share it, as in
// SamplePqnFile. Returns null when no class matches both.
inline const AgeClass* FindAgeClass(const Competition& competition, const std::string& name, bool female) {
    for (int i = 0; i < competition.Count(); ++i) {
        const AgeClass* a = competition.AgeClassAt(i);
        if (a->Name() == name && a->IsFemale() == female) return a;
    }
    return nullptr;
}

// Compares the surname only and returns the first hit, so surnames within a class should differ.
// Returns null when there is none.
inline const Participant* FindParticipant(const AgeClass& ageClass, const std::string& name) {
    for (int i = 0; i < ageClass.Count(); ++i)
        if (ageClass.ParticipantAt(i)->Name() == name) return ageClass.ParticipantAt(i);
    return nullptr;
}

// Flags and HLW value keep their defaults; callers set them afterwards where needed. An omitted
// second time is the empty string.
inline LegacyParticipant Person(std::string name, std::string firstName, std::string birthDate, std::string branch,
                                std::string ageClass, std::string time1, std::string time2 = "") {
    LegacyParticipant p;
    p.name = std::move(name);
    p.firstName = std::move(firstName);
    p.birthDate = std::move(birthDate);
    p.branchCode = std::move(branch);
    p.ageClassName = std::move(ageClass);
    p.times[0] = std::move(time1);
    p.times[1] = std::move(time2);
    // Discipline 1 gets heat 1 and lane 3, discipline 2 heat 2 and lane 4, so a mix-up of heats
    // and lanes or of disciplines shows.
    p.heats = {1, 2, 0, 0, 0};
    p.lanes = {3, 4, 0, 0, 0};
    p.points = {999, 999, 0, 0, 0};  // stored points the import must not show
    p.total = 1998;
    p.place = 9;
    return p;
}

// Two age classes of one age group (female and male), linear scoring in two
// disciplines, records with holder details, three branches. No two
// participants of a class tie, so a round trip keeps their order.
inline LegacyFile1x SampleFile1x(bool version10) {
    LegacyFile1x f;
    f.version10 = version10;
    f.title = "Kreismeisterschaft";
    // The umlauts are DOS code page bytes. This one is written in octal because a hex escape would
    // also take in the following "d" as a digit; the same holds for "Schr\224der" below.
    f.organiser = "Kreisverband S\201dheide";
    f.host = "Ortsgruppe Seeblick";
    f.dateText = "14. Mai 1995";
    f.venue = "Hallenbad am M\x81hlenteich";
    f.lanes = 3;
    f.poolLength = 1;

    LegacyAgeClass girls;
    girls.name = "AK 13/14w";
    girls.birthYearFrom = 81;
    girls.birthYearTo = 82;
    girls.flags = 1;
    girls.disciplines = {{"50m Hindernisschwimmen", 1000, 5}, {"50m Flossenschwimmen", 1200, 10}};
    girls.entries[0].recordValue = "0:35,2";
    girls.entries[0].recordPenalty = 1;
    girls.entries[0].bestValue = "0:40,1";
    girls.entries[0].bestPenalty = 2;
    girls.entries[0].holderNumber = 17;
    girls.entries[0].holderNumberText = "17";
    girls.entries[0].holderText = "J\x94rg Kr\x84mer";
    // The 53 bytes run from 0x80 to 0xB4 without repeating, so a shifted or lost byte is noticed.
    for (std::size_t i = 0; i < 53; ++i) girls.entries[0].holderBytes[i] = static_cast<uint8_t>(0x80 + i);
    girls.entries[0].holderLastByte = 0xAB;
    girls.entries[1].recordValue = "0:31,0";
    girls.entries[5].recordValue = "1900";
    girls.entries[5].bestValue = "1500";
    girls.entries[5].holderNumber = 4;
    girls.entries[5].holderNumberText = "4";
    girls.entries[5].holderText = "Gesamtwertung";
    girls.entries[5].holderBytes.fill(0x11);
    girls.entries[5].holderLastByte = 0x22;
    girls.participants = {
        Person("M\x81ller", "Anna", "12.03.81", "SEE", "AK 13/14w", "0:45,1", "0:38,2"),
        Person("Bauer", "J\x81rgen", "02.11.82", "NORD", "AK 13/14w", "0:48,9", "0:41,0"),
        Person("Schr\224der", "Lea", "30.06.81", "SEE", "AK 13/14w", "0:51,3", "0:36,7"),
    };

    // Copies years, disciplines and record entries; only name, flags and participants are
    // replaced.
    LegacyAgeClass boys = girls;
    boys.name = "AK 13/14m";
    boys.flags = 0;
    boys.participants = {
        Person("Wei\xE1", "Tobias", "01.01.81", "OST", "AK 13/14m", "0:42,5", "0:35,9"),
        Person("Kaya", "Deniz", "17.08.82", "NORD", "AK 13/14m", "0:44,0", "0:37,3"),
    };
    f.ageClasses = {girls, boys};
    f.branches = {{"SEE", "Ortsgruppe Seeblick", 3, 1},
                  {"NORD", "Ortsgruppe Nordhafen", 2, 0},
                  {"OST", "Ortsgruppe \x99stlich", 1, 1}};
    return f;
}

// Positions 1 and 2 hold the same age group, male and female; position 3
// is empty; position 4 has its disciplines at 1 and 3.
inline PqnFile SamplePqnFile() {
    PqnFile f;
    f.eventCode = 2;
    f.levelCode = 1;
    f.lanesCode = 2;
    f.poolLength = 0;
    f.venue = "Freibad Gr\x81nwald";
    f.organiser = "Bezirk Mittelland";
    f.dateText = "7. Juni 1996";
    f.positions[0] = {"AK 15/16", 79, 80, {{{"100m Retten", 0, 0, 1500}, {"50m Kleiderschwimmen", 0, 0, 1300}}}};
    // The copy has the same name and years; the even position makes it the female class.
    f.positions[1] = f.positions[0];
    // Index 3 is position 4, thus a female class. The empty braces keep the second discipline
    // free, so "100m Lifesaver" stays at position 3.
    f.positions[3] = {"Offene Klasse", 0, 78, {{{"200m Hindernis", 0, 0, 2500}, {}, {"100m Lifesaver", 0, 0, 1800}}}};
    LegacyParticipant a = Person("Vogel", "Sina", "04.04.80", "MIT", "AK 15/16", "1:21,3", "0:55,4");
    // Vogel comes first because some tests cut the list to one participant and expect her. Vogel
    // and Engel carry flag 1 and go to the female class; Hahn goes to the male one.
    a.flags = 1;
    LegacyParticipant b = Person("Hahn", "Lukas", "11.09.79", "WEST", "AK 15/16", "1:18,0", "0:52,9");
    LegacyParticipant c = Person("Engel", "Maren", "23.02.80", "MIT", "AK 15/16", "1:25,7", "0:58,1");
    c.flags = 1;
    c.hlw = 12;
    f.participants = {a, b, c};
    return f;
}

}  // namespace vivure::test
