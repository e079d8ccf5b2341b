// Writes the result files the browser checks of the web site run on:
// names that hold markup, quotes and ampersands, letters beyond ASCII, an
// age class without participants and one without a name, a team
// competition and damaged files as the model loads them; and in FOLDER/live
// three versions of one competition as it goes on (a time taken, a
// disqualification, a late entry), for following a live site.
// usage: make-web-fixtures FOLDER
#include <cstdio>
#include <filesystem>
#include <string>

#include "exports/ExportsFixture.h"
#include "files/ExportDispatch.h"
#include "files/LXFile.h"
#include "foundation/MemoryStream.h"
#include "support/ResultFileBuilder.h"
#include "support/TestSupport.h"

namespace {

using namespace vivure;
using test::SampleValues;

std::unique_ptr<Competition> MarkupCompetition() {
    auto c = std::make_unique<Competition>();
    c->SetTitle(
        "<script>alert(\"Titel\")</script> & 'Pokal' der Gl\x81"
        "ckstadt \xE1 ein sehr langer Titel mit Rand");
    c->SetOrganiser("Verein \"A\" & <B>");
    c->SetHost("<img src=x onerror=alert(1)>");
    c->SetDateText("1.-2. Mai 1997");
    c->SetVenue("Bad & Sauna");
    test::AddSampleAgeClass(*c, "AK <b>12</b> & \"w\"", 1985, 1986,
                            age_class_flags::kFemale | age_class_flags::kWithHlw, 3);
    test::AddSampleAgeClass(*c, "", 1980, 1984, 0, 2);
    test::AddSampleAgeClass(*c, "Leer", 1970, 1979, 0, 1);
    const char* names[] = {"<script>alert(1)</script>", "\"Zitat\" & 'Apo'", "A&amp;B <i>", "M\x81ller-\x99zt\x81rk",
                           "Averylongnamewithout"};
    const char* branches[] = {"<b>", "A&B", "\"Q\"", "OG\x84", "x'y"};
    for (int i = 0; i < 5; ++i) {
        SampleValues v;
        v.name = names[i];
        v.firstName = i == 0 ? "<svg onload=alert(1)>" : "Vor&name";
        v.birthDate = "8" + std::to_string(5 + i % 2);
        v.branch = branches[i];
        v.ageClass = "AK <b>12</b> & \"w\"";
        v.flags = participant_flags::kFemale;
        v.times = {6000 + 700 * i, 59999 - 100 * i, 60000 + i, 0, 0};
        v.penalties = {static_cast<int16_t>(i == 1 ? -1 : i), static_cast<int16_t>(i == 2 ? -2 : 0),
                       static_cast<int16_t>(i == 3 ? -4 : 0), 0, 0};
        v.heats = {1, 2, 3, 0, 0};
        v.lanes = {static_cast<int16_t>(i + 1), 2, 3, 0, 0};
        v.hlwPoints = i == 4 ? -400 : 1000 * i;
        test::AddSampleParticipant(*c, v);
    }
    SampleValues other;
    other.name = "Ohne</td>Name";
    other.firstName = "<!-- x -->";
    other.birthDate = "";
    other.branch = "&lt;";
    other.ageClass = "";
    other.times = {5000, 7000, 0, 0, 0};
    test::AddSampleParticipant(*c, other);
    return c;
}

bool Save(const std::string& folder, const char* name, Competition& competition) {
    const std::string path = folder + "/" + name;
    if (SaveCompetition(path, competition, save_format::kResultFile, ExportOptions{})) return true;
    std::fprintf(stderr, "make-web-fixtures: %s could not be written\n", path.c_str());
    return false;
}

std::unique_ptr<Competition> LiveStart() {
    MemoryStream source(test::BuildResultFile(test::RichCompetitionDraft(5)));
    test::MessageCapture quiet;
    return LoadCompetitionFromStream(source);
}

// The first version; then the third participant of the first age class
// swims its first discipline again, faster, and the fifth is disqualified
// in it; then a late entry with one time comes into that age class.
bool SaveLiveVersions(const std::string& folder, Competition& competition) {
    std::filesystem::create_directories(folder);
    bool saved = Save(folder, "live-1.erg", competition);
    AgeClass& ageClass = *competition.AgeClassAt(0);
    Participant& faster = *ageClass.ParticipantAt(2);
    faster.SetPenalty(1, 0);
    faster.SetTime(1, faster.Time(1) > 500 ? faster.Time(1) - 321 : 3333);
    ageClass.ParticipantAt(4)->SetPenalty(1, state_code::kDisqualified);
    ageClass.RecomputeAgeClass();
    saved = Save(folder, "live-2.erg", competition) && saved;
    SampleValues late;
    late.name = "Nachmeldung";
    late.firstName = "Lea";
    late.birthDate = "86";
    late.branch = ageClass.ParticipantAt(0)->BranchCode();
    late.ageClass = ageClass.Name();
    late.flags = participant_flags::kFemale;
    late.times = {4242, 0, 0, 0, 0};
    late.heats = {9, 0, 0, 0, 0};
    late.lanes = {3, 0, 0, 0, 0};
    test::AddSampleParticipant(competition, late);
    competition.AgeClassAt(0)->RecomputeAgeClass();
    return Save(folder, "live-3.erg", competition) && saved;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-web-fixtures FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    bool saved = Save(folder, "markup.erg", *MarkupCompetition());
    saved = Save(folder, "gemischt.erg", *test::MixedIndividualSample().competition) && saved;
    saved = Save(folder, "mannschaft.erg", *test::MakeTeamSample().competition) && saved;
    saved = Save(folder, "beschaedigt.erg", *test::DamagedCompetition(false)) && saved;
    saved = Save(folder, "beschaedigt-mannschaft.erg", *test::DamagedCompetition(true)) && saved;
    const std::unique_ptr<Competition> live = LiveStart();
    saved = live && SaveLiveVersions(folder + "/live", *live) && saved;
    return saved ? 0 : 1;
}
