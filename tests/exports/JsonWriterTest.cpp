#include "exports/JsonWriter.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "foundation/MemoryStream.h"

namespace vivure {
namespace {

using Json = nlohmann::ordered_json;

std::string Dumped(const Json& tree) { return tree.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n"; }

std::string Text(const MemoryStream& stream) { return {stream.Bytes().begin(), stream.Bytes().end()}; }

const std::vector<double> kNumbers = {
    0.0,         -0.0,         0.01,  -0.05, 28.4,          2740.24,   1e-7,
    21474836.47, -21474836.48, 1e300, 1e16,  123456789.125, 0.1 + 0.2, std::numeric_limits<double>::quiet_NaN()};
const std::vector<std::string> kTexts = {
    "",
    "plain",
    "a \"quote\" and a \\ backslash",
    "\x01\x1f\x7f control",
    "\t\n\r",
    "\xC3\x87"
    "elik Jos\xC3\xA9 \xE2\x96\x91",  // Çelik José ░
    "\xFF\xC3 broken",                // not UTF-8: replaced as the tree's dump replaces it
    std::string(300, 'x'),
};

// The text of every kind of value and nesting is what the library's own
// dump of the same tree gives, our own texts too, whatever they hold.
TEST(JsonWriter, WritesWhatTheTreeDumps) {
    MemoryStream stream;
    JsonWriter json(stream);
    json.BeginObject()
        .Field("null", nullptr)
        .Field("yes", true)
        .Field("no", false)
        .Field("least", std::numeric_limits<int64_t>::min())
        .Field("most", std::numeric_limits<int64_t>::max())
        .Field("small", int16_t{-5})
        .Field("none", std::optional<int>())
        .Field("some", std::optional<double>(0.5))
        .Key("numbers")
        .BeginArray();
    for (const double number : kNumbers) json.Number(number);
    json.EndArray().Key("texts").BeginArray();
    for (const std::string& text : kTexts) json.String(text);
    json.EndArray()
        .Key("emptyObject")
        .BeginObject()
        .EndObject()
        .Key("emptyArray")
        .BeginArray()
        .EndArray()
        .Key("nested")
        .BeginArray()
        .BeginObject()
        .Field("a", 1)
        .EndObject()
        .BeginArray()
        .BeginArray()
        .EndArray()
        .Integer(2)
        .EndArray()
        .Null()
        .EndArray()
        .EndObject();
    json.Finish();

    Json numbers = Json::array();
    for (const double number : kNumbers) numbers.push_back(number);
    const Json tree = {
        {"null", nullptr},
        {"yes", true},
        {"no", false},
        {"least", std::numeric_limits<int64_t>::min()},
        {"most", std::numeric_limits<int64_t>::max()},
        {"small", -5},
        {"none", nullptr},
        {"some", 0.5},
        {"numbers", numbers},
        {"texts", kTexts},
        {"emptyObject", Json::object()},
        {"emptyArray", Json::array()},
        {"nested", Json::array({Json::object({{"a", 1}}), Json::array({Json::array(), 2}), nullptr})},
    };
    EXPECT_EQ(Text(stream), Dumped(tree));
}

// Every value the exports write as a number is hundredths of a whole
// number the model holds (an int32: times, points, totals): each is spelt
// as the library's dump() spells it, over a dense range around 0, the
// limits, and a spread across the whole range.
TEST(JsonWriter, HundredthsSpellLikeTheLibrary) {
    std::vector<int64_t> wholes;
    for (int64_t n = -200000; n <= 200000; ++n) wholes.push_back(n);
    uint64_t state = 88172645463325252u;
    for (int i = 0; i < 200000; ++i) {
        state ^= state << 13;  // xorshift: the same spread every run
        state ^= state >> 7;
        state ^= state << 17;
        wholes.push_back(static_cast<int32_t>(state));
    }
    for (const int64_t n : {int64_t{INT32_MIN}, int64_t{INT32_MAX}, int64_t{INT64_MIN} / 100, int64_t{INT64_MAX}})
        wholes.push_back(n);
    MemoryStream stream;
    JsonWriter json(stream);
    Json tree = Json::array();
    json.BeginArray();
    for (const int64_t n : wholes) {
        json.Number(static_cast<double>(n) / 100);
        tree.push_back(static_cast<double>(n) / 100);
    }
    json.EndArray();
    json.Finish();
    EXPECT_EQ(Text(stream), Dumped(tree));
}

// A document many blocks long, with a text longer than a block, arrives
// whole, and in few writes.
TEST(JsonWriter, ReachesTheStreamInBlocks) {
    const std::string longText(3 * TextBlock::kBlockSize + 17, 'y');
    MemoryStream stream;
    JsonWriter json(stream);
    Json tree = Json::array();
    json.BeginArray();
    for (int i = 0; i < 20000; ++i) {
        const std::string text = "Teilnehmer " + std::to_string(i);
        json.BeginObject().Field("name", text).Field("points", i / 100.0).Field("place", i).EndObject();
        tree.push_back({{"name", text}, {"points", i / 100.0}, {"place", i}});
        if (i == 9000) {
            json.String(longText);
            tree.push_back(longText);
        }
    }
    json.EndArray();
    json.Finish();

    const std::string expected = Dumped(tree);
    EXPECT_EQ(Text(stream), expected);
    EXPECT_LE(stream.WriteCalls(), static_cast<long>(expected.size() / (TextBlock::kBlockSize - TextBlock::kRoom)) + 1);
}

}  // namespace
}  // namespace vivure
