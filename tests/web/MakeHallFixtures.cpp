// Writes the result files the checks of the scoreboard and of reprinting
// run on: a competition of three age classes (the first longer than one
// screen of twelve rows) in three branches, and its next version, in which
// one time of the second age class changed.
// usage: make-hall-fixtures FOLDER   (halle-1.erg, halle-2.erg)
#include <cstdio>
#include <string>

#include "files/ExportDispatch.h"
#include "files/LXFile.h"
#include "foundation/CodePage850.h"
#include "output/ExportSample.h"

namespace {

using namespace vivure;

struct HallClass {
    const char* name;
    int16_t from;
    int16_t to;
    int participants;
};
constexpr HallClass kClasses[] = {
    {"AK 12 weiblich", 2014, 2014, 15}, {"AK 13/14 männlich", 2012, 2013, 4}, {"Offene Klasse", 1950, 2011, 3}};
constexpr const char* kBranches[] = {"FLE", "GSD", "NAV"};

std::unique_ptr<Competition> Hall(bool secondVersion) {
    auto c = std::make_unique<Competition>();
    c->SetKind(competition_kind::kIndividual);
    c->SetTitle("Hallenfest 2026");
    c->SetDateText("25.12.2026");
    int number = 0;
    for (const HallClass& hall : kClasses) {
        const std::string name = Utf8ToCp850(hall.name);
        test::AddSampleAgeClass(*c, name, hall.from, hall.to, 0, 2);
        for (int i = 0; i < hall.participants; ++i, ++number) {
            test::SampleValues v;
            v.name = "Name" + std::to_string(number + 1);
            v.firstName = "Vorname" + std::to_string(number + 1);
            v.birthDate = std::to_string(hall.to % 100);
            v.branch = kBranches[number % 3];
            v.ageClass = name;
            v.times = {6000 + 150 * i, 9000 + 100 * i, 0, 0, 0};
            // The next version: the last of the second age class swims faster than all.
            if (secondVersion && hall.from == 2012 && i == hall.participants - 1) v.times[0] = 5000;
            test::AddSampleParticipant(*c, v);
        }
    }
    return c;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-hall-fixtures FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    bool saved = true;
    for (const int version : {1, 2}) {
        const std::string path = folder + "/halle-" + std::to_string(version) + ".erg";
        if (!SaveCompetition(path, *Hall(version == 2), save_format::kResultFile, ExportOptions{})) {
            std::fprintf(stderr, "make-hall-fixtures: %s could not be written\n", path.c_str());
            saved = false;
        }
    }
    return saved ? 0 : 1;
}
