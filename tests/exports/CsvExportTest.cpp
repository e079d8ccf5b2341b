/*
 * Checks the CSV export of whole competitions, first on the raw bytes and then as Python's csv
 * module reads them. The samples are built in memory, exported, and compared record by record with
 * the heading row and with known participants. Columns are addressed by number, so the
 * expectations depend on the layout that Headings spells out. The tests that need Python skip
 * themselves where it is missing.
 */
#include "exports/CsvExport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exports/ExportReaders.h"
#include "exports/ExportsFixture.h"
#include "foundation/CodePage850.h"

namespace vivure {
namespace {

using test::Json;

std::string Text(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// The heading row for five disciplines and HLW, the widest layout. For individuals that is 7
// leading columns, 5 * 6 for the disciplines and HLW at 37; teams have 5 leading columns, which
// puts HLW at 35.
std::vector<std::string> Headings(bool individual) {
    std::vector<std::string> headings = {"Altersklasse", "Pl.", "GesPkt", "Glied."};
    if (individual)
        headings.insert(headings.end(), {"Jg", "Name", "Vorname"});
    else
        headings.push_back("Mannschaft");
    for (int n = 1; n <= 5; ++n) {
        const std::string d = std::to_string(n);
        headings.insert(headings.end(),
                        {"Zeit" + d, "Zeit" + d + " (1/100 s)", "Abz" + d, "Pkt" + d, "Lauf" + d, "Bahn" + d});
    }
    headings.push_back("HLW");
    return headings;
}

// The record of a participant, by name.
std::vector<std::string> RecordOf(const Json& records, const std::string& name, std::size_t nameColumn) {
    // The first match wins, so a name looked up here has to be unique in its sample.
    for (const Json& r : records)
        if (r[nameColumn] == name) return r.get<std::vector<std::string>>();
    ADD_FAILURE() << "no record for " << name;
    // Forty empty texts cover the highest column used, 37, so a missing record shows up as failed
    // comparisons and not as an access out of range.
    return std::vector<std::string>(40);
}

TEST(CsvExport, Rfc4180WithByteOrderMarkAndCrLf) {
    auto sample = test::MixedIndividualSample();
    const std::string text = Text(test::ExportBytes(*sample.competition, save_format::kCsv));
    ASSERT_EQ(text.rfind("\xEF\xBB\xBF"
                         "Altersklasse,Pl.,GesPkt,",
                         0),
              0u);
    // One record per participant of all classes and the heading; the only
    // quoted field is the one with a comma and quotes.
    std::size_t lines = 0;
    // Counts line ends, which equals the number of records as long as no quoted field of the
    // sample holds a line break itself.
    for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2)) ++lines;
    EXPECT_EQ(lines, 1 + sample.RowOrder().size());
    // The first line feed belongs to the first CR LF, so the heading ends in no bare line feed.
    EXPECT_EQ(text.find('\n'), text.find("\r\n") + 1);
    EXPECT_NE(text.find(",\"Komma, \"\"Zitat\"\"\","), std::string::npos);
    // The last record is closed by a line end too.
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
}

TEST(CsvExport, PythonReadsEveryParticipant) {
    if (!test::HasPythonModule("csv")) GTEST_SKIP() << "no /usr/bin/python3";
    test::TempDir dir;
    auto sample = test::MixedIndividualSample();
    const Json records = test::ReadWith(
        "csv", {test::ExportFile(dir, "wk.csv", *sample.competition, save_format::kCsv)})["records"];
    // Fatal because the loop below reads RowOrder at r - 1; record 0 is the heading.
    ASSERT_EQ(records.size(), 1 + sample.RowOrder().size());
    EXPECT_EQ(records[0].get<std::vector<std::string>>(), Headings(true));
    for (std::size_t r = 1; r < records.size(); ++r) {
        EXPECT_EQ(records[r].size(), records[0].size());
        // The model holds names in code page 850, the file holds UTF-8.
        const std::string name = Cp850ToUtf8(sample.RowOrder()[r - 1]);
        EXPECT_EQ(records[r][5], name == test::kFormulaName ? "'" + name : name) << "rows in the model's order";
    }
    // Column numbers: 0 class, 1 place, 2 total, 3 branch, 4 year, 5 name,
    // 6 first name, then six per discipline from 7 on, 37 HLW.
    const auto strasse = RecordOf(records,
                                  "Stra\xC3\x9F"
                                  "e",
                                  5);
    EXPECT_EQ(strasse[0], "AK 12");
    EXPECT_EQ(strasse[1], "1");
    EXPECT_EQ(strasse[2], "123.45");
    EXPECT_EQ(strasse[4], "85");
    EXPECT_EQ(strasse[6], "J\xC3\xBCrgen");
    const std::vector<std::string> firstDiscipline = {"1:01.07", "6107", "0", "50.05", "2", "3"};
    // Discipline n starts at column 7 + 6 * (n - 1), so the first fills 7 to 12. Its time appears
    // twice, as text and in hundredths: 1:01.07 is 61.07 s, or 6107.
    EXPECT_EQ(std::vector<std::string>(strasse.begin() + 7, strasse.begin() + 13), firstDiscipline);
    EXPECT_EQ(strasse[13], "10:00.0") << "the grid's text of a time from ten minutes on";
    EXPECT_EQ(strasse[14], "60000");
    // From 19 to the end are 18 columns of disciplines 3 to 5 plus HLW. They are present but
    // empty, since records keep the full width whatever their class uses.
    EXPECT_EQ(std::vector<std::string>(strasse.begin() + 19, strasse.end()), std::vector<std::string>(19, ""))
        << "AK 12 has two disciplines and no HLW";

    const auto celik = RecordOf(records,
                                "\xC3\x87"
                                "elik",
                                5);
    EXPECT_EQ(celik[1], "AK");
    // A state such as "n.a." stands in the discipline's Abz column, here 13 + 2 = 15.
    EXPECT_EQ(celik[15], "n.a.");
    EXPECT_EQ(std::vector<std::string>(celik.begin() + 13, celik.begin() + 15), std::vector<std::string>(2, ""))
        << "no time under a state";
    EXPECT_EQ(celik[16], "") << "no points under a state";
    const auto mueller = RecordOf(records, "M\xC3\xBCller", 5);
    EXPECT_EQ(mueller[1], "");
    EXPECT_EQ(mueller[9], "n.er.");
    EXPECT_EQ(mueller[37], "n.er.");
    const auto jose = RecordOf(records,
                               "Garc\xC3\xAD"
                               "a",
                               5);
    EXPECT_EQ(jose[6], "Jos\xC3\xA9");
    EXPECT_EQ(jose[37], "15.50");
    EXPECT_EQ(jose[31], "0:01.00");
    EXPECT_EQ(jose[32], "100");
    // A text that a spreadsheet would run as a formula stays a text.
    const auto formula = RecordOf(records, std::string("'") + test::kFormulaName, 5);
    EXPECT_EQ(formula[0], "Medaillenspiegel");
    EXPECT_EQ(formula[6], test::kQuotedFirstName);
    EXPECT_EQ(formula[37], "n.a.");
    const auto nowak = RecordOf(records, "Nowak", 5);
    // The text cuts off the last digit and does not round: 359999 hundredths are 59:59.99, shown
    // as 59:59.9. The column beside it keeps the full value.
    EXPECT_EQ(nowak[19], "59:59.9");
    EXPECT_EQ(nowak[20], "359999");
    EXPECT_EQ(nowak[27], "n.er.");
    EXPECT_EQ(nowak[31], "") << "ak 12 has four disciplines";
    EXPECT_EQ(nowak[37], "") << "ak 12 has no HLW column";
}

TEST(CsvExport, TeamsAndTheWidestClass) {
    if (!test::HasPythonModule("csv")) GTEST_SKIP() << "no /usr/bin/python3";
    test::TempDir dir;
    auto sample = test::MakeTeamSample();
    const Json records = test::ReadWith(
        "csv", {test::ExportFile(dir, "team.csv", *sample.competition, save_format::kCsv)})["records"];
    ASSERT_EQ(records.size(), 3u);
    // Jugend has four disciplines, Senioren one and HLW: columns for four and HLW.
    std::vector<std::string> headings = Headings(false);
    // Drops the six columns of discipline 5, at 29 to 34, and keeps HLW, which moves up to 29. The
    // width follows from the classes present, not from a fixed five.
    headings.erase(headings.begin() + 5 + 4 * 6, headings.end() - 1);
    EXPECT_EQ(records[0].get<std::vector<std::string>>(), headings);
    const auto toelz = RecordOf(records, "OG Bad T\xC3\xB6lz-Wolfratshausen e.V", 4);
    EXPECT_EQ(toelz[2], "456.78");
    // Teams have two leading columns fewer, so the Abz column of discipline 3 is 5 + 2 * 6 + 2 =
    // 19.
    EXPECT_EQ(toelz[19], "disq.");
    // HLW has a column because Senioren needs it; it stays empty for a team of Jugend.
    EXPECT_EQ(toelz.back(), "");
    const auto koeln = RecordOf(records,
                                "K\xC3\xB6ln-S\xC3\xBC"
                                "d",
                                4);
    EXPECT_EQ(koeln.back(), "disq.");
    EXPECT_EQ(koeln[5], "1:30.00");
}

}  // namespace
}  // namespace vivure
