#include "output/DbfWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/MemoryStream.h"

namespace vivure {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes Descriptor(const std::string& name, char type, uint8_t length, uint8_t decimals) {
    Bytes d(32, 0);
    for (std::size_t i = 0; i < name.size(); ++i) d[i] = static_cast<uint8_t>(name[i]);
    d[11] = static_cast<uint8_t>(type);
    d[16] = length;
    d[17] = decimals;
    return d;
}

TEST(DbfWriter, HeaderBytes) {
    DbfWriter writer;
    ASSERT_TRUE(writer.AddField("NAME", 'C', 20, 0));
    ASSERT_TRUE(writer.AddField("GESAMTPKT", 'N', 8, 2));
    ASSERT_TRUE(writer.AddField("ABCDEFGHIJKLM", 'C', 5, 0));  // name cut to 10
    MemoryStream stream;
    writer.Attach(stream);

    Bytes expected = {0x03, 0x00, 0x01, 0x01, 0, 0, 0, 0, 129, 0, 34, 0};
    expected.resize(32, 0);
    for (const Bytes& d : {Descriptor("NAME", 'C', 20, 0), Descriptor("GESAMTPKT", 'N', 8, 2),
                           Descriptor("ABCDEFGHIJ", 'C', 5, 0)})
        expected.insert(expected.end(), d.begin(), d.end());
    expected.push_back(0x0D);
    EXPECT_EQ(stream.Bytes(), expected);
    EXPECT_EQ(writer.HeaderLength(), 33 + 3 * 32);
    EXPECT_EQ(writer.RecordLength(), 1 + 20 + 8 + 5);
}

TEST(DbfWriter, RecordsAreCutZeroFilledAndCounted) {
    DbfWriter writer;
    writer.AddField("A", 'C', 4, 0);
    writer.AddField("B", 'N', 3, 0);
    MemoryStream stream;
    writer.Attach(stream);
    const std::size_t header = stream.Bytes().size();

    writer.ClearRecord();
    writer.SetField(0, "ABCDEFG");  // cut to the field
    writer.SetField(1, "1");        // zero bytes behind, not blanks
    writer.SetField(2, "ignored");
    writer.SetField(-1, "ignored");
    writer.WriteRecord();

    writer.ClearRecord();  // nothing of the first record remains
    writer.SetField(1, "n.er.");
    writer.WriteRecord();

    writer.ClearRecord();
    writer.WriteRecord();

    const Bytes records = {0x20, 'A', 'B', 'C', 'D', '1', 0, 0,  //
                           0x20, 0, 0, 0, 0, 'n', '.', 'e',       //
                           0x20, 0, 0, 0, 0, 0, 0, 0};
    ASSERT_EQ(stream.Bytes().size(), header + records.size());
    EXPECT_EQ(Bytes(stream.Bytes().begin() + static_cast<long>(header), stream.Bytes().end()), records);
    EXPECT_EQ(stream.Bytes()[4], 0);  // the header went out with a count of 0

    writer.Finish();
    EXPECT_EQ(writer.RecordCount(), 3u);
    EXPECT_EQ(Bytes(stream.Bytes().begin() + 4, stream.Bytes().begin() + 8), (Bytes{3, 0, 0, 0}));
    EXPECT_EQ(stream.Bytes().size(), header + records.size());  // no end-of-file byte
}

TEST(DbfWriter, RecordCountPatchIsLittleEndian) {
    DbfWriter writer;
    writer.AddField("A", 'C', 1, 0);
    MemoryStream stream;
    writer.Attach(stream);
    for (int i = 0; i < 0x1234; ++i) {
        writer.ClearRecord();
        writer.WriteRecord();
    }
    writer.Finish();
    EXPECT_EQ(Bytes(stream.Bytes().begin() + 4, stream.Bytes().begin() + 8), (Bytes{0x34, 0x12, 0, 0}));
}

TEST(DbfWriter, TableWithoutRecordsHasAValidHeader) {
    DbfWriter writer;
    writer.AddField("A", 'C', 1, 0);
    MemoryStream stream;
    writer.Attach(stream);
    writer.Finish();
    EXPECT_EQ(stream.Bytes().size(), 33u + 32u);
    EXPECT_EQ(Bytes(stream.Bytes().begin() + 4, stream.Bytes().begin() + 8), (Bytes{0, 0, 0, 0}));
}

TEST(DbfWriter, RefusesFieldsBeyondItsLimits) {
    DbfWriter many;
    for (int i = 0; i < 129; ++i) ASSERT_TRUE(many.AddField("F" + std::to_string(i), 'C', 1, 0)) << i;
    EXPECT_FALSE(many.AddField("F129", 'C', 1, 0));
    EXPECT_EQ(many.FieldCount(), 129u);
    EXPECT_EQ(many.HeaderLength(), 33 + 129 * 32);
    EXPECT_EQ(many.RecordLength(), 130);
    MemoryStream stream;
    many.Attach(stream);
    EXPECT_EQ(stream.Bytes().size(), 33u + 129u * 32u);
    EXPECT_EQ(stream.Bytes().back(), 0x0D);

    DbfWriter wide;
    for (int i = 0; i < 15; ++i) ASSERT_TRUE(wide.AddField("W", 'C', 255, 0));
    EXPECT_FALSE(wide.AddField("X", 'C', 176, 0));  // 3826 + 176 > 4001
    EXPECT_TRUE(wide.AddField("Y", 'C', 175, 0));
    EXPECT_FALSE(wide.AddField("Z", 'C', 1, 0));
    EXPECT_EQ(wide.RecordLength(), 4001);
    // The last field's last byte is the record buffer's last byte.
    wide.SetField(15, std::string(300, 'y'));
    MemoryStream records;
    wide.Attach(records);
    const std::size_t header = records.Bytes().size();
    wide.WriteRecord();
    ASSERT_EQ(records.Bytes().size(), header + 4001);
    EXPECT_EQ(records.Bytes().back(), 'y');
}

}  // namespace
}  // namespace vivure
