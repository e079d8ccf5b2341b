#pragma once
// Framing of the current result-file generation.
#include <array>
#include <cstdint>
#include <string_view>

namespace vivure {

constexpr std::size_t kSignatureSize = 38;
using Signature = std::array<char, kSignatureSize>;

// The competition block follows the signature and its int32 length.
constexpr int64_t kCompetitionBlockStart = kSignatureSize + 4;

namespace record_marker {
constexpr int16_t kParticipant = 1000;
constexpr int16_t kAgeClass = 1001;
constexpr int16_t kBranch = 1002;
constexpr int16_t kSupplementary = 1005;
}  // namespace record_marker

enum class FileGeneration { kCurrent, kVersion15, kVersion10, kPqn30 };

struct KnownSignature {
    std::string_view text;  // kSignatureSize bytes, no length byte
    FileGeneration generation;
};

// Compared byte for byte in this order.
inline constexpr std::array<KnownSignature, 4> kKnownSignatures = {{
    {std::string_view("Ergebnisdatei von LX.EXE Version 2.1 \x1A", kSignatureSize), FileGeneration::kCurrent},
    {std::string_view("Ergebnisdatei von LX.EXE Version 1.5 \x1A", kSignatureSize), FileGeneration::kVersion15},
    {std::string_view("Ergebnisdatei von LX.EXE Version 1.0 \x1A", kSignatureSize), FileGeneration::kVersion10},
    {std::string_view("Ergebnisdatei von PQN.EXE Version 3.0\x1A", kSignatureSize), FileGeneration::kPqn30},
}};

inline constexpr std::string_view kCurrentSignature = kKnownSignatures[0].text;

}  // namespace vivure
