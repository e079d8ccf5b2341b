/*
 * Checks how the text fields of certificate templates are found, validated and applied. Small SVG
 * bodies are parsed into a node list, and a text is then addressed by its index in that list. From
 * the index come the text's anchor and the rect its data-feld names, both carried through their
 * transforms. CheckTextFields returns an empty string for a usable template and otherwise a German
 * message. ShrinkFactor is tested on plain numbers, without any SVG.
 */
#include "exports/CertificateFields.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "exports/CertificateTemplate.h"

namespace vivure {
namespace {

SvgDocument Document(const std::string& body) {
    SvgReadError error;
    std::optional<SvgDocument> document = ReadSvgDocument(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"210mm\" height=\"297mm\" viewBox=\"0 0 210 297\">" + body +
            "</svg>",
        error);
    // A fatal ASSERT cannot be used in a function that returns a value, so a parse failure is
    // recorded here and the test goes on with a default document.
    EXPECT_TRUE(document) << error.text;
    return document ? std::move(*document) : SvgDocument{};
}

// Index of the first text element in node order, or -1 if there is none. PlaceOfText and
// NamedField take this index.
int FirstText(const SvgDocument& document) {
    for (std::size_t i = 0; i < document.nodes.size(); ++i)
        if (document.nodes[i].IsSvg("text")) return static_cast<int>(i);
    return -1;
}

// The factor keeps the side the text grows towards within its field, about
// its anchor; a side where only a letter's bearing lies counts for nothing.
TEST(CertificateFields, TooWideTextsShrinkAboutTheirAnchor) {
    // The field spans 20 to 180 across. For ink from 30 to 230 about 130, the right side has 50 of
    // room for 100 of ink, which gives 0.5, while the left side needs 100 and has 110. With ink
    // starting at 19.9 and the anchor at 20, the left side has no room at all; if that 0.1
    // counted, the text would shrink to nothing.
    const Box field{20, 0, 180, 300};
    struct Case {
        const char* what;
        Box ink;
        double anchor;
        double factor;
    };
    const std::vector<Case> cases = {
        {"fits", {50, 90, 150, 100}, 100, 1},
        {"centred, too wide on both sides", {0, 90, 200, 100}, 100, 0.8},
        {"centred, too wide on the right only", {30, 90, 230, 100}, 130, 50.0 / 100},
        {"starts at its anchor", {40, 90, 240, 100}, 40, 140.0 / 200},
        {"ends at its anchor", {-60, 90, 140, 100}, 140, 120.0 / 200},
        {"a bearing left of a field that starts at the anchor", {19.9, 90, 100, 100}, 20, 1},
        {"a bearing just outside, anchor just inside", {19.9, 90, 100, 100}, 20.05, 1},
        {"taller than its field: only the width counts", {50, -10, 150, 400}, 100, 1},
        {"nothing drawn", {}, 100, 1},
    };
    for (const Case& c : cases) EXPECT_NEAR(ShrinkFactor(c.ink, c.anchor, field), c.factor, 1e-12) << c.what;
    // A text whose anchor lies beyond the field (the default field's margin):
    // only the side it grows towards.
    EXPECT_NEAR(ShrinkFactor({10, 90, 210, 100}, 10, field), 170.0 / 200, 1e-12);
}

TEST(CertificateFields, APlaceAndANamedFieldThroughTheirTransforms) {
    const SvgDocument document = Document(
        "<defs><g transform=\"translate(10 0)\"><rect id=\"f\" x=\"5\" y=\"6\" width=\"100\" height=\"7\" "
        "transform=\"scale(2 1)\"/></g></defs>"
        "<g transform=\"translate(1 2)\"><text x=\"30 40\" y=\"50\" transform=\"scale(2)\" data-feld=\"#f\">"
        "<tspan x=\"31\">{Name}</tspan></text></g>");
    // The tspan's x of 31 replaces the 30 of its text, whose y of 50 stays in force. The text's
    // own scale applies before the group's translation: 31 * 2 + 1 = 63 and 50 * 2 + 2 = 102.
    const int text = FirstText(document);
    const std::optional<TextPlace> place = PlaceOfText(document, text);
    ASSERT_TRUE(place);
    EXPECT_EQ(place->x, 31);
    EXPECT_EQ(place->y, 50);
    EXPECT_EQ(place->transform.X(place->x, place->y), 63);
    EXPECT_EQ(place->transform.Y(place->x, place->y), 102);
    // The field is found although it sits in defs and is named with a leading "#". Its edges go
    // through both transforms: 5 * 2 + 10 = 20 and 105 * 2 + 10 = 220.
    const std::optional<Box> field = NamedField(document, text);
    ASSERT_TRUE(field);
    EXPECT_EQ(field->x0, 20);
    EXPECT_EQ(field->x1, 220);
    EXPECT_EQ(field->y0, 6);
    EXPECT_EQ(field->y1, 13);
    // The anchor's y of 102 lies well below the field's 6 to 13 and the template still passes,
    // because it is the position across that has to match.
    EXPECT_EQ(CheckTextFields(document), "");
    // Without a named field the page less a twentieth of its width on either side serves: 595 / 20
    // = 29.75, and 595 - 29.75 = 565.25.
    const Box page = PageField(595, 842);
    EXPECT_DOUBLE_EQ(page.x0, 29.75);
    EXPECT_DOUBLE_EQ(page.x1, 565.25);
}

// A field that is no rect of the template, or a text that does not stand in
// its field, refuses the template with the text's line.
TEST(CertificateFields, BadFieldsAreNamed) {
    struct Case {
        std::string body;
        std::string problem;
    };
    // Spans 20 to 120 across. The text at 10 misses it on the left; the one at 50 is moved to 150
    // by its transform and misses it on the right, so the check has to look at the transformed
    // anchor.
    const std::string rect = "<rect id=\"f\" x=\"20\" y=\"0\" width=\"100\" height=\"10\"/>";
    const std::vector<Case> cases = {
        {"<text x=\"50\" data-feld=\"f\">{Name}</text>",
         "Feld \xE2\x80\x9E"
         "f\xE2\x80\x9C ist kein rect"},
        {"<circle id=\"f\" r=\"5\"/>\n<text data-feld=\"f\">{Name}</text>",
         "ist kein rect mit lesbarer Lage (Zeile 2)"},
        {"<rect id=\"f\" width=\"10mm\" height=\"1\"/><text data-feld=\"f\">{Name}</text>", "ist kein rect"},
        {"<rect id=\"f\" width=\"0\" height=\"1\"/><text data-feld=\"f\">{Name}</text>", "ist kein rect"},
        {"<rect id=\"f\" width=\"5\" height=\"1\" transform=\"turn(1)\"/><text data-feld=\"f\">{Name}</text>",
         "ist kein rect"},
        {rect + "<text x=\"10\" data-feld=\"f\">{Name}</text>", "der Text steht außerhalb seines Feldes"},
        {rect + "<text x=\"50\" transform=\"translate(100)\" data-feld=\"f\">{Name}</text>", "außerhalb seines Feldes"},
        {rect + "<text x=\"5cm\" data-feld=\"f\">{Name}</text>", "Lage des Textes im Feld"},
        {rect + "<g data-feld=\"f\"><text>{Name}</text></g>", "data-feld an einem Element, das kein text ist"},
    };
    for (const Case& c : cases) {
        const std::string problem = CheckTextFields(Document(c.body));
        // Looks for a fragment, so a case pins just the part of the message it is about.
        EXPECT_NE(problem.find(c.problem), std::string::npos) << c.body << ": " << problem;
    }
}

// The built-in templates name fields that hold their texts.
TEST(CertificateFields, TheBuiltInTemplatesHaveTheirFields) {
    for (const bool individual : {true, false}) {
        std::string problem;
        const std::optional<SvgDocument> document = TemplateDocument(BuiltInCertificateTemplate(individual), problem);
        // Has to be fatal, since the document is dereferenced below.
        ASSERT_TRUE(document) << problem;
        EXPECT_EQ(CheckTextFields(*document), "");
        // Counts over all nodes, since NamedField yields nothing for a node without a usable
        // field. A template that gains or loses a data-feld needs the numbers below adjusted.
        int named = 0;
        for (std::size_t i = 0; i < document->nodes.size(); ++i)
            if (NamedField(*document, static_cast<int>(i))) ++named;
        EXPECT_EQ(named, individual ? 10 : 9);
    }
}

}  // namespace
}  // namespace vivure
