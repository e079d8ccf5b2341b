/*
 * Pins down the exact bytes XlsWriter puts on its stream and then has xlrd read them back. The
 * constructor writes the BOF, code page and dimensions records at once, WriteLabel appends one
 * record per cell, and Finish appends the EOF. The expected streams are therefore joined from the
 * constants below with the label records before kEof.
 */
#include "output/XlsWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/MemoryStream.h"
#include "output/RealReaders.h"
#include "support/TestSupport.h"

namespace vivure {
namespace {

using Bytes = std::vector<uint8_t>;

// Each constant starts with code and data length, both little-endian: 09 02 06 00 is code 0x0209
// with six data bytes.
const Bytes kBof = {0x09, 0x02, 0x06, 0x00, 0x00, 0x00, 0x10, 0x00, 0x00, 0x00};
// The data 52 03 is 0x0352, which is 850.
const Bytes kCodePage = {0x42, 0x00, 0x02, 0x00, 0x52, 0x03};
const Bytes kDimensions = {0x00, 0x02, 0x0A, 0x00, 0x00, 0x00, 0x64, 0x00, 0x00, 0x00, 0x64, 0x00, 0x00, 0x00};
const Bytes kEof = {0x0A, 0x00, 0x00, 0x00};

Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

TEST(XlsWriter, EmptySheetIsBofCodePageDimensionsEof) {
    MemoryStream stream;
    XlsWriter writer(stream);
    // Compared before Finish, to show that the leading records do not wait for it.
    EXPECT_EQ(stream.Bytes(), Concat({kBof, kCodePage, kDimensions}));
    writer.Finish();
    EXPECT_EQ(stream.Bytes(), Concat({kBof, kCodePage, kDimensions, kEof}));
}

// The data length is 8 fixed bytes plus the text: 0x08 for an empty text, 0x0A for two characters.
// Row 300 is 0x012C, stored as 2C 01.
TEST(XlsWriter, LabelRecords) {
    const struct {
        uint16_t row;
        uint16_t column;
        std::string text;
        Bytes record;
    } cases[] = {
        {0, 0, "", {0x04, 0x00, 0x08, 0x00, 0, 0, 0, 0, 0, 0, 0, 0x00}},
        {1, 3, "AB", {0x04, 0x00, 0x0A, 0x00, 1, 0, 3, 0, 0, 0, 0, 0x02, 'A', 'B'}},
        // Row and column little-endian; the code page 850 ü stays 0x81.
        {300, 34, "M\x81", {0x04, 0x00, 0x0A, 0x00, 0x2C, 0x01, 34, 0, 0, 0, 0, 0x02, 'M', 0x81}},
    };
    for (const auto& c : cases) {
        MemoryStream stream;
        XlsWriter writer(stream);
        writer.WriteLabel(c.row, c.column, c.text);
        writer.Finish();
        EXPECT_EQ(stream.Bytes(), Concat({kBof, kCodePage, kDimensions, c.record, kEof})) << c.text;
    }
}

// The text length has a single byte, so 255 is the most it can express. The record length must
// follow the cut text, not the 300 characters passed in: 8 + 255 = 263.
TEST(XlsWriter, LabelTextIsCutTo255Bytes) {
    MemoryStream stream;
    XlsWriter writer(stream);
    writer.WriteLabel(0, 0, std::string(300, 'x'));
    writer.Finish();
    const Bytes& bytes = stream.Bytes();
    const std::size_t label = kBof.size() + kCodePage.size() + kDimensions.size();
    const std::size_t data = label + xls_record::kHeaderSize;
    // Asserted first, as the checks below index into the bytes.
    ASSERT_EQ(bytes.size(), data + xls_label::kText + 255 + kEof.size());
    EXPECT_EQ(bytes[label + xls_record::kLength] | (bytes[label + xls_record::kLength + 1] << 8), 8 + 255);
    EXPECT_EQ(bytes[data + xls_label::kTextLength], 255);
}

TEST(XlsWriter, XlrdReadsLabelsAsUnicodeText) {
    if (!test::HasPythonModule("xlrd")) GTEST_SKIP() << "python3-xlrd is not installed";
    test::TempDir dir;
    const std::string path = dir.File("sheet.xls");
    MemoryStream stream;
    XlsWriter writer(stream);
    // Octal escapes, because a hex escape would take the following e as another digit. 341 is
    // 0xE1, ß in code page 850, and 200 is 0x80, Ç.
    writer.WriteLabel(0, 0, "Stra\341e");
    writer.WriteLabel(0, 1, "\200elik");
    writer.WriteLabel(2, 1, "Jos\x82");
    // Written after column 1 of the same row: cells are found by their coordinates, not by the
    // order of writing. The empty text must read back as an empty string.
    writer.WriteLabel(2, 0, "");
    writer.Finish();
    test::WriteFileBytes(path, stream.Bytes());
    const auto result = test::RunPython(
        "import sys, xlrd\n"
        "s = xlrd.open_workbook(sys.argv[1]).sheet_by_index(0)\n"
        "assert s.cell(0, 0).ctype == xlrd.XL_CELL_TEXT\n"
        "print(repr([s.cell_value(0, 0), s.cell_value(0, 1), s.cell_value(2, 1), s.cell_value(2, 0)]))\n",
        path);
    ASSERT_EQ(result.exitCode, 0) << result.output;
    EXPECT_EQ(result.output, "['Straße', 'Çelik', 'José', '']\n");
}

}  // namespace
}  // namespace vivure
