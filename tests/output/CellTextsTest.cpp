/*
 * Checks the short texts shown in result cells: points, HLW points, penalties, status and whole
 * participant cells. The Put functions write into a caller's buffer and return the end of the
 * text; they are compared with the string-returning forms, at the extreme values too, and must
 * stay within their declared room.
 */
#include "output/CellTexts.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <string>

#include "model/Participant.h"

namespace vivure {
namespace {

TEST(CellTexts, PointsTextCutsDigitsAndKeepsTheSignOfTheWholeValue) {
    struct Case {
        int32_t value;
        int decimals;
        const char* text;
    };
    // Values are hundredths, and surplus digits are cut, not rounded: 12345 with one decimal is
    // 123,4. The sign has to be handled apart from the digits, because -5 / 100 is 0 in integer
    // arithmetic and would lose it. The minimum has no positive counterpart in int32_t, so its
    // amount needs a wider or unsigned type.
    const Case cases[] = {
        {12345, 2, "123,45"},
        {12345, 1, "123,4"},
        {12345, 0, "123"},
        {5, 2, "0,05"},
        {0, 2, "0,00"},
        {std::numeric_limits<int32_t>::max(), 2, "21474836,47"},
        // Below zero the value reads as its sign and its whole amount.
        {-150, 2, "-1,50"},
        {-150, 1, "-1,5"},
        {-150, 0, "-1"},
        {-5, 2, "-0,05"},
        {-5, 1, "-0,0"},
        {-5, 0, "-0"},
        {-12345, 2, "-123,45"},
        {std::numeric_limits<int32_t>::min(), 2, "-21474836,48"},
    };
    for (const Case& c : cases) EXPECT_EQ(PointsText(c.value, c.decimals), c.text) << c.value << " with " << c.decimals;
}

// What a Put form wrote into its room, followed by guard bytes it must leave alone.
template <std::size_t Room, class Put>
std::string PutIntoRoom(Put put) {
    // The eight extra bytes make a small overrun visible without leaving the array.
    std::array<char, Room + 8> room;
    room.fill('#');
    const char* end = put(room.data());
    EXPECT_LE(end - room.data(), static_cast<std::ptrdiff_t>(Room));
    EXPECT_EQ(std::string(room.data() + Room, 8), std::string(8, '#')) << "written past the room";
    // The length comes from the returned end pointer, so no terminating zero is needed.
    return std::string(static_cast<const char*>(room.data()), end);
}

TEST(CellTexts, TextsOfExtremeValuesStayInTheirRooms) {
    // The extremes give the longest texts. With decimals = 3 only the agreement of both forms is
    // checked, not a particular wording.
    for (const int32_t value :
         {std::numeric_limits<int32_t>::min(), -100, -1, 0, 99999, std::numeric_limits<int32_t>::max()}) {
        for (int decimals = 0; decimals <= 3; ++decimals)
            EXPECT_EQ(PutIntoRoom<kPointsTextRoom>([&](char* at) { return PutPointsText(at, value, decimals); }),
                      PointsText(value, decimals));
        EXPECT_EQ(PutIntoRoom<kPointsTextRoom>([&](char* at) { return PutHlwText(at, value, 2); }), HlwText(value, 2));
    }
    EXPECT_EQ(HlwText(-100, 2), "disq.");
    EXPECT_EQ(HlwText(std::numeric_limits<int32_t>::min(), 2), "") << "no state code";
    // The braces give every element the type int16_t; plain int literals would stop the list's
    // type from being deduced.
    for (const int16_t penalty : {std::numeric_limits<int16_t>::min(), int16_t{-4}, int16_t{-1}, int16_t{0},
                                  std::numeric_limits<int16_t>::max()})
        EXPECT_EQ(PutIntoRoom<kPenaltyTextRoom>([&](char* at) { return PutPenaltyText(at, penalty); }),
                  PenaltyText(penalty));
    for (int32_t code = -5; code <= 0; ++code)
        EXPECT_EQ(PutIntoRoom<kStatusTextRoom>([&](char* at) { return PutStatusText(at, code); }), StatusText(code));
    EXPECT_EQ(PenaltyText(std::numeric_limits<int16_t>::max()), "32767");
    EXPECT_EQ(PenaltyText(-4), "n.er.");
}

TEST(CellTexts, ANegativeTotalShowsAsPointsWithoutAPlace) {
    Participant p;
    // Place 1 is set on purpose: the empty PLATZ cell must result from the negative total, not
    // from a missing place.
    p.SetTotalPoints(-150);
    p.SetPlace(1);
    EXPECT_EQ(ParticipantCellText(p, "GESAMTPKT"), "-1,50");
    EXPECT_EQ(ParticipantCellText(p, "PLATZ"), "");
}

}  // namespace
}  // namespace vivure
