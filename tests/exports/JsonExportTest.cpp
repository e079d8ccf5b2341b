/*
 * Checks the JSON export from two sides: an outside validator holds whole files against the
 * schema, and the parsed document is compared with values set in the model. The competitions come
 * from the shared samples or are built in place, and go through the export dispatcher before
 * anything is looked up in them. The schema itself is tested too, because it doubles as the field
 * reference. Expected texts are UTF-8 although the model holds code page 850, and times and points
 * are expected in seconds and points although the model counts hundredths.
 */
#include "exports/JsonExport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "exports/ExportReaders.h"
#include "exports/ExportsFixture.h"
#include "model/MedalTable.h"
#include "model/Scoring.h"
#include "output/OutputFixtures.h"

namespace vivure {
namespace {

using test::Json;

// Parsing without a fallback throws on malformed JSON, so broken output ends the test at once
// instead of turning up as missing fields.
Json Exported(Competition& competition) {
    const auto bytes = test::ExportBytes(competition, save_format::kJson);
    return Json::parse(bytes.begin(), bytes.end());
}

void ExpectValid(const test::TempDir& dir, const std::string& name, Competition& competition) {
    const std::string path = test::ExportFile(dir, name, competition, save_format::kJson);
    const Json result = test::ReadWith("validate", {test::kSchema, path});
    // ReadWith returns an empty object when the reader fails; the fallback then differs from the
    // empty list, so a validator that never ran cannot count as a valid document.
    EXPECT_EQ(result.value("errors", Json::array({"no answer"})), Json::array()) << name;
}

// Returns a reference into the document, which must therefore outlive the result. The first match
// in class order wins, so a name looked up here should occur once. It throws when nothing matches,
// because the fatal assertions of gtest need a function returning void.
const Json& ParticipantNamed(const Json& document, const std::string& name) {
    for (const Json& ageClass : document["ageClasses"])
        for (const Json& p : ageClass["participants"])
            if (p["name"] == name) return p;
    throw std::runtime_error("no participant " + name);
}

TEST(JsonExport, ValidatesAgainstTheSchema) {
    if (!test::HasPythonModule("jsonschema")) GTEST_SKIP() << "python3-jsonschema is not installed";
    test::TempDir dir;
    // The sample is a temporary that lives until the end of this statement, long enough for the
    // export and the validation.
    ExpectValid(dir, "individual.json", *test::MixedIndividualSample().competition);
    ExpectValid(dir, "team.json", *test::MakeTeamSample().competition);
    // No classes, participants or settings: the schema must accept the smallest document too.
    Competition empty;
    ExpectValid(dir, "empty.json", empty);
}

// Every field the schema allows is described, so that the schema is the
// field reference for the readers of the export.
TEST(JsonExport, SchemaDescribesEveryField) {
    std::ifstream in(test::kSchema);
    const Json schema = Json::parse(in);
    const Json& definitions = schema["$defs"];
    // A property counts as described by its own text or by that of the definition it refers to. A
    // reference is cut after the prefix, so "#/$defs/x" looks up "x"; a property with neither
    // gives an empty reference, fails the prefix test and is reported.
    auto described = [&](const Json& property) {
        if (property.contains("description")) return true;
        const std::string ref = property.value("$ref", "");
        const std::string prefix = "#/$defs/";
        return ref.rfind(prefix, 0) == 0 && definitions[ref.substr(prefix.size())].contains("description");
    };
    // Only the root and the entries of $defs are visited, not objects written inline inside a
    // property. The pointers lead into schema, which must stay unchanged while they are in use.
    std::vector<const Json*> objects = {&schema};
    for (const auto& [name, definition] : definitions.items()) objects.push_back(&definition);
    std::size_t fields = 0;
    for (const Json* object : objects) {
        if (!object->contains("properties")) continue;
        // Closed objects make the reference complete: a field that the export writes but the
        // schema does not list fails the validation.
        EXPECT_EQ((*object)["additionalProperties"], false);
        for (const auto& [name, property] : (*object)["properties"].items()) {
            EXPECT_TRUE(described(property)) << name;
            ++fields;
        }
    }
    // Guards against a loop that found no properties and so checked nothing.
    EXPECT_GT(fields, 60u);
}

TEST(JsonExport, TheModelsValuesTypedAndInUnits) {
    auto sample = test::MixedIndividualSample();
    // Byte 0x81 is the u umlaut in code page 850; it must arrive as the two UTF-8 bytes C3 BC.
    sample.competition->SetTitle("Kreismeisterschaft M\x81hlheim");
    const Json document = Exported(*sample.competition);
    EXPECT_EQ(document["format"], "vivure-results");
    EXPECT_EQ(document["formatVersion"], 1);
    const Json& settings = document["competition"];
    EXPECT_EQ(settings["title"], "Kreismeisterschaft M\xC3\xBChlheim");
    EXPECT_EQ(settings["kind"], "individual");
    EXPECT_EQ(settings["lanes"], 5);
    EXPECT_EQ(settings["poolLength"], 25);
    EXPECT_EQ(settings["participantCount"], 6);

    const Json& classes = document["ageClasses"];
    ASSERT_EQ(classes.size(), 5u);
    // The classes do not come in the order of adding: the fixture adds "Medaillenspiegel" before
    // "ak 12", yet here they stand at 3 and 0.
    EXPECT_EQ(classes[0]["name"], "ak 12");
    EXPECT_EQ(classes[0]["female"], true);
    EXPECT_EQ(classes[0]["disciplines"].size(), 4u);
    // A class without participants, or below one without disciplines, keeps its key with an empty
    // array, so readers need no special case.
    EXPECT_EQ(classes[2]["participants"], Json::array());
    EXPECT_EQ(classes[3]["disciplines"], Json::array());
    EXPECT_EQ(classes[3]["withHlw"], true);
    EXPECT_EQ(classes[4]["disciplines"][0]["scoring"], "linear");
    EXPECT_EQ(classes[4]["disciplines"][0]["parameters"], Json::array({200000, 0, 0, 0, 0}));

    // The literal is split because a hex escape takes every hex digit that follows, and the "e"
    // would become part of it.
    const Json& strasse = ParticipantNamed(document,
                                           "Stra\xC3\x9F"
                                           "e");
    EXPECT_EQ(strasse["firstName"], "J\xC3\xBCrgen");
    EXPECT_EQ(strasse["birthDateText"], "1985");
    EXPECT_EQ(strasse["totalPoints"], 123.45);
    EXPECT_EQ(strasse["place"], 1);
    EXPECT_EQ(strasse["placeText"], "1.");
    ASSERT_EQ(strasse["results"].size(), 2u);
    // Compares the whole object, so an added or missing field fails as well. The time is 6107
    // hundredths: 61.07 seconds as a number, 1:01,07 as text.
    EXPECT_EQ(strasse["results"][0],
              Json::parse(R"({"discipline":1,"time":61.07,"timeText":"1:01,07","penalty":0,"state":null,
                              "stateText":null,"heat":2,"lane":3,"points":50.05,"mark":null})"));
    EXPECT_EQ(strasse["results"][1]["time"], 600.0);
    EXPECT_EQ(strasse["results"][1]["penalty"], 5);

    const Json& celik = ParticipantNamed(document,
                                         "\xC3\x87"
                                         "elik");
    EXPECT_EQ(celik["outOfCompetition"], true);
    EXPECT_EQ(celik["placeText"], "AK");
    // A state takes the place of the penalty: the number is null and the state is named, while an
    // ordinary result has a number and a null state.
    EXPECT_EQ(celik["results"][1]["penalty"], nullptr);
    EXPECT_EQ(celik["results"][1]["state"], "absentVoidsTotal");
    EXPECT_EQ(celik["results"][1]["stateText"], "n.a.");

    const Json& jose = ParticipantNamed(document,
                                        "Garc\xC3\xAD"
                                        "a");
    EXPECT_EQ(jose["firstName"], "Jos\xC3\xA9");
    EXPECT_EQ(jose["results"][0]["state"], "disqualified");
    EXPECT_EQ(jose["results"].size(), 5u);
    EXPECT_EQ(jose["hlw"], Json::parse(R"({"points":15.5,"state":null,"stateText":null,"timeText":"01:23","lane":4})"));
    const Json& mueller = ParticipantNamed(document, "M\xC3\xBCller");
    EXPECT_EQ(mueller["placeText"], "");
    EXPECT_EQ(mueller["results"][0]["state"], "notReached");
    EXPECT_EQ(mueller["results"][1]["state"], "absent");
    EXPECT_EQ(mueller["hlw"]["points"], nullptr);
    EXPECT_EQ(mueller["hlw"]["state"], "notReached");

    // The medal table as the model ranks it; the export itself leaves the
    // competition's branches alone.
    const Json& medals = document["medalTable"];
    const BranchCollection& branches = sample.competition->Branches();
    // Has to come before PrepareMedalTable, which fills the very collection this reference shows;
    // afterwards nothing would tell whether the export had filled it.
    EXPECT_EQ(branches.Count(), 0);
    PrepareMedalTable(*sample.competition);
    ASSERT_EQ(medals.size(), static_cast<std::size_t>(branches.Count()));
    for (int i = 0; i < branches.Count(); ++i) {
        EXPECT_EQ(medals[static_cast<std::size_t>(i)]["code"], branches.BranchAt(i)->Code());
        EXPECT_EQ(medals[static_cast<std::size_t>(i)]["gold"], branches.BranchAt(i)->Gold());
        EXPECT_EQ(medals[static_cast<std::size_t>(i)]["place"], branches.BranchAt(i)->MedalPlace());
    }
}

TEST(JsonExport, TeamsHaveAnAdditionInsteadOfFirstNameAndBirthDate) {
    auto sample = test::MakeTeamSample();
    const Json document = Exported(*sample.competition);
    EXPECT_EQ(document["competition"]["kind"], "team");
    const Json& koeln = ParticipantNamed(document,
                                         "K\xC3\xB6ln-S\xC3\xBC"
                                         "d");
    EXPECT_EQ(koeln["addition"],
              "Stra\xC3\x9F"
              "enmannschaft");
    // The keys are absent altogether, not null as values that a participant merely lacks.
    EXPECT_FALSE(koeln.contains("firstName"));
    EXPECT_FALSE(koeln.contains("birthDateText"));
    EXPECT_EQ(koeln["hlw"]["state"], "disqualified");
}

// The marks of the listings, as words: each class shows one case.
TEST(JsonExport, MarksRecordsAndBests) {
    Competition c;
    // One class per case. Its first participant swims the given time, the second is 300 hundredths
    // slower, and the third repeats the first time under a state.
    struct ClassCase {
        const char* name;
        int16_t year;
        int32_t recordTime;  // 0: no record known
        int32_t recordTotal;
        int32_t time;
        const char* mark;
        const char* totalMark;
    };
    // Against 2500 a time of 2400 is a new record, 2600 against 2600 equals it, 2600 against 2300
    // is only the best here, and 0 means there is no record to compare with. The total record
    // 999999 is out of reach, so that class shows a plain best total. The rows must stand in the
    // order in which the export lists the classes, as they are matched by index below.
    const std::vector<ClassCase> cases = {
        {"Rekord", 1990, 2500, 999999, 2400, "newRecord", "competitionBest"},
        {"Gleich", 1989, 2600, 0, 2600, "recordEqualled", "bestWithoutRecord"},
        {"Darunter", 1988, 2300, 0, 2600, "competitionBest", "bestWithoutRecord"},
        {"Ohne", 1987, 0, 0, 2600, "bestWithoutRecord", "bestWithoutRecord"},
    };
    for (const ClassCase& k : cases) {
        AgeClass& ageClass = test::AddAgeClass(c, k.name, k.year, k.year, 0, 1);
        ageClass.Entry(1).SetRecordTime(k.recordTime);
        ageClass.TotalEntry().SetRecordTotal(k.recordTotal);
        for (const auto& [name, time, penalty] :
             {std::tuple{"Erste", k.time, int16_t{0}}, std::tuple{"Zweite", k.time + 300, int16_t{0}},
              std::tuple{"Dritte", k.time, int16_t{-1}}}) {
            auto p = std::make_unique<Participant>();
            p->SetName(std::string(name) + " " + k.name);
            // The first name doubles as branch code, so the winners of all four classes share one
            // branch and its medals add up.
            p->SetBranchCode(name);
            p->SetTime(1, time);
            p->SetPenalty(1, penalty);
            ageClass.InsertParticipant(std::move(p));
        }
    }
    const Json document = Exported(c);
    const DisciplineRecord curve = test::Curve2600();
    for (std::size_t k = 0; k < cases.size(); ++k) {
        const Json& ageClass = document["ageClasses"][k];
        SCOPED_TRACE(cases[k].name);
        const Json& discipline = ageClass["disciplines"][0];
        if (cases[k].recordTime == 0) {
            EXPECT_EQ(discipline["record"], nullptr);
        } else {
            EXPECT_EQ(discipline["record"]["time"], cases[k].recordTime / 100.0);
            // The expected points come from the model's own scoring of the record time without a
            // penalty, so this tests what the export passes on, not the curve.
            EXPECT_EQ(discipline["record"]["points"], DisciplinePoints(cases[k].recordTime, 0, curve.View()) / 100.0);
        }
        EXPECT_EQ(discipline["best"]["time"], cases[k].time / 100.0);
        const Json& first = ageClass["participants"][0];
        EXPECT_EQ(first["name"], std::string("Erste ") + cases[k].name);
        EXPECT_EQ(first["results"][0]["mark"], cases[k].mark);
        EXPECT_EQ(first["totalMark"], cases[k].totalMark);
        EXPECT_EQ(ageClass["participants"][1]["results"][0]["mark"], nullptr);
        // The time equals the winner's, so without the rule about states this result would carry
        // the same mark.
        EXPECT_EQ(ageClass["participants"][2]["results"][0]["mark"], nullptr) << "no mark under a state";
        EXPECT_EQ(ageClass["participants"][2]["results"][0]["state"], "disqualified");
        EXPECT_EQ(ageClass["bestTotal"], first["totalPoints"]);
    }
    // 999999 hundredths; the 0 of the second class means no record and becomes null.
    EXPECT_EQ(document["ageClasses"][0]["totalRecord"], 9999.99);
    EXPECT_EQ(document["ageClasses"][1]["totalRecord"], nullptr);
    EXPECT_EQ(document["medalTable"][0]["code"], "Erste");
    EXPECT_EQ(document["medalTable"][0]["gold"], 4);
}

}  // namespace
}  // namespace vivure
