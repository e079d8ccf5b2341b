#pragma once
// The space a template gives each text that holds a placeholder, and how
// much a text is made smaller to stay within it. A text names its field
// with data-feld="ID", the id of a rect of the template (usually in its
// defs, so that it is never drawn); without one, its field is the page
// less a twentieth of the page's width on the left and on the right. A
// text too wide for its field is scaled down about its anchor, as if set
// in a smaller font size: it stays on its baseline, centred texts stay
// centred. Only the width counts: a longer value makes no text taller.
#include <optional>
#include <string>

#include "exports/SvgDocument.h"
#include "exports/SvgTransform.h"

namespace vivure {

// Where a text stands: its user space in the root's, and its anchor.
struct TextPlace {
    Affine transform;
    double x = 0, y = 0;
};

// None when a transform or the position cannot be read.
std::optional<TextPlace> PlaceOfText(const SvgDocument& document, int text);

// The problem of the first data-feld that names no rect or whose text does
// not stand within it, with its line; empty when there is none.
std::string CheckTextFields(const SvgDocument& document);

// The text's field in the root's user space, when it names one.
std::optional<Box> NamedField(const SvgDocument& document, int text);

// The default field in page coordinates.
Box PageField(double pageWidth, double pageHeight);

// The factor (at most 1) for a text whose ink covers ink, both in the
// text's user space, anchored at anchorX, to stay within field.
double ShrinkFactor(const Box& ink, double anchorX, const Box& field);

}  // namespace vivure
