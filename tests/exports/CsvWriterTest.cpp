/*
 * Checks the CSV writer against text built by hand, down to the byte. Fields of several kinds go
 * through one CsvWriter into a MemoryStream, and the stream is compared after Finish. One test
 * covers quoting, formula protection and number limits, the other the passing of a long table to
 * the stream in blocks.
 */
#include "exports/CsvWriter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "foundation/MemoryStream.h"

namespace vivure {
namespace {

std::string Text(const MemoryStream& stream) { return {stream.Bytes().begin(), stream.Bytes().end()}; }

// Each case as the only field of a record after a first one, so that the
// separator is there too.
TEST(CsvWriter, FieldsAsRfc4180WantsThem) {
    // Long fields with no special character and with a comma only after 70 others, so the need for
    // quotes has to be noticed late in a field as well.
    const std::string longPlain(100, 'x');
    const std::string longComma = std::string(70, 'y') + "," + std::string(30, 'z');
    struct Case {
        std::function<void(CsvWriter&)> write;
        std::string expected;
    };
    // TextField puts an apostrophe before a leading =, +, - or @, and quoting comes after that,
    // around the apostrophe. Integer and Hundredths write their minus sign bare. Hundredths(-5)
    // must keep its sign although -5 / 100 is 0 in integer division, and the smallest int64_t has
    // no positive counterpart to negate into.
    const std::vector<Case> cases = {
        {[](CsvWriter& c) { c.Field("plain"); }, "plain"},
        {[](CsvWriter& c) { c.Field(""); }, ""},
        {[](CsvWriter& c) { c.Field("a,b"); }, "\"a,b\""},
        {[](CsvWriter& c) { c.Field("say \"hi\""); }, "\"say \"\"hi\"\"\""},
        {[](CsvWriter& c) { c.Field("line\r\nbreak"); }, "\"line\r\nbreak\""},
        {[&](CsvWriter& c) { c.Field(longPlain); }, longPlain},
        {[&](CsvWriter& c) { c.Field(longComma); }, "\"" + longComma + "\""},
        {[](CsvWriter& c) { c.TextField("Nowak"); }, "Nowak"},
        {[](CsvWriter& c) { c.TextField("=SUMME(A1)"); }, "'=SUMME(A1)"},
        {[](CsvWriter& c) { c.TextField("-5, minus"); }, "\"'-5, minus\""},
        {[](CsvWriter& c) { c.TextField("@\"x\""); }, "\"'@\"\"x\"\"\""},
        {[](CsvWriter& c) { c.TextField("+"); }, "'+"},
        {[](CsvWriter& c) { c.Integer(0); }, "0"},
        {[](CsvWriter& c) { c.Integer(9); }, "9"},
        {[](CsvWriter& c) { c.Integer(-1); }, "-1"},
        {[](CsvWriter& c) { c.Integer(359999); }, "359999"},
        {[](CsvWriter& c) { c.Integer(std::numeric_limits<int32_t>::min()); }, "-2147483648"},
        {[](CsvWriter& c) { c.Integer(std::numeric_limits<int64_t>::min()); }, "-9223372036854775808"},
        {[](CsvWriter& c) { c.Integer(std::numeric_limits<int64_t>::max()); }, "9223372036854775807"},
        {[](CsvWriter& c) { c.Hundredths(0); }, "0.00"},
        {[](CsvWriter& c) { c.Hundredths(5); }, "0.05"},
        {[](CsvWriter& c) { c.Hundredths(-5); }, "-0.05"},
        {[](CsvWriter& c) { c.Hundredths(274024); }, "2740.24"},
        {[](CsvWriter& c) { c.Hundredths(std::numeric_limits<int32_t>::min()); }, "-21474836.48"},
        {[](CsvWriter& c) { c.Hundredths(std::numeric_limits<int64_t>::min()); }, "-92233720368547758.08"},
    };
    MemoryStream stream;
    CsvWriter csv(stream);
    // Raw text does not count as a field: "first" follows it without a comma.
    csv.Raw("\xEF\xBB\xBF");
    std::string expected = "\xEF\xBB\xBF";
    for (const Case& c : cases) {
        csv.Field("first");
        c.write(csv);
        csv.EndRecord();
        expected += "first," + c.expected + "\r\n";
    }
    // Finish has to come before the stream is read, as the writer may still hold the last block.
    csv.Finish();
    EXPECT_EQ(Text(stream), expected);
}

// A table many blocks long arrives whole, and in few writes.
TEST(CsvWriter, ReachesTheStreamInBlocks) {
    MemoryStream stream;
    CsvWriter csv(stream);
    std::string expected;
    for (int i = 0; i < 20000; ++i) {
        const std::string name = "Teilnehmer " + std::to_string(i);
        csv.TextField(name);
        csv.Integer(i);
        csv.Hundredths(-i);
        csv.Field("a,b");
        csv.EndRecord();
        // Builds -i / 100 by hand from the digits: 250 gives "-2.50", from 250 / 100, 50 / 10 and
        // 250 % 10. Zero gets no sign.
        expected += name + "," + std::to_string(i) + "," + (i > 0 ? "-" : "") + std::to_string(i / 100) + "." +
                    std::to_string(i % 100 / 10) + std::to_string(i % 10) + ",\"a,b\"\r\n";
    }
    csv.Finish();
    EXPECT_EQ(Text(stream), expected);
    // Allows one write per kBlockSize - kRoom bytes and one more for the remainder. Writing field
    // by field would take about 80000 calls and exceed that by far.
    EXPECT_LE(stream.WriteCalls(), static_cast<long>(expected.size() / (TextBlock::kBlockSize - TextBlock::kRoom)) + 1);
}

}  // namespace
}  // namespace vivure
