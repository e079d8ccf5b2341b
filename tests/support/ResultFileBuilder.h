#pragma once
// Builds current-generation result files byte by byte, independently of the
// model's writer, with room for the damage and the odd values tests need.
#include <array>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace vivure::test {

struct FrameDraft {
    FrameDraft(int16_t limit = 0, int16_t delta = 5) : limit(limit), delta(delta) {}
    int16_t limit;  // 0: a plausible limit is chosen (count rounded up)
    int16_t delta;
    std::optional<int16_t> countOverride;  // written instead of the real count
};

struct ParticipantDraft {
    std::array<uint8_t, 180> bytes{};
};

struct AgeClassDraft {
    std::array<uint8_t, 2785> block{};
    FrameDraft frame;
    std::vector<ParticipantDraft> participants;
    uint8_t duplicatesFlag = 1;
};

struct ResultFileDraft {
    std::array<uint8_t, 700> competition{};
    int32_t blockLength = 700;
    std::vector<uint8_t> blockExtra;  // bytes behind the block when the length is above 700
    FrameDraft ageClassFrame{50, 10};
    std::vector<AgeClassDraft> ageClasses;
    FrameDraft branchFrame{20, 5};
    std::vector<std::array<uint8_t, 99>> branches;
    FrameDraft supplementFrame{20, 5};
    std::vector<std::array<uint8_t, 361>> supplements;
};

std::vector<uint8_t> BuildResultFile(const ResultFileDraft& draft);

// Field helpers on raw bytes: the text goes in with its length byte, the
// room behind it keeps what is there (garbage, when a test wants it).
void PutText(uint8_t* at, const std::string& text);
void PutInt16(uint8_t* at, int16_t value);
void PutInt32(uint8_t* at, int32_t value);
void FillRandom(uint8_t* at, std::size_t count, std::mt19937& random);

// A rich competition: individual events, several age classes (curve, linear
// and formula scoring), records and holder details, ties in points with
// distinct names, state codes, out-of-competition starters, HLW, branches,
// supplementary records, and garbage bytes behind every text. Participants
// are stored in the order the model will show them, and no two of an age
// class are exact ties, so a round trip keeps their order.
ResultFileDraft RichCompetitionDraft(uint32_t seed, bool team = false);

}  // namespace vivure::test
