#pragma once
// JSON text written as it goes, for a document too big to build as a tree
// first: the brackets, commas, literals, whole numbers, our own keys and
// texts are written here, the numbers with a fraction and the texts from
// the file by nlohmann-json's serializer. The text is what the tree's
// dump() would give, compact; it reaches the stream in blocks.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string_view>
#include <type_traits>

namespace vivure {

class Stream;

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
        static_assert(length + 4 <= kRoom);
        char* at = Room(length + 4);
        if (needsComma_) *at++ = ',';
        *at++ = '"';
        std::memcpy(at, key, length);
        at += length;
        *at++ = '"';
        *at++ = ':';
        used_ = static_cast<std::size_t>(at - block_.data());
        needsComma_ = false;
        return *this;
    }

    JsonWriter& Null();
    JsonWriter& Bool(bool value);
    JsonWriter& Integer(int64_t value);
    JsonWriter& Number(double value);
    // UTF-8; a broken sequence would become U+FFFD.
    JsonWriter& String(std::string_view utf8);
    // A text of our own making (a fixed word, a time, a place): printable
    // ASCII without quote or backslash has one spelling and is copied as it
    // is; anything else goes to the serializer as String does.
    JsonWriter& OwnText(std::string_view text);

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

    static constexpr std::size_t kBlockSize = 32768;
    // The most a single piece asks for at once; longer texts go in parts.
    static constexpr std::size_t kRoom = 64;

private:
    struct Serializer;
    friend struct Serializer;

    // Room for count more characters, count at most kRoom; the end of what is written.
    char* Room(std::size_t count) {
        if (used_ + count > block_.size()) Flush();
        return block_.data() + used_;
    }
    void Put(char c) {
        *Room(1) = c;
        ++used_;
    }
    void Put(const char* text, std::size_t count) {
        if (used_ + count <= block_.size()) {
            std::memcpy(block_.data() + used_, text, count);
            used_ += count;
        } else {
            PutInParts(text, count);
        }
    }
    void PutInParts(const char* text, std::size_t count);
    void BeforeValue() {
        if (needsComma_) Put(',');
        needsComma_ = true;
    }
    void Flush();

    Stream& stream_;
    std::array<char, kBlockSize> block_;
    std::size_t used_ = 0;
    bool needsComma_ = false;
    std::unique_ptr<Serializer> serializer_;
};

}  // namespace vivure
