#pragma once
// Before Pango sets a text of each certificate, librsvg measures it once in
// the template, with a probe in place of its placeholders: Pango sets the
// text only where its letters come out where librsvg puts them, so that
// whatever this program reads differently from librsvg (a font, a size, a
// weight, an anchor, a transform) leaves the text to librsvg. The same
// measure places the root's user space on the page.
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "exports/PangoTextPainter.h"
#include "exports/PlainSvgText.h"
#include "exports/RsvgPainter.h"

namespace vivure {

struct ProbedTexts {
    std::optional<Affine> rootToPage;
    std::map<int, std::size_t> byPango;  // text element: its number in the Pango painter
};

// candidates: texts of each certificate with their plain style; pango
// none: every text is left to librsvg.
ProbedTexts ProbeTexts(const SvgDocument& document, const std::vector<std::pair<int, PlainSvgText>>& candidates,
                       const RsvgPainter& rsvg, PangoTextPainter* pango);

}  // namespace vivure
