#pragma once
// A text element of a template that Pango can draw just as librsvg does:
// one run of characters (in the text or in its one tspan), a solid fill, a
// font by family, size, weight and style, an anchor, letter spacing, and
// affine transforms. Everything else a template may say about a text (a
// style sheet, stroke, decoration, a clip, lengths in other units, a
// property not known here) leaves it to librsvg.
#include <optional>
#include <string>
#include <string_view>

#include "exports/SvgColor.h"
#include "exports/SvgDocument.h"
#include "exports/SvgTransform.h"

namespace vivure {

enum class TextAnchor { kStart, kMiddle, kEnd };
enum class FontSlant { kNormal, kItalic, kOblique };

struct PlainSvgText {
    int characters = -1;  // the node of its characters
    bool preserveSpaces = false;
    std::string family = "Times New Roman";  // as Pango takes a list: "DejaVu Sans,sans-serif"
    int weight = 400;
    FontSlant slant = FontSlant::kNormal;
    double size = 12;  // in its user units
    double letterSpacing = 0;
    TextAnchor anchor = TextAnchor::kStart;
    Rgb fill;
    double opacity = 1;
    Affine transform;     // its user space into the root's
    double x = 0, y = 0;  // the anchor in its user space
};

class PlainSvgTextReader {
public:
    explicit PlainSvgTextReader(const SvgDocument& document);
    // The text element's drawing, or none when librsvg must draw it.
    std::optional<PlainSvgText> Read(int text) const;

private:
    const SvgDocument& document_;
    bool styleSheet_ = false;
};

// The characters as librsvg lays them out: line ends dropped (kept as
// blanks with xml:space="preserve"), tabs as blanks, blanks at the ends
// dropped and runs of them as one.
std::string SvgSpacesNormalized(std::string_view text, bool preserve);

}  // namespace vivure
