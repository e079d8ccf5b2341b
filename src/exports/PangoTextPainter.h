#pragma once
// The texts of each certificate that Pango sets itself, with the context and
// font options librsvg gives Pango: the same glyphs at the same places,
// without a document to parse and a bounding box of outlines to compute for
// every page. One font map, one context and one font for each text, kept for
// all pages, so that fonts are looked up once.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "exports/PlainSvgText.h"
#include "exports/RsvgLibrary.h"

namespace vivure {

class PangoTextPainter {
public:
    explicit PangoTextPainter(const RsvgLibrary& library);
    ~PangoTextPainter();
    PangoTextPainter(const PangoTextPainter&) = delete;
    PangoTextPainter& operator=(const PangoTextPainter&) = delete;

    // A text to set, its user space on the page and its field there; its number.
    std::size_t Add(const PlainSvgText& text, const Affine& toPage, const Box& pageField);
    // The box of its letters on the page: their box in the text's user
    // space, carried onto the page.
    Box InkBox(std::size_t text, std::string_view characters);
    // Sets the characters (raw, not yet normalised) onto the page, narrowed to the field.
    void Draw(cairo_t* cr, std::size_t text, std::string_view characters);

private:
    struct Laid {
        PangoLayout* layout = nullptr;
        double originX = 0, originY = 0;  // its top left corner in the text's user space
        Box ink;
    };
    struct Prepared {
        PlainSvgText style;
        Affine toPage;
        Box field;  // in the text's user space
        PangoContext* context = nullptr;
        PangoFontDescription* font = nullptr;
        PangoAttrList* attributes = nullptr;
        std::map<std::string, Laid> recent;  // by the normalised characters
    };
    Laid Lay(const Prepared& text, const std::string& normalized) const;
    void Forget(Prepared& text);
    void SetMatrix(cairo_t* cr, const Affine& matrix) const;

    const RsvgLibrary& l_;
    cairo_font_options_t* options_ = nullptr;
    cairo_surface_t* scratchSurface_ = nullptr;
    cairo_t* scratch_ = nullptr;
    std::vector<Prepared> texts_;
};

}  // namespace vivure
