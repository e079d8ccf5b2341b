/*
 * Turns numbers, times and the fixed date into text, and text back into integers, without asking
 * any locale or clock. IntegerText and TimeText only make a stack buffer of the stated room, let
 * the matching Put form write into it and copy what was written. The Put functions return the end
 * of their text so that calls can be chained, and they write no terminating zero. PutInteger
 * settles one digit inline and leaves the rest to PutIntegerOfSeveralDigits, which ends in
 * PutDigits.
 */
#include "foundation/TextHelpers.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>

#include "foundation/Text.h"

namespace vivure {
namespace {
constexpr std::array<const char*, 7> kWeekdayNames = {"Sonntag",    "Montag",  "Dienstag", "Mittwoch",
                                                      "Donnerstag", "Freitag", "Samstag"};
// "März" with the code page 850 a-umlaut.
constexpr std::array<const char*, 12> kMonthNames = {"Januar",    "Februar", "M\x84rz",  "April",
                                                     "Mai",       "Juni",    "Juli",     "August",
                                                     "September", "Oktober", "November", "Dezember"};
}  // namespace

std::string IntegerText(int32_t value) {
    char digits[kIntegerTextRoom];
    return std::string(digits, PutInteger(digits, value));
}

char* PutIntegerOfSeveralDigits(char* at, int32_t value) {
    if (value < 0) {
        *at++ = '-';
        // Negating as unsigned also covers INT32_MIN, whose magnitude 2147483648 does not fit an
        // int32_t.
        return PutDigits(at, 0u - static_cast<uint32_t>(value));
    }
    return PutDigits(at, static_cast<uint32_t>(value));
}

char* PutTwoDigits(char* at, uint32_t value) {
    static constexpr char kPairs[] =
        "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
        "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
        "8081828384858687888990919293949596979899";
    // Pair n starts at byte 2n: 42 copies bytes 84 and 85. A value above 99 would read past the
    // table, so the caller must keep it below 100.
    std::memcpy(at, kPairs + 2 * value, 2);
    return at + 2;
}

char* PutDigits(char* at, uint32_t value) {
    if (value < 10) {
        *at = static_cast<char>('0' + value);
        return at + 1;
    }
    if (value < 100) return PutTwoDigits(at, value);
    if (value < 1000) {
        *at++ = static_cast<char>('0' + value / 100);
        // The pair keeps an inner zero: 305 gives '3', then 5 as "05".
        return PutTwoDigits(at, value % 100);
    }
    if (value < 10000) return PutTwoDigits(PutTwoDigits(at, value / 100), value % 100);
    return std::to_chars(at, at + kIntegerTextRoom, value).ptr;
}

// Only leading spaces are skipped; a trailing one makes the text invalid. The 0 for invalid text
// looks the same to the caller as a valid "0".
int32_t TextToInteger(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    if (i == text.size()) return 0;
    if (text[i] == '$') {
        ++i;
        if (i == text.size()) return 0;
        uint64_t value = 0;
        for (; i < text.size(); ++i) {
            const char c = text[i];
            int digit;
            if (c >= '0' && c <= '9')
                digit = c - '0';
            else if (c >= 'a' && c <= 'f')
                digit = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F')
                digit = c - 'A' + 10;
            else
                return 0;
            value = value * 16 + static_cast<uint64_t>(digit);
            // Tested after each digit, so the 64-bit value cannot overflow however long the text
            // is. "$FFFFFFFF" passes and becomes -1.
            if (value > 0xFFFFFFFFull) return 0;
        }
        // A hexadecimal literal names the bit pattern of the 32-bit value.
        return static_cast<int32_t>(static_cast<uint32_t>(value));
    }
    bool negative = false;
    if (text[i] == '+' || text[i] == '-') {
        negative = text[i] == '-';
        ++i;
    }
    if (i == text.size()) return 0;
    int64_t value = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') return 0;
        value = value * 10 + (c - '0');
        // Lets 2147483648 through because the sign comes later: with '-' it is INT32_MIN, without
        // it the range check below gives 0.
        if (value > 2147483648LL) return 0;
    }
    if (negative) value = -value;
    if (value > INT32_MAX || value < INT32_MIN) return 0;
    return static_cast<int32_t>(value);
}

std::string TimeText(int32_t value) {
    char text[kTimeTextRoom];
    return std::string(text, PutTimeText(text, value));
}

char* PutTimeText(char* at, int32_t value) {
    // Puts a zero only before 0 .. 9, so 6105 gives "61:05". Division truncates toward zero, so
    // -250 carries its sign in both groups: "-2:-50".
    auto group = [](char* to, int32_t v) {
        if (v >= 0 && v <= 9) *to++ = '0';
        return PutInteger(to, v);
    };
    at = group(at, value / 100);
    *at++ = ':';
    return group(at, value % 100);
}

std::string UpperCase(std::string_view text) {
    std::string result(text);
    for (char& c : result)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return result;
}

std::string Centre(std::string_view text, int width) {
    const int size = static_cast<int>(text.size());
    if (size >= width) return std::string(text);
    const int missing = width - size;
    // Pads the left side only, and an odd space goes there too: 5 characters in width 10 get 3
    // spaces and no trailing ones.
    return CutText(std::string(static_cast<std::size_t>((missing + 1) / 2), ' ') + std::string(text));
}

std::string PadRight(std::string_view text, int width) {
    // Converted to size_t, a negative width would become huge; as 0 it gives an empty text.
    if (width < 0) width = 0;
    const auto w = static_cast<std::size_t>(width);
    if (text.size() >= w) return std::string(text.substr(0, w));
    return std::string(text) + std::string(w - text.size(), ' ');
}

std::string PadLeft(std::string_view text, int width) {
    if (width < 0) width = 0;
    const auto w = static_cast<std::size_t>(width);
    if (text.size() >= w) return std::string(text.substr(text.size() - w));
    return std::string(w - text.size(), ' ') + std::string(text);
}

std::string DateText() {
    // The weekday indexes its table directly, while the month counts from 1 and needs the -1
    // below: "Sonntag, den 1. April 1997".
    std::string first = std::string(kWeekdayNames[static_cast<std::size_t>(kToday.weekday)]) + ", den " +
                        IntegerText(kToday.day) + ".";
    first = CutText(first, 80);
    return CutText(
        first + " " + kMonthNames[static_cast<std::size_t>(kToday.month - 1)] + " " + IntegerText(kToday.year), 80);
}

int16_t CurrentYear() { return kToday.year; }

}  // namespace vivure
