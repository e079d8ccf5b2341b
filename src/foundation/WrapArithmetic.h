#pragma once
// The file formats define their counters and sums as 16- or 32-bit two's
// complement values that wrap; signed overflow is undefined in C++, so every
// such computation goes through these helpers.
#include <cstdint>

namespace vivure {

constexpr int16_t Wrap16(int64_t value) {
    return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint64_t>(value) & 0xFFFFu));
}

constexpr int32_t Wrap32(int64_t value) {
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value) & 0xFFFFFFFFu));
}

constexpr int16_t Add16(int16_t a, int16_t b) { return Wrap16(int64_t{a} + b); }
constexpr int16_t Sub16(int16_t a, int16_t b) { return Wrap16(int64_t{a} - b); }

constexpr int32_t Add32(int32_t a, int32_t b) { return Wrap32(int64_t{a} + b); }
constexpr int32_t Sub32(int32_t a, int32_t b) { return Wrap32(int64_t{a} - b); }
constexpr int32_t Mul32(int32_t a, int32_t b) { return Wrap32(int64_t{a} * b); }

}  // namespace vivure
