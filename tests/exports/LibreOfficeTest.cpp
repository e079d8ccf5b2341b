// LibreOffice, headless and German, opens the XLSX and the CSV export and
// finds what the grid shows. Two runs of it in all: it is slow to start.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "exports/CellValue.h"
#include "exports/ExportReaders.h"
#include "exports/ExportText.h"
#include "exports/ExportsFixture.h"
#include "foundation/CodePage850.h"
#include "output/CellTexts.h"
#include "output/GridColumns.h"

namespace vivure {
namespace {

using test::Json;

// The quoted flag is kept beside the text because it alone tells a text cell from a number cell in
// LibreOffice's output.
struct Field {
    std::string text;
    bool quoted = false;
};
using Record = std::vector<Field>;

// LibreOffice's CSV: ";" between fields, texts in quotes, numbers bare.
std::vector<Record> ReadSemicolonCsv(const std::string& path) {
    const auto bytes = test::ReadFileBytes(path);
    // There is an open record from the start, so back() is valid before the first line end.
    std::vector<Record> records(1);
    Field field;
    bool inQuotes = false;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = static_cast<char>(bytes[i]);
        // Inside quotes semicolons and line breaks are plain text, and only a quote that is not
        // doubled ends them. For example, "a""b";5 gives a quoted a"b and a bare 5.
        if (inQuotes) {
            if (c == '"' && i + 1 < bytes.size() && bytes[i + 1] == '"')
                field.text += '"', ++i;
            else if (c == '"')
                inQuotes = false;
            else
                field.text += c;
        } else if (c == '"') {
            // inQuotes ends with the closing quote, but field.quoted stays set until the field is
            // stored and reset.
            inQuotes = field.quoted = true;
        } else if (c == ';') {
            records.back().push_back(field);
            field = {};
        } else if (c == '\n' || c == '\r') {
            // CR and LF together end one record, not two.
            if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
            records.back().push_back(field);
            field = {};
            records.emplace_back();
        } else {
            field.text += c;
        }
    }
    // Keeps a last line without a line end; otherwise drops the empty record that the final line
    // end opened.
    if (!records.back().empty() || !field.text.empty())
        records.back().push_back(field);
    else
        records.pop_back();
    return records;
}

// A cell beyond the end reads as empty and unquoted, so a short or missing line fails the
// comparison with its expected text instead of reading out of range.
Field FieldAt(const std::vector<Record>& records, std::size_t row, std::size_t column) {
    if (row >= records.size() || column >= records[row].size()) return {};
    return records[row][column];
}

// All hundredths, as the time format shows them from ten minutes on too.
std::string ShownTime(int64_t t) {
    // Takes hundredths, not negative. For 65432 the minutes are 65432 / 6000 = 10, the seconds 654
    // % 60 = 54 and the rest 32, giving 10:54,32; single digits get a leading zero, so 60000 gives
    // 10:00,00.
    const std::string seconds = std::to_string(t / 100 % 60);
    const std::string hundredths = std::to_string(t % 100);
    return std::to_string(t / 6000) + ":" + (seconds.size() < 2 ? "0" : "") + seconds + "," +
           (hundredths.size() < 2 ? "0" : "") + hundredths;
}

TEST(LibreOffice, ShowsTheGridTextsOfTheXlsx) {
    if (!test::HasLibreOffice()) GTEST_SKIP() << "LibreOffice (libreoffice-calc-nogui) is not installed";
    test::TempDir dir;
    auto individual = test::MixedIndividualSample();
    auto team = test::MakeTeamSample();
    test::ExportFile(dir, "wk.xlsx", *individual.competition, save_format::kXlsx);
    test::ExportFile(dir, "team.xlsx", *team.competition, save_format::kXlsx);
    auto damaged = test::DamagedCompetition(false);
    test::ExportFile(dir, "damaged.xlsx", *damaged, save_format::kXlsx);
    // One run converts all three books, and each sheet becomes out/<book>-<sheet>.csv, the names
    // that the checks below rely on.
    const auto run = test::RunLibreOffice(
        dir,
        "--convert-to 'csv:Text - txt - csv (StarCalc):59,34,76,1,,1031,true,true,true,false,false,-1' "
        "--outdir out wk.xlsx team.xlsx damaged.xlsx");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // The damaged file opens too: one table per sheet.
    std::size_t damagedSheets = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.File("out")))
        if (entry.path().filename().string().rfind("damaged-", 0) == 0) ++damagedSheets;
    // One file per age class and one for the medal sheet; a sheet that LibreOffice refused or
    // merged would change the count.
    EXPECT_EQ(damagedSheets, static_cast<std::size_t>(damaged->Count()) + 1);

    for (const auto& [stem, competition] :
         {std::pair{"wk", individual.competition.get()}, std::pair{"team", team.competition.get()}}) {
        const bool isIndividual = competition->IsIndividual();
        const Json book = test::ReadWith("xlsx", {dir.File(std::string(stem) + ".xlsx")});
        ASSERT_EQ(book["sheets"].size(), static_cast<std::size_t>(competition->Count()) + 1);
        for (int a = 0; a < competition->Count(); ++a) {
            const AgeClass& ageClass = *competition->AgeClassAt(a);
            // The name is read from the book and not taken from the class, because the sample has
            // a class named like the medal sheet and two names differing only in case.
            const std::string sheet = book["sheets"][static_cast<std::size_t>(a)]["name"];
            SCOPED_TRACE(sheet);
            const auto records = ReadSemicolonCsv(dir.File("out/" + std::string(stem) + "-" + sheet + ".csv"));
            EXPECT_EQ(FieldAt(records, 0, 0).text, Cp850ToUtf8(competition->Title()));
            const std::vector<std::string> keys = GridColumnKeys(ageClass, isIndividual);
            // Row 0 holds the title, row 3 the headings, and the participants follow from row 4.
            for (std::size_t c = 0; c < keys.size(); ++c) EXPECT_EQ(FieldAt(records, 3, c).text, HeadingText(keys[c]));
            for (int i = 0; i < ageClass.Count(); ++i)
                for (std::size_t c = 0; c < keys.size(); ++c) {
                    // The expectation comes from the same cell values that describe the grid, so
                    // the test compares LibreOffice's display with the model and not with a second
                    // list of texts.
                    const CellValue value = ParticipantCellValue(*ageClass.ParticipantAt(i), keys[c]);
                    const Field field = FieldAt(records, 4 + static_cast<std::size_t>(i), c);
                    SCOPED_TRACE(keys[c] + " of " + Cp850ToUtf8(ageClass.ParticipantAt(i)->Name()));
                    const bool text = value.kind == CellKind::kText;
                    EXPECT_EQ(field.quoted, text) << "a text stays a text, a number a number";
                    // From ten minutes on (60000 hundredths) the cell's number format still shows
                    // hundredths, so the expected text is built by ShownTime instead of taken from
                    // the value.
                    if (value.kind == CellKind::kTime && value.number >= 60000)
                        EXPECT_EQ(field.text, ShownTime(value.number));
                    else if (value.kind == CellKind::kEmpty)
                        EXPECT_EQ(field.text, "") << "no time or points where there are none";
                    else
                        EXPECT_EQ(field.text, ExportText(value.text));
                }
        }
        // The plain name belongs to the medal table even though a class of the individual sample
        // is called the same.
        const auto medals = ReadSemicolonCsv(dir.File("out/" + std::string(stem) + "-Medaillenspiegel.csv"));
        const BranchCollection& branches = competition->Branches();
        for (int i = 0; i < branches.Count(); ++i) {
            // Medal rows also start at row 4, with the branch code in column 1 and the gold medals
            // in column 3.
            EXPECT_EQ(FieldAt(medals, 4 + static_cast<std::size_t>(i), 1).text,
                      Cp850ToUtf8(branches.BranchAt(i)->Code()));
            EXPECT_EQ(FieldAt(medals, 4 + static_cast<std::size_t>(i), 3).text,
                      std::to_string(branches.BranchAt(i)->Gold()));
        }
    }
}

TEST(LibreOffice, ReadsTheCsvNumbersAsNumbers) {
    if (!test::HasLibreOffice()) GTEST_SKIP() << "LibreOffice (libreoffice-calc-nogui) is not installed";
    if (!test::HasPythonModule("openpyxl")) GTEST_SKIP() << "python3-openpyxl is not installed";
    test::TempDir dir;
    auto sample = test::MixedIndividualSample();
    test::ExportFile(dir, "wk.csv", *sample.competition, save_format::kCsv);
    // Imported as the CSV is written: commas, UTF-8, decimal points.
    const auto run = test::RunLibreOffice(
        dir,
        "--infilter='Text - txt - csv (StarCalc):44,34,76,1,,1033,false,false' --convert-to xlsx --outdir out wk.csv");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // Converted back to a workbook, the import can be read with its cell types, which show whether
    // LibreOffice took a field for a number or a text.
    const Json book = test::ReadWith("xlsx", {dir.File("out/wk.xlsx")});
    ASSERT_EQ(book["sheets"].size(), 1u);
    std::map<std::pair<int, int>, Json> cells;
    for (const Json& cell : book["sheets"][0]["cells"])
        cells[{cell["row"].get<int>(), cell["column"].get<int>()}] = cell;
    // A position that has no cell answers with type "none", so empty cells can be checked like the
    // others.
    auto at = [&](int row, int column) {
        const auto found = cells.find({row, column});
        return found != cells.end() ? found->second : Json{{"type", "none"}, {"value", nullptr}};
    };
    EXPECT_EQ(at(0, 0)["value"], "Altersklasse") << "the byte-order mark is no part of the first field";

    // The CSV has one set of columns for all classes, wide enough for five disciplines, while own
    // holds the columns of the class at hand. "ak 12" has four disciplines and shows no HLW, so
    // its cells for the fifth and for HLW are compared with a default CellValue, even though Nowak
    // has HLW points in the model.
    const std::vector<std::string> keys = GridColumnKeys(true, 5, true);
    int row = 1;
    for (int a = 0; a < sample.competition->Count(); ++a) {
        const AgeClass& ageClass = *sample.competition->AgeClassAt(a);
        const std::vector<std::string> own = GridColumnKeys(ageClass, true);
        // The row runs on across the classes, since the CSV has a single heading record at the top
        // and no gaps between classes.
        for (int i = 0; i < ageClass.Count(); ++i, ++row) {
            EXPECT_EQ(at(row, 0)["value"], ExportText(ageClass.Name()));
            int column = 1;
            for (const std::string& key : keys) {
                const bool inClass = std::find(own.begin(), own.end(), key) != own.end();
                const CellValue value = inClass ? ParticipantCellValue(*ageClass.ParticipantAt(i), key) : CellValue{};
                SCOPED_TRACE(key + " of " + Cp850ToUtf8(ageClass.ParticipantAt(i)->Name()));
                const Json cell = at(row, column);
                switch (value.kind) {
                    case CellKind::kEmpty: EXPECT_EQ(cell["type"], "none"); break;
                    case CellKind::kPlace:
                    case CellKind::kWhole: EXPECT_EQ(cell["value"], value.number); break;
                    case CellKind::kHundredths:
                        // The decimal text has been through LibreOffice and back, so the number
                        // may differ in its last bits.
                        EXPECT_NEAR(cell["value"].get<double>(), value.number / 100.0, 1e-9);
                        break;
                    case CellKind::kTime: EXPECT_EQ(cell["type"], "s"); break;  // 1:23.45 stays a text
                    case CellKind::kText:
                        // A text of digits alone (a year) reads as a number in any CSV.
                        if (cell["type"] == "n") {
                            // The birth year "1985" comes back as the number 1985; dump() gives
                            // its bare digits, which must match the text.
                            EXPECT_EQ(cell["value"].dump(), ExportText(value.text));
                        } else {
                            const std::string text = ExportText(value.text);
                            // The name that looks like a formula carries a leading apostrophe in
                            // the CSV, so it arrives as text and is not calculated.
                            EXPECT_EQ(cell["value"], text == test::kFormulaName ? "'" + text : text);
                        }
                        break;
                }
                // Each ZEIT key fills two columns, the readable time and then the hundredths as a
                // number. The extra step here and the one at the end of the loop keep the column
                // in line with the next key.
                if (key.rfind("ZEIT", 0) == 0) {
                    ++column;
                    if (value.kind == CellKind::kEmpty) {
                        EXPECT_EQ(at(row, column)["type"], "none") << "no hundredths without a time";
                    } else if (inClass) {
                        EXPECT_EQ(at(row, column)["value"], value.number) << "hundredths as a number";
                    }
                }
                ++column;
            }
        }
    }
    // The heading and six participants; a smaller count would mean that the loops had skipped some
    // of the sample.
    EXPECT_EQ(row, 7);
}

}  // namespace
}  // namespace vivure
