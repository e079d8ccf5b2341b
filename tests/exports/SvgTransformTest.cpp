#include "exports/SvgTransform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace vivure {
namespace {

void ExpectNear(const Affine& got, const Affine& want, const std::string& text) {
    const double tolerance = 1e-9;
    EXPECT_NEAR(got.a, want.a, tolerance) << text;
    EXPECT_NEAR(got.b, want.b, tolerance) << text;
    EXPECT_NEAR(got.c, want.c, tolerance) << text;
    EXPECT_NEAR(got.d, want.d, tolerance) << text;
    EXPECT_NEAR(got.e, want.e, tolerance) << text;
    EXPECT_NEAR(got.f, want.f, tolerance) << text;
}

// Transform lists as SVG writes them: applied from the left, each one in the
// user space the ones before it made.
TEST(SvgTransform, ListsReadAsSvgMeansThem) {
    const double h = std::sqrt(0.5);
    struct Case {
        std::string text;
        Affine expected;
    };
    const std::vector<Case> cases = {
        {"", {}},
        {"  ", {}},
        {"translate(10)", {1, 0, 0, 1, 10, 0}},
        {"translate(10,-2.5)", {1, 0, 0, 1, 10, -2.5}},
        {"scale(2)", {2, 0, 0, 2, 0, 0}},
        {"scale(2 3)", {2, 0, 0, 3, 0, 0}},
        {"matrix(1 2 3 4 5 6)", {1, 2, 3, 4, 5, 6}},
        {"rotate(90)", {0, 1, -1, 0, 0, 0}},
        {"rotate(45)", {h, h, -h, h, 0, 0}},
        // About a point: that point stays where it is.
        {"rotate(180 10 20)", {-1, 0, 0, -1, 20, 40}},
        {"skewX(45)", {1, 0, 1, 1, 0, 0}},
        {"skewY(45)", {1, 1, 0, 1, 0, 0}},
        // The later one first: the scale, then the move.
        {"translate(10 0) scale(2)", {2, 0, 0, 2, 10, 0}},
        {"scale(2),translate(10 0)", {2, 0, 0, 2, 20, 0}},
        {"translate(1e1,.5e1)scale(-1)", {-1, 0, 0, -1, 10, 5}},
        // Numbers run together as SVG allows them.
        {"translate(10-5)", {1, 0, 0, 1, 10, -5}},
        {"translate(.5.5)", {1, 0, 0, 1, 0.5, 0.5}},
        {"translate(+3 , 4)", {1, 0, 0, 1, 3, 4}},
    };
    for (const Case& c : cases) {
        const std::optional<Affine> parsed = ParseSvgTransform(c.text);
        ASSERT_TRUE(parsed) << c.text;
        ExpectNear(*parsed, c.expected, c.text);
    }
    for (const std::string bad :
         {"translate", "translate(", "translate(1 2 3)", "rotate(1 2)", "matrix(1 2 3 4 5)", "scale()", "turn(3)",
          "translate(1) junk", "translate(1px)", "translate(a)", "translate(1,,2)", "scale(2))", "skewX(1 2)"})
        EXPECT_FALSE(ParseSvgTransform(bad)) << bad;
}

TEST(SvgTransform, InverseUndoesAndProductsCompose) {
    const Affine t = *ParseSvgTransform("translate(3 4) rotate(30) scale(2 0.5) skewX(10)");
    const std::optional<Affine> inverse = t.Inverse();
    ASSERT_TRUE(inverse);
    ExpectNear(t * *inverse, {}, "t * inverse");
    ExpectNear(*inverse * t, {}, "inverse * t");
    const Affine move = Affine::Translation(5, 6);
    EXPECT_DOUBLE_EQ((t * move).X(1, 2), t.X(6, 8));
    EXPECT_DOUBLE_EQ((t * move).Y(1, 2), t.Y(6, 8));
    EXPECT_FALSE(Affine::Scaling(0, 1).Inverse());
    // A box carried by a turn is the box around its corners.
    const Box carried = Carried(*ParseSvgTransform("rotate(90)"), Box{0, 0, 2, 1});
    EXPECT_NEAR(carried.x0, -1, 1e-12);
    EXPECT_NEAR(carried.x1, 0, 1e-12);
    EXPECT_NEAR(carried.y0, 0, 1e-12);
    EXPECT_NEAR(carried.y1, 2, 1e-12);
    EXPECT_TRUE(Carried(t, Box{}).Empty());
}

TEST(SvgTransform, PlainLengthsOnly) {
    EXPECT_EQ(ParsePlainLength("12"), 12);
    EXPECT_EQ(ParsePlainLength(" 4.2333px "), 4.2333);
    EXPECT_EQ(ParsePlainLength("-0.5"), -0.5);
    EXPECT_EQ(ParsePlainLength("1e2"), 100);
    for (const std::string other : {"", "px", "12pt", "3mm", "1em", "50%", "1 2", "12 px", "abc"})
        EXPECT_FALSE(ParsePlainLength(other)) << other;
}

}  // namespace
}  // namespace vivure
