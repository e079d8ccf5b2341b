#pragma once
// The stable 64-bit FNV-1a hash by which contents are compared: the same
// bytes give the same hash on every machine and in every run.
#include <cstdint>
#include <string>
#include <string_view>

namespace vivure {

constexpr uint64_t kContentHashStart = 14695981039346656037ULL;

// Continues hash over the bytes, so that several pieces hash as one.
inline uint64_t ContentHashOf(std::string_view bytes, uint64_t hash = kContentHashStart) {
    for (const char byte : bytes) hash = (hash ^ static_cast<uint8_t>(byte)) * 1099511628211ULL;
    return hash;
}

// Sixteen lower-case hexadecimal digits.
inline std::string ContentHashText(uint64_t hash) {
    std::string text(16, '0');
    for (int i = 15; i >= 0; --i, hash >>= 4) text[static_cast<std::size_t>(i)] = "0123456789abcdef"[hash & 15];
    return text;
}

}  // namespace vivure
