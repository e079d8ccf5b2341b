#pragma once
// Number and text helpers shared by the model and every output, and the
// model's fixed notion of today.
#include <cstdint>
#include <string>
#include <string_view>

namespace vivure {

struct FixedDate {
    int16_t year;
    int16_t month;
    int16_t day;
    int16_t weekday;  // 0 = Sunday
};

// The model never asks the clock.
constexpr FixedDate kToday{1997, 4, 1, 0};
constexpr int32_t kAvailableMemory = 100000;

std::string IntegerText(int32_t value);
// 0 for anything that is not a valid 32-bit integer (decimal with sign, or "$" hex).
int32_t TextToInteger(std::string_view text);
// Hundreds and units as two groups of at least two digits joined by ":".
std::string TimeText(int32_t value);
// a..z to A..Z; every other byte unchanged.
std::string UpperCase(std::string_view text);
std::string Centre(std::string_view text, int width);
// Both also cut a longer text to the width (PadLeft keeps its end): the
// fixed columns of the listings and the medal table are built on that.
std::string PadRight(std::string_view text, int width);
std::string PadLeft(std::string_view text, int width);
std::string DateText();
int16_t CurrentYear();

}  // namespace vivure
