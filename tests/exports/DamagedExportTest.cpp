// A competition from a damaged file still gives files that the readers take.
#include <gtest/gtest.h>

#include <string>

#include "exports/ExportReaders.h"
#include "exports/ExportsFixture.h"

namespace vivure {
namespace {

using test::Json;

TEST(DamagedExport, AllThreeFormatsStayValid) {
    if (!test::HasPythonModule("openpyxl") || !test::HasPythonModule("jsonschema"))
        GTEST_SKIP() << "python3-openpyxl or python3-jsonschema is not installed";
    test::TempDir dir;
    for (const bool team : {false, true}) {
        SCOPED_TRACE(team ? "team" : "individual");
        auto competition = test::DamagedCompetition(team);
        // Stops here if the fixture did not fill its class, since the checks below would then say
        // little about size.
        ASSERT_GT(competition->TotalParticipants(), 380) << "up to the file size limit";

        const Json book = test::ReadWith("xlsx",
                                         {test::ExportFile(dir, "damaged.xlsx", *competition, save_format::kXlsx)});
        // Each age class has its own sheet, at the index of the class, and the medal sheet adds
        // one.
        ASSERT_EQ(book["sheets"].size(), static_cast<std::size_t>(competition->Count()) + 1);
        for (int a = 0; a < competition->Count(); ++a) {
            int lastRow = 0;
            for (const Json& cell : book["sheets"][static_cast<std::size_t>(a)]["cells"])
                lastRow = std::max(lastRow, cell["row"].get<int>());
            // Rows count from 0 and the headings stand in row 3, so n participants end at row 3 +
            // n and an empty class ends at its headings.
            EXPECT_EQ(lastRow, 3 + competition->AgeClassAt(a)->Count()) << "every participant has a row";
        }

        const Json csv = test::ReadWith("csv", {test::ExportFile(dir, "damaged.csv", *competition, save_format::kCsv)});
        ASSERT_EQ(csv["records"].size(), static_cast<std::size_t>(competition->TotalParticipants()) + 1);
        // A quote, comma or line break of the damaged texts that went out unescaped would split or
        // widen a record, so each must be as wide as the heading record.
        for (const Json& record : csv["records"]) EXPECT_EQ(record.size(), csv["records"][0].size());

        const std::string json = test::ExportFile(dir, "damaged.json", *competition, save_format::kJson);
        const Json validation = test::ReadWith("validate", {test::kSchema, json});
        // A failed reader yields an empty object; the fallback keeps that from passing as a
        // document without errors.
        EXPECT_EQ(validation.value("errors", Json::array({"no answer"})), Json::array());
    }
}

}  // namespace
}  // namespace vivure
