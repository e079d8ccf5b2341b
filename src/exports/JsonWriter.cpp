#include "exports/JsonWriter.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include <nlohmann/json.hpp>

namespace vivure {
namespace {

bool CopiedAsItIs(std::string_view text) {
    for (const char c : text)
        if (c < 0x20 || c > 0x7E || c == '"' || c == '\\') return false;
    return true;
}

// Where the library's dump() spells a finite number in plain decimals:
// from its 16th digit before the point and below 1e-4 it writes exponents.
constexpr double kPlainFrom = 1e-3;
constexpr double kPlainBelow = 1e15;

}  // namespace

// A value to dump, its room reused by every text and number it is given.
struct JsonWriter::Dumper {
    using Json = nlohmann::json;
    Json text = Json::string_t();
    Json number = 0.0;
};

JsonWriter::JsonWriter(Stream& stream) : block_(stream), dumper_(std::make_unique<Dumper>()) {}

JsonWriter::~JsonWriter() = default;

void JsonWriter::Finish() {
    block_.Put('\n');
    block_.Flush();
}

JsonWriter& JsonWriter::BeginObject() {
    BeforeValue();
    block_.Put('{');
    needsComma_ = false;
    return *this;
}

JsonWriter& JsonWriter::EndObject() {
    block_.Put('}');
    needsComma_ = true;
    return *this;
}

JsonWriter& JsonWriter::BeginArray() {
    BeforeValue();
    block_.Put('[');
    needsComma_ = false;
    return *this;
}

JsonWriter& JsonWriter::EndArray() {
    block_.Put(']');
    needsComma_ = true;
    return *this;
}

// The literals and whole numbers have one spelling only; the serializer
// is left the numbers with a fraction and the escapes of texts.
JsonWriter& JsonWriter::Null() {
    BeforeValue();
    block_.Put("null");
    return *this;
}

JsonWriter& JsonWriter::Bool(bool value) {
    BeforeValue();
    block_.Put(value ? std::string_view("true") : std::string_view("false"));
    return *this;
}

JsonWriter& JsonWriter::Integer(int64_t value) {
    BeforeValue();
    constexpr std::size_t kDigits = 20;  // and the sign
    char* at = block_.Room(kDigits);
    block_.Commit(std::to_chars(at, at + kDigits, value).ptr);
    return *this;
}

// The shortest decimals that read back as the same number, as the
// library's dump() gives them, with ".0" where they have no point; outside
// the plain range (and for what is not finite) the library writes it.
JsonWriter& JsonWriter::Number(double value) {
    BeforeValue();
    const double magnitude = std::fabs(value);
    if (value == 0 || (magnitude >= kPlainFrom && magnitude < kPlainBelow)) {
        constexpr std::size_t kRoom = 40;  // 15 digits, 17 decimals, sign and point
        char* at = block_.Room(kRoom + 2);
        char* end = std::to_chars(at, at + kRoom, value, std::chars_format::fixed).ptr;
        if (std::find(at, end, '.') == end) {
            *end++ = '.';
            *end++ = '0';
        }
        block_.Commit(end);
        return *this;
    }
    dumper_->number = value;
    block_.Put(dumper_->number.dump());
    return *this;
}

// Our texts are UTF-8 throughout; were one not, it would still give a
// valid document rather than an exception in the middle of a save.
JsonWriter& JsonWriter::String(std::string_view utf8) {
    BeforeValue();
    if (CopiedAsItIs(utf8)) {
        block_.Put('"');
        block_.Put(utf8);
        block_.Put('"');
        return *this;
    }
    dumper_->text.get_ref<Dumper::Json::string_t&>().assign(utf8);
    block_.Put(dumper_->text.dump(-1, ' ', false, Dumper::Json::error_handler_t::replace));
    return *this;
}

}  // namespace vivure
