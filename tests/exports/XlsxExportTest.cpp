/*
 * Saves sample competitions as XLSX and lets openpyxl, an independent reader, say what the
 * workbook holds. Its answer comes back as JSON, is indexed by row and column and is then compared
 * with the typed values behind the grid, sheet by sheet up to the medal table. Where openpyxl is
 * not installed these cases are skipped. The remaining cases need no reader: they drive the
 * workbook writer and the save into errors and check the messages, standard error and the
 * temporary folder.
 */
#include "exports/XlsxExport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <unistd.h>

#include <cmath>
#include <map>
#include <string>
#include <utility>

#include <cstdlib>
#include <filesystem>

#include "exports/CellValue.h"
#include "exports/ExportReaders.h"
#include "exports/ExportText.h"
#include "exports/ExportsFixture.h"
#include "exports/XlsxWorkbook.h"
#include "files/LXFile.h"
#include "foundation/CodePage850.h"
#include "foundation/TextHelpers.h"
#include "model/MedalTable.h"
#include "output/CellTexts.h"
#include "output/GridColumns.h"

namespace vivure {
namespace {

using test::Json;

// Column letters have no digit for zero, hence the c - 1 in both places. Column 0 gives A, 25
// gives Z, and 26 starts as c = 27, yields A, goes on with c = 1, yields another A and ends as AA.
std::string ColumnLetter(std::size_t column) {
    std::string letters;
    for (std::size_t c = column + 1; c > 0; c = (c - 1) / 26)
        letters.insert(letters.begin(), static_cast<char>('A' + (c - 1) % 26));
    return letters;
}

// Counts characters, not bytes, by passing over the continuation bytes of UTF-8, since column
// widths are measured in characters.
std::size_t Utf8Characters(const std::string& text) {
    std::size_t count = 0;
    for (const char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
    return count;
}

using Cells = std::map<std::pair<int, int>, Json>;

// Rows and columns count from 0 here, so {3, 0} is the sheet's A4. The reader lists only cells
// that exist, and an empty one simply has no entry.
Cells CellsOf(const Json& sheet) {
    Cells cells;
    for (const Json& cell : sheet["cells"]) cells[{cell["row"].get<int>(), cell["column"].get<int>()}] = cell;
    return cells;
}

// The cell as openpyxl read it, against the typed value of the grid's cell.
void ExpectCell(const Cells& cells, int row, int column, const CellValue& value) {
    const auto found = cells.find({row, column});
    SCOPED_TRACE("row " + std::to_string(row) + " column " + std::to_string(column) + ": " + Cp850ToUtf8(value.text));
    // An empty value must leave no cell at all; a cell holding an empty string would fail here.
    if (value.kind == CellKind::kEmpty) {
        EXPECT_EQ(found, cells.end());
        return;
    }
    ASSERT_NE(found, cells.end());
    const Json& cell = found->second;
    switch (value.kind) {
        case CellKind::kText:
            EXPECT_EQ(cell["type"], "s");
            EXPECT_EQ(cell["value"], ExportText(value.text));
            break;
        case CellKind::kPlace:
        case CellKind::kWhole:
            EXPECT_EQ(cell["type"], "n");
            EXPECT_EQ(cell["value"].get<double>(), static_cast<double>(value.number));
            // The full stop after a place is part of the number format, so the cell stays a
            // number: 1 shows as "1." and still sorts before 10.
            EXPECT_EQ(cell["format"], value.kind == CellKind::kPlace ? "0\".\"" : "0");
            break;
        case CellKind::kHundredths:
            EXPECT_EQ(cell["type"], "n");
            // The model keeps hundredths as whole numbers, the sheet the value itself, so 12345
            // must arrive as 123.45. The tolerance allows for the binary fraction.
            EXPECT_NEAR(cell["value"].get<double>(), static_cast<double>(value.number) / 100, 1e-9);
            EXPECT_EQ(cell["format"], "0.00");
            break;
        case CellKind::kTime:
            EXPECT_EQ(cell["type"], "time");
            // The reader gives times in seconds and the model in hundredths, so 61.07 is compared
            // with 6107. The square brackets in the format let minutes run past 59 instead of
            // wrapping into hours.
            EXPECT_NEAR(cell["value"].get<double>() * 100, static_cast<double>(value.number), 1e-6);
            EXPECT_EQ(cell["format"], "[m]:ss.00");
            break;
        case CellKind::kEmpty: break;
    }
}

// Every sheet of the workbook as openpyxl finds it: titles, headings, one
// typed row per participant, frozen headings, the filter, fitting widths.
void ExpectWorkbook(Competition& competition, const std::vector<std::string>& sheetNames) {
    test::TempDir dir;
    const std::string path = test::ExportFile(dir, "wk.xlsx", competition, save_format::kXlsx);
    const Json book = test::ReadWith("xlsx", {path});
    ASSERT_TRUE(book.contains("sheets"));
    EXPECT_EQ(book["properties"]["title"], Cp850ToUtf8(competition.Title()));
    EXPECT_EQ(book["properties"]["creator"], "LX Dateibetrachter");
    ASSERT_EQ(book["sheets"].size(), sheetNames.size());
    // One sheet for each age class and the medal table as the last. Both sizes are asserted
    // because the loop below takes sheets and names by index.
    ASSERT_EQ(book["sheets"].size(), static_cast<std::size_t>(competition.Count()) + 1);
    const bool individual = competition.IsIndividual();

    for (int a = 0; a < competition.Count(); ++a) {
        const AgeClass& ageClass = *competition.AgeClassAt(a);
        const Json& sheet = book["sheets"][static_cast<std::size_t>(a)];
        SCOPED_TRACE(sheet["name"].get<std::string>());
        EXPECT_EQ(sheet["name"], sheetNames[static_cast<std::size_t>(a)]);
        const Cells cells = CellsOf(sheet);
        const std::vector<std::string> keys = GridColumnKeys(ageClass, individual);
        EXPECT_EQ(cells.at({0, 0})["value"], Cp850ToUtf8(competition.Title()));
        EXPECT_EQ(cells.at({1, 0})["value"], Cp850ToUtf8(ageClass.Name()) + " (" +
                                                 IntegerText(ageClass.BirthYearFrom()) + " - " +
                                                 IntegerText(ageClass.BirthYearTo()) + ")");
        for (std::size_t c = 0; c < keys.size(); ++c)
            EXPECT_EQ(cells.at({3, static_cast<int>(c)})["value"], HeadingText(keys[c]));
        // Starts with the two title cells and the headings; each value that is not empty adds one.
        // Comparing this sum with the sheet's own count finds stray cells that no single
        // comparison would look at.
        std::size_t expectedCells = 2 + keys.size();
        for (int i = 0; i < ageClass.Count(); ++i)
            for (std::size_t c = 0; c < keys.size(); ++c) {
                const CellValue value = ParticipantCellValue(*ageClass.ParticipantAt(i), keys[c]);
                ExpectCell(cells, 4 + i, static_cast<int>(c), value);
                if (value.kind != CellKind::kEmpty) ++expectedCells;
            }
        EXPECT_EQ(sheet["cells"].size(), expectedCells) << "no cell beside the table";
        // Freezing at A5 keeps rows 1 to 4 in view: two titles, a blank row and the headings.
        EXPECT_EQ(sheet["freeze"], "A5");
        // The filter starts at the heading row and ends with the last participant, so three
        // participants give rows 4 to 7. An age class without participants leaves the heading row
        // alone.
        EXPECT_EQ(sheet["autofilter"], "A4:" + ColumnLetter(keys.size() - 1) + std::to_string(4 + ageClass.Count()));
        for (const Json& cell : sheet["cells"]) {
            // The titles in the first rows are left out, as they may run on over the empty cells
            // beside them. Numbers are passed over too, because their shown length depends on the
            // format.
            if (cell["row"].get<int>() < 3 || !cell["value"].is_string()) continue;
            // A column without a width of its own reads as 0 and so fails for any text in it.
            const double width = sheet["widths"].value(ColumnLetter(cell["column"].get<std::size_t>()), 0.0);
            EXPECT_GE(width, static_cast<double>(Utf8Characters(cell["value"]))) << cell["value"];
        }
    }

    // The medal table in medal order, as the model ranks it; the export
    // itself leaves the competition's branches alone.
    const Json& medals = book["sheets"].back();
    EXPECT_EQ(medals["name"], sheetNames.back());
    const Cells cells = CellsOf(medals);
    const BranchCollection& branches = competition.Branches();
    // Must stand before PrepareMedalTable, which fills the branches of this same competition;
    // afterwards nothing would show whether the export had already done so. The reference taken
    // above sees the filled collection.
    EXPECT_EQ(branches.Count(), 0);
    PrepareMedalTable(competition);
    ASSERT_GT(branches.Count(), 1);
    // Seven columns, A to G, whatever the competition; only the number of branches moves the last
    // row.
    EXPECT_EQ(medals["autofilter"], "A4:G" + std::to_string(4 + branches.Count()));
    for (int i = 0; i < branches.Count(); ++i) {
        const Branch& b = *branches.BranchAt(i);
        EXPECT_EQ(cells.at({4 + i, 0})["value"], b.MedalPlace());
        EXPECT_EQ(cells.at({4 + i, 1})["value"], Cp850ToUtf8(b.Code()));
        EXPECT_EQ(cells.at({4 + i, 2})["value"], b.Starters());
        EXPECT_EQ(cells.at({4 + i, 3})["value"], b.Gold());
        EXPECT_EQ(cells.at({4 + i, 6})["value"], Cp850ToUtf8(b.Name()));
    }
}

TEST(XlsxExport, OpenpyxlFindsEveryValueTyped) {
    if (!test::HasPythonModule("openpyxl")) GTEST_SKIP() << "python3-openpyxl is not installed";
    auto individual = test::MixedIndividualSample();
    // The umlaut makes the title's conversion from code page 850 visible in both the document
    // properties and the first cell of each sheet.
    individual.competition->SetTitle("Kreismeisterschaft M\x81hlheim");
    // Sheet names may not repeat even in another case, so "AK 12" is numbered after "ak 12". The
    // medal table keeps its plain name although it comes last, and the age class that would
    // collide with it takes the "(2)".
    ExpectWorkbook(*individual.competition, {"ak 12", "AK 12 (2)", "AK 13-14", "Medaillenspiegel (2)",
                                             "Offene Klasse m\xC3\xA4nnlich", "Medaillenspiegel"});
    auto team = test::MakeTeamSample();
    ExpectWorkbook(*team.competition, {"Jugend", "Senioren", "Medaillenspiegel"});
}

// Spelled out once, so that a wrong unit cannot pass on both sides.
TEST(XlsxExport, ValuesInTheirUnits) {
    if (!test::HasPythonModule("openpyxl")) GTEST_SKIP() << "python3-openpyxl is not installed";
    auto sample = test::MixedIndividualSample();
    test::TempDir dir;
    const Json book = test::ReadWith("xlsx",
                                     {test::ExportFile(dir, "wk.xlsx", *sample.competition, save_format::kXlsx)});
    const Cells strasse = CellsOf(book["sheets"][1]);  // AK 12: Straße, then Çelik
    EXPECT_EQ(strasse.at({4, 4})["value"],
              "Stra\xC3\x9F"
              "e");
    EXPECT_EQ(strasse.at({4, 1})["value"], 123.45);
    // Seconds again: 61.07 is shown as 1:01.07, and the 600.0 below as 10:00.00.
    EXPECT_NEAR(strasse.at({4, 6})["value"].get<double>(), 61.07, 1e-9);
    EXPECT_NEAR(strasse.at({4, 11})["value"].get<double>(), 600.0, 1e-9);
    EXPECT_EQ(strasse.at({4, 12})["value"], 5);
    EXPECT_EQ(strasse.at({5, 0})["value"], "AK");
    EXPECT_EQ(strasse.at({5, 4})["value"],
              "\xC3\x87"
              "elik");
    // A note such as "n.a." stands as text in a column that otherwise holds numbers, as 5 does one
    // row above.
    EXPECT_EQ(strasse.at({5, 12})["value"], "n.a.");
    const Cells open = CellsOf(book["sheets"][4]);  // García, then Müller
    EXPECT_EQ(open.at({4, 5})["value"], "Jos\xC3\xA9");
    EXPECT_EQ(open.at({4, 7})["value"], "disq.");
    EXPECT_EQ(open.at({4, 31})["value"], 15.5);
    EXPECT_EQ(open.count({5, 0}), 0u) << "no place for a total of 0";
    EXPECT_EQ(open.at({5, 31})["value"], "n.er.");
    const Cells nowak = CellsOf(book["sheets"][0]);
    // Just below an hour, 59:59.99, which a format or unit limited to small times would get wrong.
    EXPECT_NEAR(nowak.at({4, 16})["value"].get<double>(), 3599.99, 1e-9);
}

// Every sheet prints in landscape on A4, one page wide and as many down as
// it takes, with the heading row on every page; the headings of number
// columns are aligned right like their numbers, those of texts are not.
TEST(XlsxExport, SheetsPrintOnePageWideWithTheirHeadings) {
    if (!test::HasPythonModule("openpyxl")) GTEST_SKIP() << "python3-openpyxl is not installed";
    // Any heading outside this set is taken for that of a number column, so a new text column has
    // to be added here.
    const std::set<std::string> textHeadings = {"Glied.", "Jg", "Name", "Vorname", "Mannschaft", "Abk.", "Gliederung"};
    for (const bool individual : {true, false}) {
        auto sample = individual ? test::MixedIndividualSample() : test::MakeTeamSample();
        test::TempDir dir;
        const Json book = test::ReadWith("xlsx",
                                         {test::ExportFile(dir, "wk.xlsx", *sample.competition, save_format::kXlsx)});
        ASSERT_EQ(book["sheets"].size(), static_cast<std::size_t>(sample.competition->Count()) + 1);
        for (const Json& sheet : book["sheets"]) {
            SCOPED_TRACE(sheet["name"].get<std::string>());
            // Paper size 9 is A4, a height of 0 sets no limit on the pages down, and row 4 is the
            // heading row that repeats. The whole object is compared, so an additional print
            // setting would be noticed.
            EXPECT_EQ(sheet["printing"], Json::parse(R"({"orientation": "landscape", "paperSize": 9, "fitToPage": true,
                                                         "fitToWidth": 1, "fitToHeight": 0, "titleRows": "$4:$4"})"));
            std::size_t headings = 0;
            for (const Json& cell : sheet["cells"]) {
                if (cell["row"] != 3) continue;
                ++headings;
                const std::string heading = cell["value"];
                // Null stands for a cell without an alignment of its own, which is what a text
                // heading must have.
                EXPECT_EQ(cell["align"], textHeadings.count(heading) ? Json(nullptr) : Json("right")) << heading;
            }
            // Without this a sheet whose headings had moved to another row would pass, as the loop
            // would find nothing to compare.
            EXPECT_GE(headings, 4u);
        }
    }
}

// Standard error of the process into a file meanwhile, for what the
// library prints there itself.
class StandardErrorCapture {
public:
    StandardErrorCapture() : file_(std::tmpfile()) {
        // Flushed before the switch, so that text already buffered still goes to the real standard
        // error and not into the file.
        std::fflush(stderr);
        saved_ = ::dup(STDERR_FILENO);
        ::dup2(::fileno(file_), STDERR_FILENO);
    }
    // The descriptor is put back before the file is closed, also when a failed assertion leaves
    // the test early and Text was not called.
    ~StandardErrorCapture() {
        Restore();
        std::fclose(file_);
    }
    // A copy would share the file and the saved descriptor, and both objects would close them.
    StandardErrorCapture(const StandardErrorCapture&) = delete;
    StandardErrorCapture& operator=(const StandardErrorCapture&) = delete;
    // Ends the capture for good: Restore flushes what is still buffered into the file, and only
    // then is it read from the start. Later output goes to the real standard error.
    std::string Text() {
        Restore();
        std::rewind(file_);
        std::string text;
        for (int c; (c = std::fgetc(file_)) != EOF;) text += static_cast<char>(c);
        return text;
    }

private:
    // Does its work once and may be called again: both Text and the destructor use it, and saved_
    // drops to -1 after the first call. The flush has to come before the switch back, or the last
    // captured text would appear on the real standard error.
    void Restore() {
        if (saved_ < 0) return;
        std::fflush(stderr);
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
        saved_ = -1;
    }
    std::FILE* file_;
    int saved_ = -1;
};

// A failure inside the library fails the save with the model's message,
// after a line that names the library's error; standard error stays the
// process's own meanwhile, for every warning of the process.
TEST(XlsxExport, TheLibrarysErrorIsNamed) {
    test::MessageCapture messages;
    std::vector<uint8_t> bytes;
    std::string standardError;
    {
        // Created before the workbook, so that whatever the library prints from its first call on
        // would land in the file.
        StandardErrorCapture capture;
        XlsxWorkbook book;
        auto sheet = book.AddSheet("Tabelle");
        ASSERT_TRUE(sheet);
        sheet->Text(0, 0, std::string(40000, 'x'));  // beyond a cell's 32767 characters
        // Printed by the test itself between the library's error and Finish. It must come through
        // unharmed and be the sole text captured, which shows that the library's own message went
        // elsewhere.
        std::fputs("a warning of the process\n", stderr);
        EXPECT_FALSE(book.Finish(bytes));
        standardError = capture.Text();
    }
    EXPECT_EQ(messages.Messages(), std::vector<std::string>{"Die XLSX-Bibliothek meldet: String exceeds Excel's limit "
                                                            "of 32,767 characters."});
    EXPECT_EQ(standardError, "a warning of the process\n") << "standard error is not pointed elsewhere";

    // The refused sheet makes the whole workbook fail at Finish, even though the first sheet was
    // added without trouble.
    XlsxWorkbook twice;
    EXPECT_TRUE(twice.AddSheet("Jugend"));
    EXPECT_FALSE(twice.AddSheet("JUGEND")) << "a name already given, whatever its case";
    EXPECT_FALSE(twice.Finish(bytes));
    EXPECT_EQ(messages.Messages().back(), "Die XLSX-Bibliothek meldet: Worksheet name is already in use.");
}

// The workbook goes through a file of our own in the temporary folder: none
// is left behind, and without one the save fails instead of passing empty.
TEST(XlsxExport, PrivateTemporaryFile) {
    test::TempDir dir;
    // A folder used by nothing else, so that finding it empty after the export proves the
    // temporary file was removed.
    const std::string folder = dir.File("tmp");
    std::filesystem::create_directory(folder);
    // The value is copied at once, because the pointer from getenv may become invalid with the
    // next setenv. Further down the pointer is only compared with null, to tell an unset variable
    // from an empty one.
    const char* before = std::getenv("TMPDIR");
    const std::string saved = before != nullptr ? before : "";
    ::setenv("TMPDIR", folder.c_str(), 1);
    auto sample = test::MakeTeamSample();
    EXPECT_FALSE(test::ExportBytes(*sample.competition, save_format::kXlsx).empty());
    EXPECT_TRUE(std::filesystem::is_empty(folder)) << "no temporary file left behind";

    ::setenv("TMPDIR", dir.File("missing").c_str(), 1);
    MemoryStream stream;
    EXPECT_FALSE(WriteFormat(save_format::kXlsx, *sample.competition, stream, {}));
    // A failed write must leave the stream untouched, so no partial workbook reaches the caller.
    EXPECT_TRUE(stream.Bytes().empty());
    {
        test::MessageCapture messages;
        // The same failure through the whole save path, where the user gets the general message
        // about saving.
        EXPECT_FALSE(SaveCompetition(dir.File("wk.xlsx"), *sample.competition, save_format::kXlsx, {}));
        EXPECT_EQ(messages.Messages(), std::vector<std::string>{"Fehler beim Speichern der Datei."});
    }
    // The environment belongs to the whole process, so later tests would still be pointed at the
    // missing folder. A variable that was unset before is removed again rather than left empty.
    if (before != nullptr)
        ::setenv("TMPDIR", saved.c_str(), 1);
    else
        ::unsetenv("TMPDIR");
}

}  // namespace
}  // namespace vivure
