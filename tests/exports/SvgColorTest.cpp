#include "exports/SvgColor.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace vivure {
namespace {

TEST(SvgColor, TheFormsOfASolidColour) {
    struct Case {
        std::string text;
        uint8_t red, green, blue;
    };
    const std::vector<Case> cases = {
        {"#1f4e79", 0x1f, 0x4e, 0x79},
        {"#1F4E79", 0x1f, 0x4e, 0x79},
        {"#fff", 255, 255, 255},
        {"#a0c", 0xaa, 0x00, 0xcc},
        {" black ", 0, 0, 0},
        {"White", 255, 255, 255},
        {"aliceblue", 240, 248, 255},
        {"yellowgreen", 154, 205, 50},
        {"grey", 128, 128, 128},
        {"green", 0, 128, 0},
        {"rgb(31, 78, 121)", 31, 78, 121},
        {"RGB(0,0,0)", 0, 0, 0},
        {"rgb(300, -4, 12)", 255, 0, 12},
        {"rgb(100%, 50%, 0%)", 255, 128, 0},
    };
    for (const Case& c : cases) {
        const std::optional<Rgb> rgb = ParseSvgColor(c.text);
        ASSERT_TRUE(rgb) << c.text;
        EXPECT_EQ(rgb->red, c.red) << c.text;
        EXPECT_EQ(rgb->green, c.green) << c.text;
        EXPECT_EQ(rgb->blue, c.blue) << c.text;
    }
    // Anything else leaves the text to librsvg.
    for (const std::string other :
         {"", "#", "#12", "#1234", "#12345g", "#11223344", "url(#g)", "currentColor", "none", "rgb(1,2)",
          "rgb(1,2,3,4)", "rgb(10%, 2, 3)", "rgba(1,2,3,0.5)", "hsl(0,0%,0%)", "notacolour", "blacky"})
        EXPECT_FALSE(ParseSvgColor(other)) << other;
}

}  // namespace
}  // namespace vivure
