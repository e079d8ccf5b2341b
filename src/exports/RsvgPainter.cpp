#include "exports/RsvgPainter.h"

namespace vivure {
namespace {

// CSS pixels per point, and the largest page a PDF holds (200 inches).
constexpr double kPointsPerPixel = 0.75;
constexpr double kLargestPage = 14400;

}  // namespace

ParsedSvg::~ParsedSvg() { l_.g_object_unref(handle_); }

bool RsvgPainter::SetPageSize(std::string_view svg, std::string& error) {
    dpi_ = 0;
    const std::unique_ptr<ParsedSvg> parsed = Parse(svg, error);
    if (!parsed) return false;
    RsvgHandle* handle = parsed->Handle();
    l_.rsvg_handle_set_dpi(handle, 96);
    gboolean hasWidth = FALSE, hasHeight = FALSE, hasViewBox = FALSE;
    RsvgLength lw{}, lh{};
    RsvgRectangle box{};
    l_.rsvg_handle_get_intrinsic_dimensions(handle, &hasWidth, &lw, &hasHeight, &lh, &hasViewBox, &box);
    double w = 0, h = 0;
    if (!l_.rsvg_handle_get_intrinsic_size_in_pixels(handle, &w, &h) && hasViewBox) {
        w = box.width;
        h = box.height;
    }
    width_ = w * kPointsPerPixel;
    height_ = h * kPointsPerPixel;
    if (!(width_ >= 1 && height_ >= 1 && width_ <= kLargestPage && height_ <= kLargestPage)) {
        error = "die Seitengröße der Vorlage ist keine Papiergröße";
        return false;
    }
    // Lengths in inches, millimetres or points inside a page in CSS pixels
    // count 96 pixels to the inch, as the page size does (and CSS and
    // Inkscape), not librsvg's own 90. A page measured in physical units is
    // measured and drawn in points: no length of it depends on the
    // resolution then, and librsvg's fonts are the same when it measures and
    // when it draws.
    const auto physical = [](const RsvgLength& length) {
        return length.unit == RSVG_UNIT_MM || length.unit == RSVG_UNIT_CM || length.unit == RSVG_UNIT_IN ||
               length.unit == RSVG_UNIT_PT || length.unit == RSVG_UNIT_PC;
    };
    dpi_ = hasWidth && hasHeight && physical(lw) && physical(lh) ? 72 : 96;
    return true;
}

std::unique_ptr<ParsedSvg> RsvgPainter::Parse(std::string_view svg, std::string& error) const {
    GError* failure = nullptr;
    RsvgHandle* handle = l_.rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(),
                                                      &failure);
    if (handle == nullptr) {
        Take(failure, error);
        return nullptr;
    }
    if (dpi_ > 0) l_.rsvg_handle_set_dpi(handle, dpi_);
    return std::make_unique<ParsedSvg>(l_, handle);
}

bool RsvgPainter::Draw(cairo_t* cr, const ParsedSvg& svg, std::string& error) const {
    const RsvgRectangle viewport{0, 0, width_, height_};
    GError* failure = nullptr;
    const bool drawn = l_.rsvg_handle_render_document(svg.Handle(), cr, &viewport, &failure);
    if (!drawn) Take(failure, error);
    return drawn;
}

bool RsvgPainter::Draw(cairo_t* cr, std::string_view svg, std::string& error) const {
    const std::unique_ptr<ParsedSvg> parsed = Parse(svg, error);
    return parsed && Draw(cr, *parsed, error);
}

std::optional<Box> RsvgPainter::Measure(const ParsedSvg& svg, const std::string& id) const {
    // librsvg measures at the document's own size in pixels (at its default
    // resolution, as it draws) and only moves by the viewport; a document
    // without a size of its own it fits into the viewport.
    const RsvgRectangle viewport{0, 0, width_, height_};
    RsvgRectangle ink{}, logical{};
    GError* failure = nullptr;
    const std::string reference = "#" + id;
    if (!l_.rsvg_handle_get_geometry_for_layer(svg.Handle(), reference.c_str(), &viewport, &ink, &logical, &failure)) {
        if (failure != nullptr) l_.g_error_free(failure);
        return std::nullopt;
    }
    double w = 0, h = 0;
    const double scale = l_.rsvg_handle_get_intrinsic_size_in_pixels(svg.Handle(), &w, &h) && w > 0 ? width_ / w : 1;
    if (logical.width <= 0 && logical.height <= 0) return std::nullopt;
    return Box{logical.x * scale, logical.y * scale, (logical.x + logical.width) * scale,
               (logical.y + logical.height) * scale};
}

void RsvgPainter::Take(GError* failure, std::string& error) const {
    error = failure != nullptr && failure->message != nullptr ? failure->message : "librsvg";
    if (failure != nullptr) l_.g_error_free(failure);
}

}  // namespace vivure
