/*
 * Pins down how a time and a penalty become points, for the curve, the linear rule and an unknown
 * kind. Most checks go through DisciplinePoints; the rounding test calls CurvePointsBeforePenalty
 * directly and compares it with its own long double calculation.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "ModelFixtures.h"
#include "model/Scoring.h"

namespace vivure {
namespace {

using test::Curve;
using test::Linear;

TEST(Scoring, CurveScoring) {
    const DisciplineRecord d = Curve("50m", 2600);
    struct Case {
        int32_t time;
        int16_t penalty;
        int32_t points;
    };
    // With r = time / reference, 5200 gives r = 2 and 400.00 points, and from r = 5 on the result
    // is 0. Each penalty point costs 100, so 58325 becomes 58125 with two, while 5 minus 100 stops
    // at 0. A negative penalty or a time of 0 gives nothing.
    for (const Case c : {Case{2600, 0, 100000}, Case{5200, 0, 40000}, Case{13000, 0, 0}, Case{20000, 0, 0},
                         Case{3900, 0, 58325}, Case{3900, 2, 58125}, Case{1300, 0, 165025}, Case{12999, 0, 5},
                         Case{0, 0, 0}, Case{2600, -1, 0}, Case{12999, 1, 0}, Case{1, 0, 253323}})
        EXPECT_EQ(DisciplinePoints(c.time, c.penalty, d.View()), c.points) << c.time << "/" << c.penalty;
    EXPECT_EQ(DisciplinePoints(2600, 0, Curve("x", 0).View()), 0) << "no reference time";
    EXPECT_EQ(DisciplinePoints(2600, 0, Curve("x", -5).View()), 0);
}

TEST(Scoring, CurveRoundsThroughDoubleThenHalvesToEven) {
    // r = 1.5 exactly: 583.25 * 100 is exact, no rounding at all.
    EXPECT_EQ(CurvePointsBeforePenalty(3, 2), 58325);
    // Values whose hundredfold lies on .5 are rounded to the even neighbour.
    for (int32_t reference = 1; reference < 400; ++reference) {
        for (int32_t time = 1; time < 5 * reference; time += 7) {
            const long double r = static_cast<long double>(time) / reference;
            long double f = 0;
            // Both formulas yield 400 at r = 2, so the curve has no jump where they meet.
            if (time < 2 * reference)
                f = ((467.0L * (r * r)) - (2001.0L * r)) + 2534.0L;
            else
                f = 2000.0L / 3.0L - (400.0L / 3.0L) * r;
            // The narrowing to double must come before the multiplication: it can move a value
            // onto or off an exact half, which changes the rounded result.
            const long double scaled = static_cast<long double>(static_cast<double>(f)) * 100.0L;
            const long double lower = std::floor(scaled);
            long double expected = scaled - lower < 0.5L ? lower : lower + 1;
            if (scaled - lower == 0.5L) expected = std::fmod(lower, 2.0L) == 0 ? lower : lower + 1;
            ASSERT_EQ(CurvePointsBeforePenalty(time, reference), static_cast<int64_t>(expected))
                << time << "/" << reference;
        }
    }
}

TEST(Scoring, LinearScoring) {
    struct Case {
        int32_t step;
        int32_t time;
        int16_t penalty;
        int32_t points;
    };
    // 50000 less ten points per time unit is 37660. Steps of 10 and more round up to a multiple,
    // so 500 gives 38000 although 37500 is nearer; smaller steps, 0 included, leave the value
    // alone. A time of 6000 would go below zero and yields 0.
    for (const Case c : {Case{100, 1234, 0, 37700}, Case{100, 1234, 1, 37600}, Case{0, 1234, 0, 37660},
                         Case{1, 1234, 0, 37660}, Case{9, 1234, 0, 37660}, Case{10, 1234, 0, 37660},
                         Case{500, 1234, 0, 38000}, Case{100, 6000, 0, 0}, Case{100, 1234, -3, 0}})
        EXPECT_EQ(DisciplinePoints(c.time, c.penalty, Linear("l", 50000, c.step).View()), c.points) << c.step;
}

TEST(Scoring, UnknownKindGivesTheTime) {
    DisciplineRecord d;
    d.SetKind(7);
    // Without a known rule the time itself passes through as the points, yet a negative penalty
    // still forces 0.
    EXPECT_EQ(DisciplinePoints(1234, 0, d.View()), 1234);
    EXPECT_EQ(DisciplinePoints(1234, -1, d.View()), 0);
}

}  // namespace
}  // namespace vivure
