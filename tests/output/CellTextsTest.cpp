#include "output/CellTexts.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "model/Participant.h"

namespace vivure {
namespace {

TEST(CellTexts, PointsTextCutsDigitsAndKeepsTheSignOfTheWholeValue) {
    struct Case {
        int32_t value;
        int decimals;
        const char* text;
    };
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

TEST(CellTexts, ANegativeTotalShowsAsPointsWithoutAPlace) {
    Participant p;
    p.SetTotalPoints(-150);
    p.SetPlace(1);
    EXPECT_EQ(ParticipantCellText(p, "GESAMTPKT"), "-1,50");
    EXPECT_EQ(ParticipantCellText(p, "PLATZ"), "");
}

}  // namespace
}  // namespace vivure
