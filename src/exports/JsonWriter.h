#pragma once
// JSON text written as it goes, for a document too big to build as a tree
// first: the brackets, commas, literals, whole numbers, our own keys and
// texts, plain ASCII texts and the numbers of the exports' range are
// written here; any other text or number is a value that nlohmann-json
// dumps (its public interface only). The text is what the tree's dump()
// would give, compact; it reaches the stream in blocks.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string_view>
#include <type_traits>

#include "exports/TextBlock.h"

namespace vivure {

class JsonWriter {
public:
    explicit JsonWriter(Stream& stream);
    ~JsonWriter();
    JsonWriter(const JsonWriter&) = delete;
    JsonWriter& operator=(const JsonWriter&) = delete;

    JsonWriter& BeginObject();
    JsonWriter& EndObject();
    JsonWriter& BeginArray();
    JsonWriter& EndArray();
    // A key of our own, ASCII letters: copied as it is, and a document has
    // tens of thousands, so its length is known when compiling.
    template <std::size_t N>
    JsonWriter& Key(const char (&key)[N]) {
        constexpr std::size_t length = N - 1;
        static_assert(length + 4 <= TextBlock::kRoom);
        char* at = block_.Room(length + 4);
        if (needsComma_) *at++ = ',';
        *at++ = '"';
        std::memcpy(at, key, length);
        at += length;
        *at++ = '"';
        *at++ = ':';
        block_.Commit(at);
        needsComma_ = false;
        return *this;
    }

    JsonWriter& Null();
    JsonWriter& Bool(bool value);
    JsonWriter& Integer(int64_t value);
    JsonWriter& Number(double value);
    // UTF-8; a broken sequence would become U+FFFD. Printable ASCII without
    // quote or backslash has one spelling and is copied as it is.
    JsonWriter& String(std::string_view utf8);

    template <typename T>
    JsonWriter& Value(const T& value) {
        if constexpr (std::is_same_v<T, bool>)
            return Bool(value);
        else if constexpr (std::is_integral_v<T>)
            return Integer(value);
        else if constexpr (std::is_floating_point_v<T>)
            return Number(value);
        else if constexpr (std::is_same_v<T, std::nullptr_t>)
            return Null();
        else
            return String(value);
    }
    template <typename T>
    JsonWriter& Value(const std::optional<T>& value) {
        return value ? Value(*value) : Null();
    }
    template <std::size_t N, typename T>
    JsonWriter& Field(const char (&key)[N], const T& value) {
        return Key(key).Value(value);
    }

    // Ends the text with a line break and writes what is left of it.
    void Finish();

private:
    struct Dumper;

    void BeforeValue() {
        if (needsComma_) block_.Put(',');
        needsComma_ = true;
    }

    TextBlock block_;
    bool needsComma_ = false;
    std::unique_ptr<Dumper> dumper_;
};

}  // namespace vivure
