/*
 * Checks the sheet ExportXls writes, first on its raw bytes and then through xlrd. Export yields
 * the bytes, Records splits them into records, and Labels checks the fixed records around the
 * cells and decodes each cell's row, column and text. ExpectRows compares those cells with the
 * sample's expected rows, walking the labels with one running index, so the order of cells matters
 * as much as their content. The byte checks stay in code page 850, while the xlrd test compares
 * UTF-8.
 */
#include "output/XlsExport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/CodePage850.h"
#include "foundation/MemoryStream.h"
#include "output/ExportSample.h"
#include "output/RealReaders.h"
#include "output/XlsWriter.h"
#include "support/TestSupport.h"

namespace vivure {
namespace {

// One record without its four header bytes; the length is not kept, as it equals data.size().
struct XlsRecord {
    uint16_t code;
    std::vector<uint8_t> data;
};

struct Label {
    uint16_t row;
    uint16_t column;
    std::string text;
};

// Little-endian, low byte first: 2C 01 gives 0x012C, which is 300. The caller must make sure that
// two bytes can be read at p.
uint16_t Word(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

std::vector<XlsRecord> Records(const std::vector<uint8_t>& bytes) {
    std::vector<XlsRecord> records;
    std::size_t at = 0;
    // A header takes four bytes, code and then length, so the loop stops when fewer are left.
    while (at + 4 <= bytes.size()) {
        const uint16_t length = Word(&bytes[at + 2]);
        // Checked before the copy, which would otherwise read beyond the vector when a length is
        // wrong.
        if (at + 4 + length > bytes.size()) {
            ADD_FAILURE() << "record at " << at << " runs past the end";
            break;
        }
        records.push_back({Word(&bytes[at]), std::vector<uint8_t>(bytes.begin() + static_cast<long>(at) + 4,
                                                                  bytes.begin() + static_cast<long>(at) + 4 + length)});
        // The length counts the data only: a record of length 10 moves the position on by 14.
        at += 4 + length;
    }
    // Catches one to three stray bytes after the last record, which the loop condition passes over
    // in silence.
    EXPECT_EQ(at, bytes.size());
    return records;
}

// The labels between the leading records and EOF, checked for their form.
std::vector<Label> Labels(const std::vector<uint8_t>& bytes) {
    const auto records = Records(bytes);
    EXPECT_GE(records.size(), 4u);
    // Three leading records and the EOF are the least a sheet can have. EXPECT_GE does not stop
    // the function, so this return protects the fixed indices below.
    if (records.size() < 4) return {};
    EXPECT_EQ(records[0].code, 0x0209);
    EXPECT_EQ(records[1].code, 0x0042);
    EXPECT_EQ(records[2].code, 0x0200);
    EXPECT_EQ(records.back().code, 0x000A);
    EXPECT_TRUE(records.back().data.empty());
    std::vector<Label> labels;
    // Starts behind the three leading records and leaves out the last one, the EOF. With exactly
    // four records there is no label and the result is empty.
    for (std::size_t i = 3; i + 1 < records.size(); ++i) {
        const auto& d = records[i].data;
        EXPECT_EQ(records[i].code, 0x0004);
        EXPECT_GE(d.size(), xls_label::kText);
        // A record too short for the fixed part is already reported; decoding it would read past
        // its data.
        if (d.size() < xls_label::kText) continue;
        for (std::size_t a = xls_label::kAttributes; a < xls_label::kTextLength; ++a) EXPECT_EQ(d[a], 0);
        // The length byte must account for the whole rest of the record, so neither missing nor
        // surplus text bytes go unnoticed.
        EXPECT_EQ(d.size(), xls_label::kText + d[xls_label::kTextLength]);
        labels.push_back({Word(&d[xls_label::kRow]), Word(&d[xls_label::kColumn]),
                          std::string(d.begin() + xls_label::kText, d.end())});
    }
    return labels;
}

std::vector<uint8_t> Export(const Competition& competition) {
    MemoryStream stream;
    ExportXls(competition, stream);
    return stream.Bytes();
}

// The age class is there but nobody is in it, so the 35 headings must be the only labels, for both
// kinds of competition.
TEST(XlsExport, CompetitionWithoutParticipantsHasTheHeadingRowOnly) {
    for (const bool individual : {true, false}) {
        Competition competition;
        competition.SetKind(individual ? competition_kind::kIndividual : competition_kind::kTeam);
        test::AddSampleAgeClass(competition, "AK 12", 1985, 1985, 0, 2);
        const auto labels = Labels(Export(competition));
        const auto names = individual ? test::kIndividualColumnNames : test::TeamColumnNames();
        // Asserted, because the loop below indexes labels up to 34.
        ASSERT_EQ(labels.size(), 35u);
        for (std::size_t c = 0; c < 35; ++c) {
            EXPECT_EQ(labels[c].row, 0);
            EXPECT_EQ(labels[c].column, c);
            EXPECT_EQ(labels[c].text, names[c]);
        }
    }
}

// Rows 1, 2, ... in the model's order across all age classes (the empty one
// leaves no gap); the cells of a row in column order, texts unconverted.
void ExpectRows(const test::ExportSample& sample, bool individual) {
    const auto labels = Labels(Export(*sample.competition));
    const auto order = sample.RowOrder();
    // A team row has one cell less, see TeamRowsHaveNoCellInColumn2. Four individual rows give 35
    // + 4 * 35 = 175 labels.
    const std::size_t cellsPerRow = individual ? 35 : 34;
    ASSERT_EQ(labels.size(), 35 + order.size() * cellsPerRow);
    // Index of the next label to compare, starting behind the headings.
    std::size_t at = 35;
    for (std::size_t r = 0; r < order.size(); ++r) {
        const test::ExpectedRow& expected = sample.expected.at(order[r]);
        for (std::size_t c = 0; c < 35; ++c) {
            // An absent value means that no label was written, so the index must not move on; an
            // empty text, in contrast, is a value and needs its label.
            if (!expected[c]) continue;
            const Label& label = labels[at++];
            EXPECT_EQ(label.row, r + 1);
            EXPECT_EQ(label.column, c) << "row " << r + 1;
            EXPECT_EQ(label.text, *expected[c]) << "row " << r + 1 << " column " << c;
        }
    }
}

TEST(XlsExport, IndividualRowsCarryAllColumns) {
    const auto sample = test::MakeIndividualSample();
    const auto order = sample.RowOrder();
    // Also guards order[3] below.
    ASSERT_EQ(order.size(), 4u);
    // The youngest class first, the empty class between leaves no trace.
    EXPECT_EQ(*sample.expected.at(order[0])[5], "AK 12");
    // 0x84 is ä in code page 850, as the raw label holds it.
    EXPECT_EQ(*sample.expected.at(order[3])[5], "Offene Klasse m\x84nnlich");
    ExpectRows(sample, true);
}

TEST(XlsExport, TeamRowsHaveNoCellInColumn2) {
    const auto sample = test::MakeTeamSample();
    ExpectRows(sample, false);
    // The heading row does have column 2, so only the rows below it are looked at.
    for (const Label& label : Labels(Export(*sample.competition)))
        if (label.row > 0) {
            EXPECT_NE(label.column, 2);
        }
}

// xlrd opens the sheet and sees every participant's texts as Unicode text cells.
TEST(XlsExport, XlrdReadsEveryParticipant) {
    if (!test::HasPythonModule("xlrd")) GTEST_SKIP() << "python3-xlrd is not installed";
    const char* script =
        "import sys, xlrd\n"
        "s = xlrd.open_workbook(sys.argv[1]).sheet_by_index(0)\n"
        "for r in range(s.nrows):\n"
        "    cells = []\n"
        "    for c in range(35):\n"
        "        t = s.cell_type(r, c) if c < s.ncols else xlrd.XL_CELL_EMPTY\n"
        "        if t == xlrd.XL_CELL_EMPTY:\n"
        "            cells.append(\"<none>\")\n"
        "        else:\n"
        "            assert t == xlrd.XL_CELL_TEXT, (r, c, t)\n"
        "            cells.append(s.cell_value(r, c))\n"
        "    print(\"|\".join(cells))\n";
    test::TempDir dir;
    for (const bool individual : {true, false}) {
        const auto sample = individual ? test::MakeIndividualSample() : test::MakeTeamSample();
        const std::string path = dir.File(individual ? "individual.xls" : "team.xls");
        test::WriteFileBytes(path, Export(*sample.competition));

        // Builds the same lines the script prints, headings first, then the participants in row
        // order converted from code page 850.
        std::string expected;
        const auto names = individual ? test::kIndividualColumnNames : test::TeamColumnNames();
        for (std::size_t c = 0; c < 35; ++c) expected += (c ? "|" : "") + names[c];
        expected += "\n";
        for (const auto& name : sample.RowOrder()) {
            const auto& row = sample.expected.at(name);
            for (std::size_t c = 0; c < 35; ++c)
                expected += (c ? "|" : "") + (row[c] ? Cp850ToUtf8(*row[c]) : "<none>");
            expected += "\n";
        }
        const auto result = test::RunPython(script, path);
        // The output holds stderr too, so a Python traceback shows up in the failure message.
        ASSERT_EQ(result.exitCode, 0) << result.output;
        EXPECT_EQ(result.output, expected);
    }
    // Spelled out once, so that a wrong code page cannot pass on both sides.
    const auto sample = test::MakeIndividualSample();
    // The comparison above converts the expected texts with Cp850ToUtf8; here the names are
    // literals and do not depend on it.
    const std::string path = dir.File("names.xls");
    test::WriteFileBytes(path, Export(*sample.competition));
    const auto names = test::RunPython(
        "import sys, xlrd\n"
        "s = xlrd.open_workbook(sys.argv[1]).sheet_by_index(0)\n"
        "print(sorted(s.cell_value(r, 0) + \" \" + s.cell_value(r, 1) for r in range(1, s.nrows)))\n",
        path);
    // Python sorts by code point, which puts Ç behind the plain letters. The blank after Müller is
    // the separator before an empty first name.
    EXPECT_EQ(names.output, "['García José', 'Müller ', 'Straße Jürgen', 'Çelik Deniz']\n");
}

}  // namespace
}  // namespace vivure
