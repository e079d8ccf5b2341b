/*
 * Checks the bytes ExportDbf writes for whole competitions, individual and team, against a field
 * table kept here and the texts of the shared sample. FieldShapes gives types and lengths, Export
 * turns a competition into bytes, and ExpectRecords walks those bytes record by record. The files
 * then go through the Python library dbfread, so the layout is also judged by an independent
 * reader. The offsets written as numbers, such as 1153, 266 and 272, follow from the field table,
 * so a change to one field means changing them together.
 */
#include "output/DbfExport.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "foundation/Bytes.h"
#include "foundation/CodePage850.h"
#include "foundation/MemoryStream.h"
#include "output/DbfWriter.h"
#include "output/ExportSample.h"
#include "output/RealReaders.h"
#include "support/TestSupport.h"

namespace vivure {
namespace {

// Individual and team tables share field order, types and decimals; just the first three fields
// differ in length, which is why a shape carries two lengths.
struct FieldShape {
    char type;
    int individualLength;
    int teamLength;
    int decimals;
};

// Per field, in order; the discipline rows repeat five times.
std::array<FieldShape, 35> FieldShapes() {
    // Adds up to 7 + 5 * 5 + 3 = 35 fields. Their lengths sum to 98 + 150 + 17 = 265 for
    // individuals and 104 + 150 + 17 = 271 for teams; the flag byte in front of a record makes
    // that 266 and 272.
    std::array<FieldShape, 35> shapes{};
    const FieldShape leading[7] = {{'C', 20, 30, 0}, {'C', 20, 21, 0}, {'C', 10, 5, 0}, {'N', 8, 8, 2},
                                   {'N', 5, 5, 0},   {'C', 30, 30, 0}, {'C', 5, 5, 0}};
    const FieldShape discipline[5] = {{'C', 7, 7, 0}, {'N', 5, 5, 0}, {'N', 8, 8, 2}, {'N', 5, 5, 0}, {'N', 5, 5, 0}};
    const FieldShape hlw[3] = {{'N', 8, 8, 2}, {'C', 5, 5, 0}, {'N', 4, 4, 0}};
    for (int i = 0; i < 7; ++i) shapes[i] = leading[i];
    for (int i = 0; i < 25; ++i) shapes[7 + i] = discipline[i % 5];
    for (int i = 0; i < 3; ++i) shapes[32 + i] = hlw[i];
    return shapes;
}

// Returns a copy, so the bytes outlive the local stream.
std::vector<uint8_t> Export(const Competition& competition) {
    MemoryStream stream;
    ExportDbf(competition, stream);
    return stream.Bytes();
}

uint32_t RecordCount(const std::vector<uint8_t>& bytes) {
    return static_cast<uint32_t>(GetInt32(bytes.data() + dbf_header::kRecordCount));
}

TEST(DbfExport, CompetitionWithoutParticipantsIsTheHeaderOnly) {
    const auto shapes = FieldShapes();
    for (const bool individual : {true, false}) {
        Competition competition;
        competition.SetKind(individual ? competition_kind::kIndividual : competition_kind::kTeam);
        test::AddSampleAgeClass(competition, "AK 12", 1985, 1985, 0, 2);
        const auto bytes = Export(competition);
        const auto names = individual ? test::kIndividualColumnNames : test::TeamColumnNames();

        // 32 bytes of fixed header, 35 descriptors of 32 bytes and the closing 0x0D: 32 + 1120 + 1
        // = 1153. ASSERT rather than EXPECT, because the checks below index into the vector.
        ASSERT_EQ(bytes.size(), 1153u);
        EXPECT_EQ(bytes[dbf_header::kVersion], 0x03);
        // Year byte 0, month 1, day 1: the expected date is a constant, so the bytes do not depend
        // on the day of the run.
        EXPECT_EQ(bytes[dbf_header::kUpdateDate + 0], 0x00);
        EXPECT_EQ(bytes[dbf_header::kUpdateDate + 1], 0x01);
        EXPECT_EQ(bytes[dbf_header::kUpdateDate + 2], 0x01);
        EXPECT_EQ(RecordCount(bytes), 0u);
        EXPECT_EQ(GetUInt16(bytes.data() + dbf_header::kHeaderLength), 1153);
        EXPECT_EQ(GetUInt16(bytes.data() + dbf_header::kRecordLength), individual ? 266 : 272);
        EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 12, bytes.begin() + dbf_header::kDescriptors),
                  std::vector<uint8_t>(20, 0));
        for (std::size_t f = 0; f < 35; ++f) {
            namespace descriptor = dbf_descriptor;
            const uint8_t* d = &bytes[dbf_header::kDescriptors + descriptor::kSize * f];
            // The comparison takes in the zero bytes behind the name, so leftovers after a short
            // name such as ZEIT1 would fail here.
            std::vector<uint8_t> name(descriptor::kNameRoom, 0);
            std::copy(names[f].begin(), names[f].end(), name.begin());
            EXPECT_EQ(std::vector<uint8_t>(d + descriptor::kName, d + descriptor::kNameRoom), name) << names[f];
            EXPECT_EQ(d[descriptor::kType], shapes[f].type) << names[f];
            EXPECT_EQ(d[descriptor::kLength], individual ? shapes[f].individualLength : shapes[f].teamLength)
                << names[f];
            EXPECT_EQ(d[descriptor::kDecimals], shapes[f].decimals) << names[f];
            // The gap between type and length and the bytes behind the decimals must stay zero.
            for (std::size_t i = descriptor::kType + 1; i < descriptor::kLength; ++i) EXPECT_EQ(d[i], 0);
            for (std::size_t i = descriptor::kDecimals + 1; i < descriptor::kSize; ++i) EXPECT_EQ(d[i], 0);
        }
        EXPECT_EQ(bytes[1152], 0x0D);
    }
}

// Every record in the model's order; each field the text's first bytes,
// then zero bytes (a team's TEILN only zero bytes).
void ExpectRecords(const test::ExportSample& sample, bool individual) {
    const auto bytes = Export(*sample.competition);
    const auto order = sample.RowOrder();
    const auto shapes = FieldShapes();
    const std::size_t recordLength = individual ? 266 : 272;
    // Four individual rows give 1153 + 4 * 266 = 2217. The exact size also shows that no
    // end-of-file byte follows the last record, and it guards the raw pointer reads below.
    ASSERT_EQ(bytes.size(), 1153 + order.size() * recordLength);
    EXPECT_EQ(RecordCount(bytes), order.size());
    for (std::size_t r = 0; r < order.size(); ++r) {
        const uint8_t* record = &bytes[1153 + r * recordLength];
        // Byte 0 is the deletion flag, where a blank marks a live record; the fields therefore
        // start at offset 1.
        EXPECT_EQ(record[0], 0x20);
        std::size_t offset = 1;
        for (std::size_t f = 0; f < 35; ++f) {
            const std::size_t length = static_cast<std::size_t>(individual ? shapes[f].individualLength
                                                                           : shapes[f].teamLength);
            // at() throws for a name the sample has no row for. A missing value is treated like an
            // empty text and so becomes zero bytes over the whole field.
            std::string expected = sample.expected.at(order[r])[f].value_or("");
            // Cut first, then fill: "123:45" in the 5-byte HLWZEIT becomes "123:4", while "0" in
            // the 5-byte ABZUG1 becomes "0" and four zero bytes.
            if (expected.size() > length) expected.resize(length);
            expected.resize(length, '\0');
            EXPECT_EQ(std::string(record + offset, record + offset + length), expected) << order[r] << " field " << f;
            offset += length;
        }
        // Ties the field table to the record length, so a wrong length in FieldShapes shows up
        // here as well.
        EXPECT_EQ(offset, recordLength);
    }
}

TEST(DbfExport, IndividualRecords) {
    const auto sample = test::MakeIndividualSample();
    ExpectRecords(sample, true);

    // Spelled out: a status text in the numeric ABZUG1, the HLW time cut to its 5 bytes.
    const auto bytes = Export(*sample.competition);
    const auto order = sample.RowOrder();
    for (std::size_t r = 0; r < order.size(); ++r) {
        const char* record = reinterpret_cast<const char*>(&bytes[1153 + r * 266]);
        if (order[r] == "Garc\241a") {
            // The flag byte, 98 bytes of leading fields and the 7 of ZEIT1 lie before ABZUG1.
            EXPECT_EQ(std::string(record + 1 + 98 + 7, 5), "disq.");
        }
        if (order[r] == "M\x81ller") {
            // The length is passed because the literal holds a zero byte, at which the constructor
            // without a length would stop.
            EXPECT_EQ(std::string(record + 1, 7), std::string("M\x81ller\0", 7));
            // HLWZEIT and HLWBAHN, 5 + 4 bytes, end the record, so the time starts 9 bytes before
            // its end.
            EXPECT_EQ(std::string(record + 266 - 9, 5), "123:4");
        }
    }
}

TEST(DbfExport, TeamRecords) { ExpectRecords(test::MakeTeamSample(), false); }

// dbfread reads every record; the numeric fields hold display texts with a
// decimal comma and zero bytes, so they are read as texts.
TEST(DbfExport, DbfreadReadsEveryRecord) {
    if (!test::HasPythonModule("dbfread")) GTEST_SKIP() << "python3-dbfread is not installed";
    // parseC strips the trailing zero bytes, so the expected texts below need cutting but no
    // filling.
    const char* script =
        "import sys, dbfread\n"
        "class Texts(dbfread.FieldParser):\n"
        "    def parseN(self, field, data):\n"
        "        return self.parseC(field, data)\n"
        "t = dbfread.DBF(sys.argv[1], encoding=\"cp850\", parserclass=Texts)\n"
        "print(\"|\".join(t.field_names))\n"
        "print(len(t))\n"
        "for record in t:\n"
        "    print(\"|\".join(record.values()))\n";
    const auto shapes = FieldShapes();
    test::TempDir dir;
    for (const bool individual : {true, false}) {
        const auto sample = individual ? test::MakeIndividualSample() : test::MakeTeamSample();
        const std::string path = dir.File(individual ? "individual.dbf" : "team.dbf");
        test::WriteFileBytes(path, Export(*sample.competition));

        std::string expected;
        const auto names = individual ? test::kIndividualColumnNames : test::TeamColumnNames();
        for (std::size_t f = 0; f < 35; ++f) expected += (f ? "|" : "") + names[f];
        expected += "\n" + std::to_string(sample.RowOrder().size()) + "\n";
        for (const auto& name : sample.RowOrder()) {
            for (std::size_t f = 0; f < 35; ++f) {
                std::string text = sample.expected.at(name)[f].value_or("");
                // Cut while the text is still in code page 850, where one character is one byte.
                // After the conversion an umlaut takes two bytes and the cut would land elsewhere.
                text = text.substr(
                    0, static_cast<std::size_t>(individual ? shapes[f].individualLength : shapes[f].teamLength));
                expected += (f ? "|" : "") + Cp850ToUtf8(text);
            }
            expected += "\n";
        }
        const auto result = test::RunPython(script, path);
        ASSERT_EQ(result.exitCode, 0) << result.output;
        EXPECT_EQ(result.output, expected);
    }
    const auto sample = test::MakeIndividualSample();
    const std::string path = dir.File("names.dbf");
    test::WriteFileBytes(path, Export(*sample.competition));
    // With raw=True the values stay bytes, which makes the zero filling of ABZUG1 visible. Python
    // sorts by code point, so the name with the cedilla comes behind those that start with an
    // ASCII capital.
    const auto names = test::RunPython(
        "import sys, dbfread\n"
        "t = dbfread.DBF(sys.argv[1], encoding=\"cp850\", raw=True)\n"
        "print(sorted((r[\"NAME\"].rstrip(b\"\\0\").decode(\"cp850\"), r[\"ABZUG1\"]) for r in t))\n",
        path);
    EXPECT_EQ(names.output,
              "[('García', b'disq.'), ('Müller', b'n.er.'), ('Straße', b'0\\x00\\x00\\x00\\x00'), "
              "('Çelik', b'0\\x00\\x00\\x00\\x00')]\n");
}

}  // namespace
}  // namespace vivure
