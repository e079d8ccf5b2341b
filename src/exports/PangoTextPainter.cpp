/*
 * Lays texts out with Pango and draws them through cairo, scaled about their anchor point to suit
 * a field. Add prepares a text's context, font and spacing once and returns the index that InkBox
 * and Draw take. Both normalise the spaces and rely on Lay, but Draw keeps its layouts for later
 * pages, while InkBox lays out afresh and drops the layout. The destructor releases everything
 * through the library reference, so the library has to outlive the painter.
 */
#include "exports/PangoTextPainter.h"

#include <string>

#include "exports/CertificateFields.h"

namespace vivure {
namespace {

// Laid out texts kept for each text: the values that recur (an age class, a
// place, a year) are laid out once.
constexpr std::size_t kRemembered = 32;

// Pango counts in 1/1024 of a unit; the added half rounds a positive value to the nearest step:
// 12.3 gives 12595.2, then 12595.
int PangoUnits(double value) { return static_cast<int>(value * PANGO_SCALE + 0.5); }
double FromPango(int value) { return static_cast<double>(value) / PANGO_SCALE; }

PangoStyle StyleOf(FontSlant slant) {
    switch (slant) {
        case FontSlant::kItalic: return PANGO_STYLE_ITALIC;
        case FontSlant::kOblique: return PANGO_STYLE_OBLIQUE;
        case FontSlant::kNormal: break;
    }
    return PANGO_STYLE_NORMAL;
}

}  // namespace

PangoTextPainter::PangoTextPainter(const RsvgLibrary& library) : l_(library) {
    // The options librsvg sets: outlines unhinted, advances unrounded.
    options_ = l_.cairo_font_options_create();
    l_.cairo_font_options_set_hint_style(options_, CAIRO_HINT_STYLE_NONE);
    l_.cairo_font_options_set_hint_metrics(options_, CAIRO_HINT_METRICS_OFF);
    scratchSurface_ = l_.cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, nullptr);
    scratch_ = l_.cairo_create(scratchSurface_);
}

PangoTextPainter::~PangoTextPainter() {
    for (Prepared& text : texts_) {
        // Prepared has no destructor of its own, so what Add and Lay created for it is released by
        // hand.
        Forget(text);
        if (text.attributes != nullptr) l_.pango_attr_list_unref(text.attributes);
        l_.pango_font_description_free(text.font);
        l_.g_object_unref(text.context);
    }
    l_.cairo_destroy(scratch_);
    l_.cairo_surface_destroy(scratchSurface_);
    l_.cairo_font_options_destroy(options_);
}

std::size_t PangoTextPainter::Add(const PlainSvgText& style, const Affine& toPage, const Box& pageField) {
    Prepared text;
    text.style = style;
    text.toPage = toPage;
    const std::optional<Affine> fromPage = toPage.Inverse();
    if (fromPage) text.field = Carried(*fromPage, pageField);
    text.context = l_.pango_font_map_create_context(l_.pango_cairo_font_map_get_default());
    l_.pango_context_set_round_glyph_positions(text.context, FALSE);
    // PangoMatrix is ordered xx, xy, yx, yy, so b and c change places here, unlike in SetMatrix,
    // where cairo takes a, b, c, d.
    const PangoMatrix matrix{toPage.a, toPage.c, toPage.b, toPage.d, toPage.e, toPage.f};
    l_.pango_context_set_matrix(text.context, &matrix);
    l_.pango_cairo_context_set_font_options(text.context, options_);
    // Sizes in user units, as librsvg gives them: no scaling by a resolution.
    l_.pango_cairo_context_set_resolution(text.context, 72);
    // Together with auto_dir off in Lay, this keeps the first letters of a text from deciding its
    // direction.
    l_.pango_context_set_base_dir(text.context, PANGO_DIRECTION_LTR);
    text.font = l_.pango_font_description_new();
    l_.pango_font_description_set_family(text.font, style.family.c_str());
    l_.pango_font_description_set_weight(text.font, static_cast<PangoWeight>(style.weight));
    l_.pango_font_description_set_style(text.font, StyleOf(style.slant));
    l_.pango_font_description_set_size(text.font, PangoUnits(style.size));
    if (style.letterSpacing != 0) {
        text.attributes = l_.pango_attr_list_new();
        // The list takes over the attribute, which spans the whole text by default, so only the
        // list is released later.
        l_.pango_attr_list_insert(text.attributes, l_.pango_attr_letter_spacing_new(PangoUnits(style.letterSpacing)));
    }
    // The copy shares the pointers, and texts_ owns them from here on; entries are not removed, so
    // the index stays good.
    texts_.push_back(text);
    return texts_.size() - 1;
}

PangoTextPainter::Laid PangoTextPainter::Lay(const Prepared& text, const std::string& normalized) const {
    Laid laid;
    laid.layout = l_.pango_layout_new(text.context);
    l_.pango_layout_set_font_description(laid.layout, text.font);
    if (text.attributes != nullptr) l_.pango_layout_set_attributes(laid.layout, text.attributes);
    l_.pango_layout_set_auto_dir(laid.layout, FALSE);
    l_.pango_layout_set_text(laid.layout, normalized.data(), static_cast<int>(normalized.size()));
    int width = 0, height = 0;
    l_.pango_layout_get_size(laid.layout, &width, &height);
    const double advance = FromPango(width);
    // The layout starts at its left edge, so the anchor becomes a shift: at x 100 and 40 wide,
    // middle starts at 80 and end at 60.
    const double shift = text.style.anchor == TextAnchor::kMiddle ? -advance / 2
                         : text.style.anchor == TextAnchor::kEnd  ? -advance
                                                                  : 0;
    laid.originX = text.style.x + shift;
    // The style's y is the baseline, the layout's origin its top: y 50 with the baseline 12 down
    // gives 38.
    laid.originY = text.style.y - FromPango(l_.pango_layout_get_baseline(laid.layout));
    PangoRectangle ink{};
    l_.pango_layout_get_extents(laid.layout, &ink, nullptr);
    if (ink.width > 0 && ink.height > 0)
        laid.ink = {laid.originX + FromPango(ink.x), laid.originY + FromPango(ink.y),
                    laid.originX + FromPango(ink.x + ink.width), laid.originY + FromPango(ink.y + ink.height)};
    return laid;
}

// Replaces the context's matrix rather than multiplying into it, so the one given must lead all
// the way to the surface.
void PangoTextPainter::SetMatrix(cairo_t* cr, const Affine& m) const {
    const cairo_matrix_t matrix{m.a, m.b, m.c, m.d, m.e, m.f};
    l_.cairo_set_matrix(cr, &matrix);
}

Box PangoTextPainter::InkBox(std::size_t index, std::string_view characters) {
    const Prepared& text = texts_[index];
    const Laid laid = Lay(text, SvgSpacesNormalized(characters, text.style.preserveSpaces));
    l_.g_object_unref(laid.layout);
    return Carried(text.toPage, laid.ink);
}

void PangoTextPainter::Draw(cairo_t* cr, std::size_t index, std::string_view characters) {
    Prepared& text = texts_[index];
    std::string normalized = SvgSpacesNormalized(characters, text.style.preserveSpaces);
    auto known = text.recent.find(normalized);
    if (known == text.recent.end()) {
        // A 33rd different text empties the whole store, not just one entry; doing so before Lay
        // keeps the new layout from being released too.
        if (text.recent.size() >= kRemembered) Forget(text);
        Laid laid = Lay(text, normalized);
        known = text.recent.emplace(std::move(normalized), laid).first;
    }
    const Laid& laid = known->second;
    if (laid.ink.Empty()) return;
    const double x = text.style.x, y = text.style.y;
    const double factor = ShrinkFactor(laid.ink, x, text.field);
    // Applied from right to left: the anchor point moves to zero, is scaled about and moves back,
    // so it stays put. With x 100 and factor 0.5, an origin at 80 lands at 90.
    const Affine narrowed = text.toPage * Affine::Translation(x, y) * Affine::Scaling(factor, factor) *
                            Affine::Translation(-x, -y);
    l_.cairo_save(cr);
    SetMatrix(cr, narrowed);
    l_.cairo_set_source_rgba(cr, text.style.fill.red / 255.0, text.style.fill.green / 255.0,
                             text.style.fill.blue / 255.0, text.style.opacity);
    l_.cairo_move_to(cr, laid.originX, laid.originY);
    l_.pango_cairo_show_layout(cr, laid.layout);
    l_.cairo_restore(cr);
}

void PangoTextPainter::Forget(Prepared& text) {
    for (const auto& [characters, laid] : text.recent) l_.g_object_unref(laid.layout);
    text.recent.clear();
}

}  // namespace vivure
