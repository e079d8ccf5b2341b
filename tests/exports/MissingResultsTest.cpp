// Where a participant has no valid time (a state, or no time taken) or no
// points, the typed exports write none: no 0 that sorts before every real
// time. Read back with the real readers.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "exports/ExportReaders.h"
#include "exports/ExportsFixture.h"
#include "foundation/CodePage850.h"
#include "output/GridColumns.h"

namespace vivure {
namespace {

using test::Json;

// A discipline of a participant of the individual sample, and the time
// (seconds) and points it has, if any.
struct Case {
    std::string name;  // code page 850
    int discipline;
    std::optional<double> seconds, points;
};

const std::vector<Case> kCases = {
    {"Stra\xE1"
     "e",
     1, 61.07, 50.05},
    {"Nowak", 1, 83.45, 500.0},
    {"Nowak", 2, std::nullopt, std::nullopt},  // no time taken, no points
    {"Nowak", 4, std::nullopt, std::nullopt},  // "n.er." after a time
    {"\x80"
     "elik",
     2, std::nullopt, std::nullopt},  // "n.a." after a time
    {"Garc\xA1"
     "a",
     1, std::nullopt, std::nullopt},               // "disq." after a time, with points stored
    {"M\x81ller", 2, std::nullopt, std::nullopt},  // "n.a.", nothing stored
};

std::string Trace(const Case& c) { return Cp850ToUtf8(c.name) + " discipline " + std::to_string(c.discipline); }

// The age class's number and the participant's row in it.
std::pair<int, int> Where(const Competition& competition, const std::string& name) {
    for (int a = 0; a < competition.Count(); ++a)
        for (int i = 0; i < competition.AgeClassAt(a)->Count(); ++i)
            if (competition.AgeClassAt(a)->ParticipantAt(i)->Name() == name) return {a, i};
    throw std::runtime_error("no participant " + name);
}

int ColumnOf(const std::vector<std::string>& keys, const std::string& key) {
    for (std::size_t c = 0; c < keys.size(); ++c)
        if (keys[c] == key) return static_cast<int>(c);
    throw std::runtime_error("no column " + key);
}

TEST(MissingResults, XlsxLeavesTheCellsEmpty) {
    if (!test::HasPythonModule("openpyxl")) GTEST_SKIP() << "python3-openpyxl is not installed";
    auto sample = test::MixedIndividualSample();
    const Competition& competition = *sample.competition;
    test::TempDir dir;
    const Json book = test::ReadWith("xlsx",
                                     {test::ExportFile(dir, "wk.xlsx", *sample.competition, save_format::kXlsx)});
    for (const Case& c : kCases) {
        SCOPED_TRACE(Trace(c));
        const auto [ageClass, row] = Where(competition, c.name);
        const std::vector<std::string> keys = GridColumnKeys(*competition.AgeClassAt(ageClass), true);
        const int timeColumn = ColumnOf(keys, "ZEIT" + std::to_string(c.discipline));
        const int pointsColumn = ColumnOf(keys, "PUNKTE" + std::to_string(c.discipline));
        std::optional<double> seconds, points;
        for (const Json& cell : book["sheets"][static_cast<std::size_t>(ageClass)]["cells"]) {
            if (cell["row"] != 4 + row) continue;
            if (cell["column"] == timeColumn) seconds = cell["value"].get<double>();
            if (cell["column"] == pointsColumn) points = cell["value"].get<double>();
        }
        EXPECT_EQ(seconds.has_value(), c.seconds.has_value());
        if (seconds && c.seconds) {
            EXPECT_NEAR(*seconds, *c.seconds, 1e-9);
        }
        EXPECT_EQ(points, c.points);
    }
}

TEST(MissingResults, CsvLeavesTimeHundredthsAndPointsEmpty) {
    if (!test::HasPythonModule("csv")) GTEST_SKIP() << "no /usr/bin/python3";
    auto sample = test::MixedIndividualSample();
    test::TempDir dir;
    const Json records = test::ReadWith(
        "csv", {test::ExportFile(dir, "wk.csv", *sample.competition, save_format::kCsv)})["records"];
    ASSERT_GT(records.size(), 1u);
    const std::vector<std::string> headings = records[0];
    const auto column = [&headings](const std::string& heading) {
        return static_cast<std::size_t>(ColumnOf(headings, heading));
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(Trace(c));
        const std::string d = std::to_string(c.discipline);
        std::vector<std::string> record;
        for (const Json& r : records)
            if (r[5] == Cp850ToUtf8(c.name)) record = r.get<std::vector<std::string>>();
        ASSERT_EQ(record.size(), headings.size());
        const std::string& time = record[column("Zeit" + d)];
        const std::string& hundredths = record[column("Zeit" + d + " (1/100 s)")];
        const std::string& points = record[column("Pkt" + d)];
        if (c.seconds) {
            EXPECT_EQ(std::stod(hundredths), *c.seconds * 100);
            EXPECT_NE(time, "");
        } else {
            EXPECT_EQ(time, "");
            EXPECT_EQ(hundredths, "");
        }
        if (c.points)
            EXPECT_EQ(std::stod(points), *c.points);
        else
            EXPECT_EQ(points, "");
    }
}

TEST(MissingResults, JsonHasNullAndTheSchemaAllowsIt) {
    if (!test::HasPythonModule("jsonschema")) GTEST_SKIP() << "python3-jsonschema is not installed";
    auto sample = test::MixedIndividualSample();
    test::TempDir dir;
    const std::string path = test::ExportFile(dir, "wk.json", *sample.competition, save_format::kJson);
    EXPECT_EQ(test::ReadWith("validate", {test::kSchema, path}).value("errors", Json::array({"no answer"})),
              Json::array());
    const std::vector<uint8_t> bytes = test::ReadFileBytes(path);
    const Json document = Json::parse(bytes.begin(), bytes.end());
    for (const Case& c : kCases) {
        SCOPED_TRACE(Trace(c));
        Json result;
        for (const Json& ageClass : document["ageClasses"])
            for (const Json& p : ageClass["participants"])
                if (p["name"] == Cp850ToUtf8(c.name)) result = p["results"][static_cast<std::size_t>(c.discipline - 1)];
        ASSERT_TRUE(result.is_object());
        EXPECT_EQ(result["time"], c.seconds ? Json(*c.seconds) : Json(nullptr));
        EXPECT_EQ(result["timeText"].is_null(), !c.seconds.has_value());
        EXPECT_EQ(result["points"], c.points ? Json(*c.points) : Json(nullptr));
        if (!c.points) {
            EXPECT_EQ(result["mark"], nullptr);
        }
    }
}

}  // namespace
}  // namespace vivure
