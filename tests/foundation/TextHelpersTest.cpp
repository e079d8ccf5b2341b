/*
 * Compares conversions of numbers, times, texts and code pages with exact results, damaged and
 * extreme values included. Functions that write into a caller's buffer run through PutIntoRoom,
 * which returns the written text and reports writes behind the promised room. Where a form
 * returning a string exists too, it is held to the same expectation. The tests share no state.
 */
#include <gtest/gtest.h>

#include <array>
#include <limits>

#include "foundation/Bytes.h"
#include "foundation/CodePage850.h"
#include "foundation/Text.h"
#include "foundation/TextHelpers.h"

namespace vivure {
namespace {

TEST(TextHelpers, IntegerTextAndTextToInteger) {
    EXPECT_EQ(IntegerText(-5), "-5");
    EXPECT_EQ(IntegerText(0), "0");
    struct Case {
        const char* text;
        int32_t value;
    };
    // Leading spaces, a sign and a hexadecimal "$" are accepted ("$1F" is 16 + 15 = 31). Anything
    // behind the digits, even a space, gives 0, as does a value beyond int32_t, so 0 may also mean
    // unreadable.
    for (const Case c : {Case{"12", 12}, Case{"  12", 12}, Case{"-3", -3}, Case{"+7", 7}, Case{"12a", 0}, Case{"", 0},
                         Case{"1,5", 0}, Case{"$1F", 31}, Case{"-2147483648", INT32_MIN}, Case{"2147483648", 0},
                         Case{" ", 0}, Case{"-", 0}, Case{"12 ", 0}})
        EXPECT_EQ(TextToInteger(c.text), c.value) << '"' << c.text << '"';
}

// What a Put form wrote into room followed by guard bytes, which it must
// leave alone.
template <std::size_t Room, class Put>
std::string PutIntoRoom(Put put) {
    constexpr char kGuard = '#';
    std::array<char, Room + 8> room;
    room.fill(kGuard);
    const char* end = put(room.data());
    // EXPECT and not ASSERT, which gtest allows only in functions returning void.
    EXPECT_LE(end - room.data(), static_cast<std::ptrdiff_t>(Room));
    for (std::size_t i = Room; i < room.size(); ++i) EXPECT_EQ(room[i], kGuard) << "written past the room";
    return std::string(static_cast<const char*>(room.data()), end);
}

TEST(TextHelpers, NumbersPutIntoTheirRoomAsTheLibraryWritesThem) {
    // Values on both sides of a change in digit count, and the minimum, whose magnitude does not
    // fit int32_t.
    const int32_t values[] = {0,         5,
                              9,         10,
                              42,        99,
                              100,       507,
                              999,       1000,
                              4711,      9999,
                              10000,     99999,
                              123456789, std::numeric_limits<int32_t>::max(),
                              -1,        -9,
                              -10,       -100,
                              -99999,    std::numeric_limits<int32_t>::min()};
    for (const int32_t v : values) {
        EXPECT_EQ(PutIntoRoom<kIntegerTextRoom>([&](char* at) { return PutInteger(at, v); }), std::to_string(v));
        EXPECT_EQ(IntegerText(v), std::to_string(v));
        // Negative values become large unsigned ones: -1 turns into 4294967295, which has ten
        // digits.
        const auto u = static_cast<uint32_t>(v);
        EXPECT_EQ(PutIntoRoom<kIntegerTextRoom>([&](char* at) { return PutDigits(at, u); }), std::to_string(u));
    }
    for (uint32_t v = 0; v < 100; ++v) {
        const std::string two = (v < 10 ? "0" : "") + std::to_string(v);
        EXPECT_EQ(PutIntoRoom<2>([&](char* at) { return PutTwoDigits(at, v); }), two);
    }
}

TEST(TextHelpers, TimeTextsOfDamagedValuesStayInTheirRoom) {
    // Hours are value / 100 and minutes the remainder. Both keep the sign, as C++ division
    // truncates: -1234 gives -12 and -34.
    const std::pair<int32_t, const char*> cases[] = {
        {-5, "00:-5"},
        {-1234, "-12:-34"},
        {std::numeric_limits<int32_t>::max(), "21474836:47"},
        {std::numeric_limits<int32_t>::min(), "-21474836:-48"},
    };
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(PutIntoRoom<kTimeTextRoom>([&](char* at) { return PutTimeText(at, value); }), text);
        EXPECT_EQ(TimeText(value), text);
    }
}

TEST(TextHelpers, TimeText) {
    struct Case {
        int32_t value;
        const char* text;
    };
    for (const Case c :
         {Case{930, "09:30"}, Case{5, "00:05"}, Case{12345, "123:45"}, Case{0, "00:00"}, Case{2359, "23:59"}})
        EXPECT_EQ(TimeText(c.value), c.text);
}

TEST(TextHelpers, Alignment) {
    // Of the five spare places three go to the left, and nothing is added on the right. A text
    // that is too long stays whole here, while PadRight keeps its beginning and PadLeft its end.
    EXPECT_EQ(Centre("abc", 8), "   abc");
    EXPECT_EQ(Centre("abcdef", 4), "abcdef");
    EXPECT_EQ(PadRight("abc", 5), "abc  ");
    EXPECT_EQ(PadRight("abc", 2), "ab");
    EXPECT_EQ(PadLeft("abc", 5), "  abc");
    EXPECT_EQ(PadLeft("abc", 2), "bc");
    // Only the ASCII letters change; byte 0x81, the ü of code page 850, stays.
    EXPECT_EQ(UpperCase("M\x81ller"), "M\x81LLER");
}

TEST(TextHelpers, FixedToday) {
    EXPECT_EQ(DateText(), "Sonntag, den 1. April 1997");
    EXPECT_EQ(CurrentYear(), 1997);
}

TEST(Text, CompareTextsIsBytewiseWithPrefixFirst) {
    EXPECT_EQ(CompareTexts("ab", "abc"), -1);
    EXPECT_EQ(CompareTexts("abc", "ab"), 1);
    // As signed chars, \201 (129) would be negative and sort before 'Z' (90). The octal escape
    // ends after three digits, whereas a hexadecimal one would swallow the "be".
    EXPECT_EQ(CompareTexts("Zorro", "\201ber"), -1) << "bytes compare unsigned";
    EXPECT_EQ(CompareTexts("a", "a"), 0);
}

TEST(Bytes, StoringATextKeepsTheRoomBehindIt) {
    // A length byte, then room for five characters. Storing "XY" changes the length and two
    // characters; "cde" stays.
    uint8_t room[6] = {3, 'a', 'b', 'c', 'd', 'e'};
    SetText(room, 5, "XY");
    EXPECT_EQ(room[0], 2);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(room + 1), 5), "XYcde");
    SetText(room, 5, "1234567");
    EXPECT_EQ(GetText(room, 5), "12345");
    // The length is limited to the room of 5, as 200 would read past the array.
    room[0] = 200;  // damaged length byte
    EXPECT_EQ(GetText(room, 5), "12345");
}

TEST(CodePage850, ConvertsToUtf8) {
    EXPECT_EQ(Cp850ToUtf8("M\x81ller Stra\341e \200elik Jos\x82"), "Müller Straße Çelik José");
    EXPECT_EQ(Cp850ToUnicode(0xC9), 0x2554u);
    // The euro sign has no place in code page 850, so its three bytes become one "?"; 0xFF, never
    // valid in UTF-8, becomes another.
    EXPECT_EQ(Utf8ToCp850("Wasser-\xC3\xBC\xC3\x9F.gif \xE2\x82\xAC \xFF"), "Wasser-\x81\xE1.gif ? ?");
}

}  // namespace
}  // namespace vivure
