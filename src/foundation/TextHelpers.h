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
// The Put forms write the same texts straight into room the caller has
// made, at most the given number of characters, and return the end of what
// they wrote: the exports build thousands of cells without a string each.
constexpr std::size_t kIntegerTextRoom = 11;  // "-2147483648"
char* PutIntegerOfSeveralDigits(char* at, int32_t value);
// The two digits of 0 .. 99.
char* PutTwoDigits(char* at, uint32_t value);
// The digits of any value, the fewer the faster.
char* PutDigits(char* at, uint32_t value);
// Most numbers of a result (lanes, heats, digits of times) have one digit.
inline char* PutInteger(char* at, int32_t value) {
    if (value < 0 || value > 9) return PutIntegerOfSeveralDigits(at, value);
    *at = static_cast<char>('0' + value);
    return at + 1;
}
// 0 for anything that is not a valid 32-bit integer (decimal with sign, or "$" hex).
int32_t TextToInteger(std::string_view text);
// Hundreds and units as two groups of at least two digits joined by ":".
std::string TimeText(int32_t value);
constexpr std::size_t kTimeTextRoom = 2 * kIntegerTextRoom + 1;
char* PutTimeText(char* at, int32_t value);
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
