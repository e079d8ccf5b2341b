#include "exports/PlainSvgText.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace vivure {
namespace {

SvgDocument Document(const std::string& body, const std::string& root = "") {
    SvgReadError error;
    std::optional<SvgDocument> document = ReadSvgDocument(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:sodipodi=\"urn:s\" width=\"210mm\" "
        "height=\"297mm\" viewBox=\"0 0 210 297\"" +
            root + ">" + body + "</svg>",
        error);
    EXPECT_TRUE(document) << error.text << " in " << body;
    return document ? std::move(*document) : SvgDocument{};
}

int FirstText(const SvgDocument& document) {
    for (std::size_t i = 0; i < document.nodes.size(); ++i)
        if (document.nodes[i].IsSvg("text")) return static_cast<int>(i);
    return -1;
}

std::optional<PlainSvgText> Read(const std::string& body, const std::string& root = "") {
    const SvgDocument document = Document(body, root);
    if (document.nodes.empty()) return std::nullopt;
    return PlainSvgTextReader(document).Read(FirstText(document));
}

// What Pango can set as librsvg does: the cascade of the plain properties
// from the root down, an Inkscape text with its tspan, transforms.
TEST(PlainSvgText, ReadsTheStyleOfAPlainText) {
    const std::optional<PlainSvgText> plain = Read(
        "<g font-family=\"DejaVu Sans, 'Liberation Sans'\" fill=\"#1f4e79\" transform=\"translate(10 20)\">"
        "<g style=\"font-size:4.5px;font-weight:bold\" text-anchor=\"middle\">"
        "<text x=\"105\" y=\"118\" transform=\"scale(2)\" style=\"fill-opacity:0.5;letter-spacing:0.3\" "
        "data-feld=\"a\">{Name}</text></g></g>",
        " font-style=\"italic\"");
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->family, "DejaVu Sans,Liberation Sans");
    EXPECT_EQ(plain->size, 4.5);
    EXPECT_EQ(plain->weight, 700);
    EXPECT_EQ(plain->slant, FontSlant::kItalic);
    EXPECT_EQ(plain->anchor, TextAnchor::kMiddle);
    EXPECT_EQ(plain->letterSpacing, 0.3);
    EXPECT_EQ(plain->fill.red, 0x1f);
    EXPECT_EQ(plain->fill.blue, 0x79);
    EXPECT_EQ(plain->opacity, 0.5);
    EXPECT_EQ(plain->x, 105);
    EXPECT_EQ(plain->y, 118);
    EXPECT_EQ(plain->transform.a, 2);
    EXPECT_EQ(plain->transform.e, 10);
    EXPECT_EQ(plain->transform.f, 20);
    EXPECT_FALSE(plain->preserveSpaces);

    // As Inkscape writes it: the position and part of the style on the tspan.
    const std::optional<PlainSvgText> inkscape = Read(
        "<g id=\"layer1\" sodipodi:label=\"Ebene\"><text xml:space=\"preserve\" "
        "style=\"font-size:10.5833px;line-height:1.25;font-family:sans-serif;-inkscape-stroke:none;"
        "text-align:center;fill:#000000;stroke:none;stroke-width:0.264583\" x=\"1\" y=\"2\" id=\"t1\">"
        "<tspan sodipodi:role=\"line\" id=\"s1\" style=\"text-anchor:end;fill:currentColor;stroke-width:0.26\" "
        "x=\"105\" y=\"118\">{Name}</tspan></text></g>",
        " color=\"rgb(0, 128, 255)\"");
    ASSERT_TRUE(inkscape);
    EXPECT_EQ(inkscape->family, "sans-serif");
    EXPECT_EQ(inkscape->size, 10.5833);
    EXPECT_EQ(inkscape->anchor, TextAnchor::kEnd);
    EXPECT_EQ(inkscape->fill.green, 128);
    EXPECT_EQ(inkscape->fill.blue, 255);
    EXPECT_EQ(inkscape->x, 105);
    EXPECT_EQ(inkscape->y, 118);
    EXPECT_TRUE(inkscape->preserveSpaces);

    // Nothing said: librsvg's initial values.
    const std::optional<PlainSvgText> bare = Read("<text>{Name}</text>");
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->family, "Times New Roman");
    EXPECT_EQ(bare->size, 12);
    EXPECT_EQ(bare->weight, 400);
    EXPECT_EQ(bare->anchor, TextAnchor::kStart);
    EXPECT_EQ(bare->fill.red, 0);
}

// Whatever this program would read differently from librsvg, or not at
// all, leaves the text to librsvg.
TEST(PlainSvgText, LeavesEverythingElseToLibrsvg) {
    const std::vector<std::string> others = {
        "<text x=\"1\" y=\"2\" stroke=\"#000\">{Name}</text>",
        "<text text-decoration=\"underline\">{Name}</text>",
        "<text font-size=\"12pt\">{Name}</text>",
        "<text font-size=\"1.2em\">{Name}</text>",
        "<text font-size=\"larger\">{Name}</text>",
        "<text font-weight=\"bolder\">{Name}</text>",
        "<text fill=\"url(#g)\">{Name}</text>",
        "<text fill=\"none\">{Name}</text>",
        "<text style=\"fill:#000 !important\">{Name}</text>",
        "<text style=\"font-family:'A;B'\">{Name}</text>",
        "<text style=\"font-variant:small-caps\">{Name}</text>",
        "<text style=\"writing-mode:tb\">{Name}</text>",
        "<text style=\"direction:rtl\">{Name}</text>",
        "<text style=\"baseline-shift:super\">{Name}</text>",
        "<text style=\"font-kerning:none\">{Name}</text>",
        "<text style=\"transform:rotate(3deg)\">{Name}</text>",
        "<text style=\"display:none\">{Name}</text>",
        "<text visibility=\"hidden\">{Name}</text>",
        "<text clip-path=\"url(#c)\">{Name}</text>",
        "<text xml:lang=\"de\">{Name}</text>",
        "<text systemLanguage=\"de\">{Name}</text>",
        "<text rotate=\"10\">{Name}</text>",
        "<text textLength=\"100\">{Name}</text>",
        "<text x=\"1 2 3\">{Name}</text>",
        "<text x=\"1mm\">{Name}</text>",
        "<text dx=\"2\">{Name}</text>",
        "<text transform=\"rotate(\">{Name}</text>",
        "<text>{Name}<tspan>{Platz}</tspan></text>",
        "<text><tspan>{Name}</tspan> </text>",
        "<text><tspan><tspan>{Name}</tspan></tspan></text>",
        "<text><tspan rotate=\"5\">{Name}</tspan></text>",
        "<text><tspan transform=\"scale(2)\">{Name}</tspan></text>",
        "<a href=\"#x\"><text>{Name}</text></a>",
        "<switch><text>{Name}</text></switch>",
        "<svg x=\"1\"><text>{Name}</text></svg>",
        "<g font-size=\"inherit\" display=\"inherit\"><text>{Name}</text></g>",
        "<style>text { fill: red; }</style><text>{Name}</text>",
    };
    for (const std::string& body : others) EXPECT_FALSE(Read(body)) << body;
    EXPECT_FALSE(Read("<text>{Name}</text>", " transform=\"scale(2)\""));
    // An empty style element is no style sheet.
    EXPECT_TRUE(Read("<style> </style><text>{Name}</text>"));
    EXPECT_TRUE(Read("<text font-size=\"inherit\" style=\"display:inline;opacity:1\">{Name}</text>"));
}

// Spaces as librsvg lays them out: dropped at the ends (also wide Unicode
// spaces), runs of blanks as one, line ends dropped; with xml:space
// preserve, tabs and line ends become blanks and nothing is dropped.
TEST(PlainSvgText, SpacesAsLibrsvgNormalisesThem) {
    struct Case {
        std::string text, normal, preserved;
    };
    const std::vector<Case> cases = {
        {"A B", "A B", "A B"},
        {"  A  B  ", "A B", "  A  B  "},
        {"A\tB", "A B", "A B"},
        {"A\nB", "AB", "A B"},
        {"A\r\nB", "AB", "A B"},
        {"A\rB", "AB", "A B"},
        {"\xC2\xA0"
         "A\xC2\xA0",
         "A",
         "\xC2\xA0"
         "A\xC2\xA0"},
        {"A\xC2\xA0\xC2\xA0"
         "B",
         "A\xC2\xA0\xC2\xA0"
         "B",
         "A\xC2\xA0\xC2\xA0"
         "B"},
        {"\xE2\x80\x83\xE3\x80\x80M\xC3\xBCller ", "M\xC3\xBCller", "\xE2\x80\x83\xE3\x80\x80M\xC3\xBCller "},
        {" \n \t ", "", "     "},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SvgSpacesNormalized(c.text, false), c.normal) << c.text;
        EXPECT_EQ(SvgSpacesNormalized(c.text, true), c.preserved) << c.text;
    }
}

}  // namespace
}  // namespace vivure
