/*
 * Checks the conversion between a time in hundredths of a second and its text, which is cut to
 * seven characters, in both directions and for values no race would give.
 */
#include "foundation/RaceTimeText.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <string>

namespace vivure {
namespace {

TEST(RaceTimeText, MinutesSecondsAndHundredthsCutToSevenCharacters) {
    const std::pair<int32_t, std::string> cases[] = {
        {0, "0:00,00"},     {507, "0:05,07"},   {8345, "1:23,45"},
        {59999, "9:59,99"}, {60000, "10:00,0"}, {72534, "12:05,3"},  // from 10 minutes on the last digit is lost
    };
    for (const auto& [time, text] : cases) EXPECT_EQ(RaceTimeText(time), text) << time;
}

// Division truncates toward zero, so each nonzero piece of a negative time brings its own sign:
// -6123 splits into -1, -1 and -23.
TEST(RaceTimeText, DamagedTimesAreCutLikeAnyOther) {
    // Piece by piece as for any time, then cut to seven characters.
    const std::pair<int32_t, std::string> cases[] = {
        {-1, "0:00,0-"},
        {-6123, "-1:0-1,"},
        {std::numeric_limits<int32_t>::max(), "357913:"},
        {std::numeric_limits<int32_t>::min(), "-357913"},
    };
    for (const auto& [time, text] : cases) {
        // Eight characters beyond the permitted length stay filled with '#', so an overrun shows
        // up.
        std::array<char, kRaceTimeTextLength + 8> room;
        room.fill('#');
        const char* end = PutRaceTimeText(room.data(), time);
        EXPECT_EQ(std::string(static_cast<const char*>(room.data()), end), text) << time;
        EXPECT_EQ(std::string(room.data() + kRaceTimeTextLength, 8), std::string(8, '#')) << "written past the room";
        EXPECT_EQ(RaceTimeText(time), text) << time;
    }
}

TEST(RaceTimeText, ParsingReadsTheDigitPlacesOfTheFirstSevenCharacters) {
    const std::pair<std::string, int32_t> cases[] = {
        {"1:23,45", 8345}, {"1:23,4", 8340}, {"1:23,456", 8345},  // only seven characters count
        {"1x23y45", 8345},                                        // the separators are not looked at
        {"1:23,", 0},      {"", 0},
    };
    for (const auto& [text, time] : cases) EXPECT_EQ(ParseRaceTime(text), time) << text;
    // The round trip holds only below 60000; from there on the text has lost its last digit.
    for (int32_t time : {0, 1, 99, 6000, 8345, 59999}) EXPECT_EQ(ParseRaceTime(RaceTimeText(time)), time);
}

}  // namespace
}  // namespace vivure
