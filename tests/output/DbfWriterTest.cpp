/*
 * Drives DbfWriter on a memory stream and compares the raw bytes. The constructor writes the whole
 * header with a record count of 0; ClearRecord, SetField and WriteRecord then build and append one
 * record at a time, and Finish patches the count into the header. Records and counts are spelled
 * out byte by byte, so a slip in order or padding shows directly.
 */
#include "output/DbfWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/MemoryStream.h"

namespace vivure {
namespace {

using Bytes = std::vector<uint8_t>;

// Copies the name without cutting it, so the caller passes it in the form the file should hold,
// ten characters at most.
Bytes Descriptor(const std::string& name, char type, uint8_t length, uint8_t decimals) {
    Bytes d(dbf_descriptor::kSize, 0);
    for (std::size_t i = 0; i < name.size(); ++i) d[dbf_descriptor::kName + i] = static_cast<uint8_t>(name[i]);
    d[dbf_descriptor::kType] = static_cast<uint8_t>(type);
    d[dbf_descriptor::kLength] = length;
    d[dbf_descriptor::kDecimals] = decimals;
    return d;
}

// Gives raw bytes rather than a decoded number, so the tests see the byte order too.
Bytes CountBytes(const MemoryStream& stream) {
    const auto count = stream.Bytes().begin() + static_cast<long>(dbf_header::kRecordCount);
    return Bytes(count, count + 4);
}

TEST(DbfWriter, HeaderBytes) {
    MemoryStream stream;
    const DbfWriter writer(stream, {{"NAME", 'C', 20, 0}, {"GESAMTPKT", 'N', 8, 2}, {"ABCDEFGHIJKLM", 'C', 5, 0}});

    // 129 = 33 + 3 * 32 is the header length and 34 = 1 + 20 + 8 + 5 the record length, both in
    // two bytes with the low one first.
    Bytes expected = {0x03, 0x00, 0x01, 0x01, 0, 0, 0, 0, 129, 0, 34, 0};
    expected.resize(dbf_header::kDescriptors, 0);
    for (const Bytes& d : {Descriptor("NAME", 'C', 20, 0), Descriptor("GESAMTPKT", 'N', 8, 2),
                           Descriptor("ABCDEFGHIJ", 'C', 5, 0)})  // the name cut to 10
        expected.insert(expected.end(), d.begin(), d.end());
    expected.push_back(0x0D);
    EXPECT_EQ(stream.Bytes(), expected);
    EXPECT_EQ(writer.HeaderLength(), 33 + 3 * 32);
    EXPECT_EQ(writer.RecordLength(), 1 + 20 + 8 + 5);
}

TEST(DbfWriter, RecordsAreCutZeroFilledAndCounted) {
    MemoryStream stream;
    DbfWriter writer(stream, {{"A", 'C', 4, 0}, {"B", 'N', 3, 0}});
    const std::size_t header = stream.Bytes().size();

    writer.ClearRecord();
    writer.SetField(0, "ABCDEFG");  // cut to the field
    writer.SetField(1, "1");        // zero bytes behind, not blanks
    // The table has fields 0 and 1, so this index and the negative one below miss it and must
    // leave the record alone.
    writer.SetField(2, "ignored");
    writer.SetField(-1, "ignored");
    writer.WriteRecord();

    writer.ClearRecord();  // nothing of the first record remains
    writer.SetField(1, "n.er.");
    writer.WriteRecord();

    writer.ClearRecord();
    writer.WriteRecord();

    const Bytes records = {0x20, 'A', 'B', 'C', 'D', '1', 0,   0,    //
                           0x20, 0,   0,   0,   0,   'n', '.', 'e',  //
                           0x20, 0,   0,   0,   0,   0,   0,   0};
    ASSERT_EQ(stream.Bytes().size(), header + records.size());
    EXPECT_EQ(Bytes(stream.Bytes().begin() + static_cast<long>(header), stream.Bytes().end()), records);
    EXPECT_EQ(CountBytes(stream), (Bytes{0, 0, 0, 0})) << "the header went out with a count of 0";

    // Finish overwrites the four count bytes in place; the stream keeps its size.
    writer.Finish();
    EXPECT_EQ(writer.RecordCount(), 3u);
    EXPECT_EQ(CountBytes(stream), (Bytes{3, 0, 0, 0}));
    EXPECT_EQ(stream.Bytes().size(), header + records.size());  // no end-of-file byte
}

TEST(DbfWriter, RecordCountPatchIsLittleEndian) {
    MemoryStream stream;
    DbfWriter writer(stream, {{"A", 'C', 1, 0}});
    // 0x1234 is 4660 records, so the count spills into a second byte and both must land in the
    // right place.
    for (int i = 0; i < 0x1234; ++i) {
        writer.ClearRecord();
        writer.WriteRecord();
    }
    writer.Finish();
    EXPECT_EQ(CountBytes(stream), (Bytes{0x34, 0x12, 0, 0}));
}

TEST(DbfWriter, TableWithoutRecordsHasAValidHeader) {
    MemoryStream stream;
    DbfWriter writer(stream, {{"A", 'C', 1, 0}});
    EXPECT_EQ(stream.Bytes().size(), 33u + 32u) << "complete before Finish";
    writer.Finish();
    EXPECT_EQ(stream.Bytes().size(), 33u + 32u);
    EXPECT_EQ(CountBytes(stream), (Bytes{0, 0, 0, 0}));
}

TEST(DbfWriter, LeavesOutFieldsBeyondItsLimits) {
    std::vector<DbfField> fields;
    // 129 of the 130 one-byte fields are kept: the header has 33 + 129 * 32 = 4161 bytes, the
    // record 1 + 129 = 130.
    for (int i = 0; i < 130; ++i) fields.push_back({"F" + std::to_string(i), 'C', 1, 0});
    MemoryStream stream;
    const DbfWriter many(stream, fields);
    EXPECT_EQ(many.FieldCount(), 129u);
    EXPECT_EQ(many.HeaderLength(), 33 + 129 * 32);
    EXPECT_EQ(many.RecordLength(), 130);
    EXPECT_EQ(stream.Bytes().size(), 33u + 129u * 32u);
    EXPECT_EQ(stream.Bytes().back(), 0x0D);

    // The flag byte and 15 * 255 give 3826. X would make 4002 and is left out, Y makes exactly
    // 4001 and stays, Z would be one byte too many. A field left out does not stop a smaller one
    // behind it.
    fields.assign(15, {"W", 'C', 255, 0});
    fields.push_back({"X", 'C', 176, 0});  // 3826 + 176 > 4001
    fields.push_back({"Y", 'C', 175, 0});
    fields.push_back({"Z", 'C', 1, 0});
    MemoryStream records;
    DbfWriter wide(records, fields);
    EXPECT_EQ(wide.FieldCount(), 16u);
    EXPECT_EQ(wide.RecordLength(), 4001);
    const std::size_t header = records.Bytes().size();
    EXPECT_EQ(records.Bytes()[dbf_header::kDescriptors + 15 * dbf_descriptor::kSize + dbf_descriptor::kName], 'Y');
    // The last field's last byte is the record buffer's last byte.
    wide.SetField(15, std::string(300, 'y'));
    wide.WriteRecord();
    ASSERT_EQ(records.Bytes().size(), header + 4001);
    EXPECT_EQ(records.Bytes().back(), 'y');
}

}  // namespace
}  // namespace vivure
