#include "exports/JsonWriter.h"

#include <charconv>

#include <nlohmann/json.hpp>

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
        void write_character(char c) override { writer_.block_.Put(c); }
        void write_characters(const char* s, std::size_t length) override { writer_.block_.Put({s, length}); }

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

JsonWriter::JsonWriter(Stream& stream) : block_(stream), serializer_(std::make_unique<Serializer>(*this)) {}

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
    block_.Put('"');
    block_.Put(text);
    block_.Put('"');
    return *this;
}

}  // namespace vivure
