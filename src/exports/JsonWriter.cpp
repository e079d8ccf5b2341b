#include "exports/JsonWriter.h"

#include <algorithm>
#include <charconv>

#include <nlohmann/json.hpp>

#include "foundation/Stream.h"

namespace vivure {
namespace {
bool CopiedAsItIs(std::string_view text) {
    for (const char c : text)
        if (c < 0x20 || c > 0x7E || c == '"' || c == '\\') return false;
    return true;
}
}  // namespace

// One serializer for the whole document, writing into the block: making
// one costs more than most of the values it writes.
struct JsonWriter::Serializer {
    using Json = nlohmann::json;

    class Output final : public nlohmann::detail::output_adapter_protocol<char> {
    public:
        explicit Output(JsonWriter& writer) : writer_(writer) {}
        void write_character(char c) override { writer_.Put(c); }
        void write_characters(const char* s, std::size_t length) override { writer_.Put(s, length); }

    private:
        JsonWriter& writer_;
    };

    // Our texts are UTF-8 throughout; were one not, it would still give a
    // valid document rather than an exception in the middle of a save.
    explicit Serializer(JsonWriter& writer)
        : serializer(std::make_shared<Output>(writer), ' ', nlohmann::detail::error_handler_t::replace) {}
    void Write(const Json& value) { serializer.dump(value, false, false, 0); }

    nlohmann::detail::serializer<Json> serializer;
    Json text = Json::string_t();  // its room is reused by every string value
};

JsonWriter::JsonWriter(Stream& stream) : stream_(stream), serializer_(std::make_unique<Serializer>(*this)) {}

JsonWriter::~JsonWriter() = default;

void JsonWriter::PutInParts(const char* text, std::size_t count) {
    while (count > 0) {
        if (used_ == block_.size()) Flush();
        const std::size_t part = std::min(count, block_.size() - used_);
        std::memcpy(block_.data() + used_, text, part);
        used_ += part;
        text += part;
        count -= part;
    }
}

void JsonWriter::Flush() {
    if (used_ > 0) stream_.Write(block_.data(), used_);
    used_ = 0;
}

void JsonWriter::Finish() {
    Put('\n');
    Flush();
}

JsonWriter& JsonWriter::BeginObject() {
    BeforeValue();
    Put('{');
    needsComma_ = false;
    return *this;
}

JsonWriter& JsonWriter::EndObject() {
    Put('}');
    needsComma_ = true;
    return *this;
}

JsonWriter& JsonWriter::BeginArray() {
    BeforeValue();
    Put('[');
    needsComma_ = false;
    return *this;
}

JsonWriter& JsonWriter::EndArray() {
    Put(']');
    needsComma_ = true;
    return *this;
}

// The literals and whole numbers have one spelling only; the serializer
// is left the numbers with a fraction and the escapes of texts.
JsonWriter& JsonWriter::Null() {
    BeforeValue();
    std::memcpy(Room(4), "null", 4);
    used_ += 4;
    return *this;
}

JsonWriter& JsonWriter::Bool(bool value) {
    BeforeValue();
    if (value) {
        std::memcpy(Room(4), "true", 4);
        used_ += 4;
    } else {
        std::memcpy(Room(5), "false", 5);
        used_ += 5;
    }
    return *this;
}

JsonWriter& JsonWriter::Integer(int64_t value) {
    BeforeValue();
    constexpr std::size_t kDigits = 20;  // and the sign
    char* at = Room(kDigits);
    used_ = static_cast<std::size_t>(std::to_chars(at, at + kDigits, value).ptr - block_.data());
    return *this;
}

JsonWriter& JsonWriter::Number(double value) {
    BeforeValue();
    serializer_->Write(value);
    return *this;
}

JsonWriter& JsonWriter::String(std::string_view utf8) {
    BeforeValue();
    serializer_->text.get_ref<Serializer::Json::string_t&>().assign(utf8);
    serializer_->Write(serializer_->text);
    return *this;
}

JsonWriter& JsonWriter::OwnText(std::string_view text) {
    if (!CopiedAsItIs(text)) return String(text);
    BeforeValue();
    Put('"');
    Put(text.data(), text.size());
    Put('"');
    return *this;
}

}  // namespace vivure
