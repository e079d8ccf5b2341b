#pragma once
// librsvg's side of the certificates: the template's page size, and SVG
// documents parsed once to be measured and drawn onto a page.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "exports/RsvgLibrary.h"
#include "exports/SvgTransform.h"

namespace vivure {

class ParsedSvg {
public:
    ParsedSvg(const RsvgLibrary& library, RsvgHandle* handle) : l_(library), handle_(handle) {}
    ~ParsedSvg();
    ParsedSvg(const ParsedSvg&) = delete;
    ParsedSvg& operator=(const ParsedSvg&) = delete;
    RsvgHandle* Handle() const { return handle_; }

private:
    const RsvgLibrary& l_;
    RsvgHandle* handle_;
};

class RsvgPainter {
public:
    explicit RsvgPainter(const RsvgLibrary& library) : l_(library) {}

    // The template's page size in points, which every later call draws
    // onto; false when it has none.
    bool SetPageSize(std::string_view svg, std::string& error);
    double Width() const { return width_; }
    double Height() const { return height_; }

    std::unique_ptr<ParsedSvg> Parse(std::string_view svg, std::string& error) const;
    bool Draw(cairo_t* cr, const ParsedSvg& svg, std::string& error) const;
    bool Draw(cairo_t* cr, std::string_view svg, std::string& error) const;
    // The box of the element of that id on the page: for a text, the box
    // of its letters' outlines; for a shape, its geometry without stroke.
    std::optional<Box> Measure(const ParsedSvg& svg, const std::string& id) const;

private:
    void Take(GError* failure, std::string& error) const;

    const RsvgLibrary& l_;
    double width_ = 0, height_ = 0;
    double dpi_ = 0;  // of every document parsed after the page size; 0: librsvg's own
};

}  // namespace vivure
