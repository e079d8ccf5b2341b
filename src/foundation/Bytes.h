#pragma once
// Little-endian field access on raw record bytes, and the length-prefixed
// text convention of the result files.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace vivure {

inline int16_t GetInt16(const uint8_t* p) { return static_cast<int16_t>(static_cast<uint16_t>(p[0] | (p[1] << 8))); }
inline void SetInt16(uint8_t* p, int16_t v) {
    const auto u = static_cast<uint16_t>(v);
    p[0] = static_cast<uint8_t>(u & 0xFF);
    p[1] = static_cast<uint8_t>(u >> 8);
}
inline uint16_t GetUInt16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
inline void SetUInt16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v & 0xFF);
    p[1] = static_cast<uint8_t>(v >> 8);
}
inline int32_t GetInt32(const uint8_t* p) {
    const uint32_t u = uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
    return static_cast<int32_t>(u);
}
inline void SetInt32(uint8_t* p, int32_t v) {
    const auto u = static_cast<uint32_t>(v);
    p[0] = static_cast<uint8_t>(u & 0xFF);
    p[1] = static_cast<uint8_t>((u >> 8) & 0xFF);
    p[2] = static_cast<uint8_t>((u >> 16) & 0xFF);
    p[3] = static_cast<uint8_t>(u >> 24);
}

// A text[N] field: length byte, then N bytes of room. A damaged length byte
// larger than the room is read as the whole room, never beyond it.
inline std::string_view GetTextView(const uint8_t* p, std::size_t capacity);
inline std::string GetText(const uint8_t* p, std::size_t capacity) { return std::string(GetTextView(p, capacity)); }

inline std::string_view GetTextView(const uint8_t* p, std::size_t capacity) {
    std::size_t length = p[0];
    if (length > capacity) length = capacity;
    return std::string_view(reinterpret_cast<const char*>(p + 1), length);
}

// Writes the length byte and the characters (cut to the room); the room
// behind them keeps what it held, so records go back byte for byte.
inline void SetText(uint8_t* p, std::size_t capacity, std::string_view text) {
    const std::size_t length = text.size() < capacity ? text.size() : capacity;
    p[0] = static_cast<uint8_t>(length);
    if (length > 0) std::memmove(p + 1, text.data(), length);  // the text may lie in the record itself
}

// A fixed-size stored record kept as its bytes.
template <std::size_t N>
struct ByteRecord {
    static constexpr std::size_t kSize = N;
    std::array<uint8_t, N> bytes{};

    uint8_t* Data() { return bytes.data(); }
    const uint8_t* Data() const { return bytes.data(); }
    int16_t Int16At(std::size_t off) const { return GetInt16(bytes.data() + off); }
    void SetInt16At(std::size_t off, int16_t v) { SetInt16(bytes.data() + off, v); }
    int32_t Int32At(std::size_t off) const { return GetInt32(bytes.data() + off); }
    void SetInt32At(std::size_t off, int32_t v) { SetInt32(bytes.data() + off, v); }
    uint8_t ByteAt(std::size_t off) const { return bytes[off]; }
    void SetByteAt(std::size_t off, uint8_t v) { bytes[off] = v; }
    std::string TextAt(std::size_t off, std::size_t capacity) const { return GetText(bytes.data() + off, capacity); }
    std::string_view TextViewAt(std::size_t off, std::size_t capacity) const {
        return GetTextView(bytes.data() + off, capacity);
    }
    void SetTextAt(std::size_t off, std::size_t capacity, std::string_view text) {
        SetText(bytes.data() + off, capacity, text);
    }
    void Clear() { bytes.fill(0); }
};

}  // namespace vivure
