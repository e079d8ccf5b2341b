// Writes the sample files of the older generations in examples/ from
// invented data: one 1.0 file, one 1.5 file and one of the sibling program.
//   make-legacy-examples OUTPUT_FOLDER
#include <cstdio>
#include <string>
#include <vector>

#include "support/LegacyFileBuilder.h"

namespace {

using namespace vivure::test;

// Times are text, as in "0:41,2", and an empty string means no time. A shorter list in the braces
// fills the rest of the five with empty strings.
LegacyParticipant Swimmer(const char* name, const char* firstName, const char* birthDate, const char* branch,
                          const char* ageClass, std::array<std::string, 5> times, int16_t heat) {
    LegacyParticipant p;
    p.name = name;
    p.firstName = firstName;
    p.birthDate = birthDate;
    p.branchCode = branch;
    p.ageClassName = ageClass;
    p.times = std::move(times);
    for (std::size_t n = 0; n < 5; ++n) {
        // Tests p.times and not times, which has just been moved from. A discipline without a time
        // keeps the default heat and lane.
        if (p.times[n].empty()) continue;
        p.heats[n] = heat;
        // With n counted from 0 this stays within 1 to 6: heat 1 gives lane 3 in the first
        // discipline, heat 2 gives lane 1 in the third (6 % 6 = 0).
        p.lanes[n] = static_cast<int16_t>(1 + (heat * 2 + n) % 6);
    }
    return p;
}

// The holder's number is stored twice, as a number and as text, and both come from the same
// argument so that they agree.
LegacyRecordEntry Record(const char* value, const char* holder, int16_t number) {
    LegacyRecordEntry e;
    e.recordValue = value;
    e.holderText = holder;
    e.holderNumber = number;
    e.holderNumberText = std::to_string(number);
    return e;
}

// The 1.0 sample. It sets the version mark and the header length itself, while District1996 leaves
// both at the builder's defaults.
LegacyFile1x County1995() {
    LegacyFile1x f;
    f.version10 = true;
    f.headerLength = 420;
    f.title = "Kreismeisterschaften im Rettungsschwimmen 1995";
    f.organiser = "Kreisverband M\x81hlental";
    f.host = "Ortsgruppe Br\201ckenau";
    f.dateText = "Samstag, 20. Mai 1995";
    f.venue = "Stadtbad am Schlo\xE1park";
    f.lanes = 3;
    const std::vector<LegacyDiscipline> disciplines = {{"50m Hindernisschwimmen", 1000, 5},
                                                       {"50m Retten einer Puppe", 1200, 10},
                                                       {"100m Kombinierte \232bung", 1500, 10}};

    LegacyAgeClass girls;
    girls.name = "AK 13/14 weiblich";
    girls.birthYearFrom = 81;
    girls.birthYearTo = 82;
    girls.flags = 1 | 2;
    girls.disciplines = disciplines;
    // Entries 0 to 4 go with the five possible disciplines. Entry 5 comes after them and takes a
    // plain number such as "3100" instead of a time. The third discipline has no record here.
    girls.entries[0] = Record("0:34,8", "Kathrin B\x94hm", 12);
    girls.entries[1] = Record("0:44,1", "Maike J\x84ger", 7);
    girls.entries[5] = Record("3100", "Kathrin B\x94hm", 12);
    girls.participants = {
        Swimmer("B\204cker", "Jana", "14.02.81", "BR\x9A", "AK 13/14 weiblich", {"0:41,2", "0:52,9", "1:48,3"}, 1),
        Swimmer("Sch\x81tz", "Miriam", "03.07.82", "TAL", "AK 13/14 weiblich", {"0:39,8", "0:55,0", "1:51,6"}, 1),
        Swimmer("Kr\x94ger", "Lena", "29.10.81", "BR\x9A", "AK 13/14 weiblich", {"0:43,5", "0:50,2", "1:46,9"}, 2),
    };
    // HLW points and penalties are set by position in the list above, so a change of its order
    // must be carried over here. Penalty index 1 is the second discipline.
    girls.participants[0].hlw = 45;
    girls.participants[1].hlw = 50;
    girls.participants[2].hlw = 40;
    girls.participants[2].penalties[1] = 5;

    // Copies the finished girls' class, so whatever is not set again below stays the same: birth
    // years, disciplines and the first two record entries. The participants are replaced as a
    // whole, which also drops the girls' HLW points and penalties.
    LegacyAgeClass boys = girls;
    boys.name = "AK 13/14 m\x84nnlich";
    boys.flags = 2;
    boys.entries[5] = Record("3000", "Florian Wei\xE1", 3);
    boys.participants = {
        Swimmer("Wei\xE1", "Florian", "11.01.81", "TAL", "AK 13/14 m\x84nnlich", {"0:36,4", "0:47,7", "1:39,0"}, 3),
        Swimmer("\x99zdemir", "Can", "22.05.82", "MOOR", "AK 13/14 m\x84nnlich", {"0:38,1", "0:46,3", "1:42,5"}, 3),
        Swimmer("Lange", "Jonas", "07.09.81", "BR\x9A", "AK 13/14 m\x84nnlich", {"0:40,0", "0:49,8", ""}, 4),
    };
    boys.participants[0].hlw = 48;
    boys.participants[1].hlw = 44;
    // The third boy has an empty third time, so Swimmer gave him no heat or lane there, and the
    // negative penalty goes with that gap. He also keeps the default HLW value.
    boys.participants[2].penalties[2] = -3;
    f.ageClasses = {girls, boys};
    // The first number is the count of swimmers with that code in the two classes of this file: 3,
    // 2 and 1.
    f.branches = {{"BR\x9A", "Ortsgruppe Br\201ckenau", 3, 0},
                  {"TAL", "Ortsgruppe M\x81hlental", 2, 0},
                  {"MOOR", "Ortsgruppe Moorbek", 1, 0}};
    return f;
}

// The later 1.x sample, with four disciplines, a pool length and no HLW points. Its flags are
// therefore 1 and 0, where the 1995 classes have 3 and 2.
LegacyFile1x District1996() {
    LegacyFile1x f;
    f.title = "Bezirksmeisterschaften 1996";
    f.organiser = "Bezirk Nord-S\201d";
    f.host = "Ortsgruppe Gro\341seedorf";
    f.dateText = "8. Juni 1996";
    f.venue = "Freibad an der H\x94he";
    f.lanes = 5;
    f.poolLength = 1;
    const std::vector<LegacyDiscipline> disciplines = {{"200m Hindernisschwimmen", 2000, 5},
                                                       {"100m Lifesaver", 1800, 10},
                                                       {"50m Flossenschwimmen", 900, 5},
                                                       {"100m Retten", 1600, 10}};

    LegacyAgeClass women;
    women.name = "Offene Klasse weiblich";
    women.birthYearFrom = 0;
    women.birthYearTo = 78;
    women.flags = 1;
    women.disciplines = disciplines;
    // The bound 4 matches both the disciplines and the list of times in the loop, so all three
    // must change together. Entry 4 stays untouched, and entry 5 gets a value without a holder.
    for (std::size_t n = 0; n < 4; ++n) {
        women.entries[n].recordValue = std::vector<std::string>{"2:31,4", "1:02,8", "0:27,9", "1:11,0"}[n];
        women.entries[n].recordPenalty = 0;
        women.entries[n].bestValue = "0:00,0";
        women.entries[n].holderText = "Bezirksrekord";
    }
    women.entries[5].recordValue = "6500";
    women.participants = {
        Swimmer("M\x81ller", "Sabine", "17.03.74", "GSD", "Offene Klasse weiblich",
                {"2:44,0", "1:09,1", "0:30,2", "1:18,7"}, 1),
        Swimmer("Hoffmann", "Tanja", "30.11.76", "FLE", "Offene Klasse weiblich",
                {"2:39,5", "1:12,4", "0:31,0", "1:15,9"}, 1),
        Swimmer("Gr\x81n", "Elke", "05.08.71", "GSD", "Offene Klasse weiblich",
                {"2:51,3", "1:07,6", "0:29,5", "1:21,2"}, 2),
        Swimmer("Wagner", "Petra", "19.04.78", "HAV", "Offene Klasse weiblich", {"2:47,8", "", "0:32,4", "1:19,0"}, 2),
    };
    // Belongs to the empty second time of the fourth swimmer.
    women.participants[3].penalties[1] = -2;
    women.participants[1].flags = 2;  // starts outside the competition

    // As in County1995, the copy keeps what is not replaced: birth years, disciplines and the four
    // discipline records. In entry 5 only the value changes.
    LegacyAgeClass men = women;
    men.name = "Offene Klasse m\x84nnlich";
    men.flags = 0;
    men.entries[5].recordValue = "7000";
    men.participants = {
        Swimmer("Schr\224der", "Malte", "12.12.75", "FLE", "Offene Klasse m\x84nnlich",
                {"2:22,9", "0:58,3", "0:25,8", "1:06,4"}, 3),
        Swimmer("K\x94hler", "Sven", "01.06.73", "HAV", "Offene Klasse m\x84nnlich",
                {"2:25,1", "0:59,9", "0:26,1", "1:04,8"}, 3),
        Swimmer("Neumann", "Dirk", "23.09.77", "GSD", "Offene Klasse m\x84nnlich",
                {"2:30,6", "1:01,2", "0:27,3", "1:09,5"}, 4),
    };
    // Unlike the negative penalty among the women, this one stands beside a time, so heat and lane
    // are filled in as well.
    men.participants[2].penalties[0] = -1;
    f.ageClasses = {women, men};
    f.branches = {{"GSD", "Ortsgruppe Gro\xE1seedorf", 4, 1},
                  {"FLE", "Ortsgruppe Fleetstedt", 2, 1},
                  {"HAV", "Ortsgruppe Havelwinkel", 2, 0}};
    return f;
}

// The sibling program's file keeps its classes in numbered positions and all participants in one
// flat list, not inside their classes.
PqnFile CityContest() {
    PqnFile f;
    f.eventCode = 2;
    f.levelCode = 0;
    f.lanesCode = 3;
    f.venue = "Hallenbad S\201dstadt";
    f.organiser = "Ortsgruppe K\x94nigsau";
    f.dateText = "Sonntag, 10. November 1996";
    // Here the fourth field of a discipline is filled and the second and third are 0, the reverse
    // of the 1.x samples. Unnamed slots up to five stay empty.
    const std::array<LegacyDiscipline, 5> youth = {{{"50m Brustschwimmen", 0, 0, 900}, {"25m Schleppen", 0, 0, 700}}};
    const std::array<LegacyDiscipline, 5> older = {
        {{"100m Hindernisschwimmen", 0, 0, 1600}, {"50m Retten", 0, 0, 1100}, {"50m Kleiderschwimmen", 0, 0, 1000}}};
    // Each age group takes two neighbouring positions with the same name, years and disciplines.
    f.positions[0] = {"AK 11/12", 84, 85, youth};
    f.positions[1] = {"AK 11/12", 84, 85, youth};
    f.positions[2] = {"AK 13/14", 82, 83, older};
    f.positions[3] = {"AK 13/14", 82, 83, older};
    // The first four swimmers carry no class name, the last four do. The order matters, because
    // sex, HLW points and a penalty are assigned by index below.
    f.participants = {
        Swimmer("Z\x94llner", "Tim", "02.02.85", "K\x99N", "", {"0:48,3", "0:29,7"}, 1),
        Swimmer("Brandt", "Ole", "14.06.84", "SUE", "", {"0:51,0", "0:27,4"}, 1),
        Swimmer("Sch\204fer", "Lina", "20.09.85", "K\x99N", "", {"0:46,9", "0:31,2"}, 2),
        Swimmer("Fuchs", "Emma", "08.12.84", "SUE", "", {"0:49,5", "0:28,8"}, 2),
        Swimmer("J\x81ngling", "Paul", "11.03.83", "SUE", "AK 13/14", {"1:31,4", "0:58,2", "0:55,0"}, 3),
        Swimmer("Maa\xE1", "Finn", "27.07.82", "K\x99N", "AK 13/14", {"1:28,8", "1:01,5", "0:53,7"}, 3),
        Swimmer("Becker", "Hanna", "05.05.83", "K\x99N", "AK 13/14", {"1:35,2", "1:02,0", "0:57,4"}, 4),
        Swimmer("Yilmaz", "Selin", "16.10.82", "SUE", "AK 13/14", {"1:33,9", "0:59,6", "0:58,1"}, 4),
    };
    for (std::size_t i = 0; i < f.participants.size(); ++i) {
        LegacyParticipant& p = f.participants[i];
        // Swimmers 2, 3, 6 and 7 are the girls of the list above. HLW points grow with the index,
        // from 36 for swimmer 2 to 51 for swimmer 7.
        const bool female = i == 2 || i == 3 || i == 6 || i == 7;
        p.flags = female ? 1 : 0;
        // The youngest boys' class (position 1) has no HLW.
        if (i > 1) p.hlw = static_cast<int16_t>(30 + 3 * i);
    }
    f.participants[7].penalties[1] = -1;  // the sibling program's "not started"
    return f;
}

// Closes the file even after a short write, as fclose stands first in the condition. Its result
// counts too, since buffered bytes may fail to reach the disk only then.
bool Write(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && ok;
}

}  // namespace

// The chain stops at the first file that fails, and the files written before it remain. Nothing is
// printed, so the exit status is the only sign.
int main(int argc, char** argv) {
    const std::string folder = argc > 1 ? argv[1] : "examples";
    const bool ok = Write(folder + "/Kreismeisterschaft-1995.erg", BuildLegacyFile1x(County1995())) &&
                    Write(folder + "/Bezirksmeisterschaft-1996.erg", BuildLegacyFile1x(District1996())) &&
                    Write(folder + "/Stadtwettkampf-PQN.erg", BuildPqnFile(CityContest()));
    return ok ? 0 : 1;
}
