/*
 * Opens librsvg, cairo, Pango and PangoCairo at run time and fills one table of function pointers
 * that the whole process shares. The first call of Rsvg() does all the work, and later calls
 * return its stored outcome. Loading is all or nothing: when one library or one function is
 * missing, Rsvg() gives null, so a caller that holds the table can use each pointer in it without
 * a check of its own.
 */
#include "exports/RsvgLibrary.h"

#include "foundation/RuntimeLibrary.h"

namespace vivure {
namespace {

#ifndef VIVURE_RSVG_SONAME
// This name and the three below can be set by the build; the defaults apply only where it sets
// none. The number at the end stands for the binary interface, which has to match the headers that
// RsvgLibrary.h takes its pointer types from: a mismatch would show up neither in the compiler nor
// in the lookup by name.
#define VIVURE_RSVG_SONAME "librsvg-2.so.2"
#endif
#ifndef VIVURE_CAIRO_SONAME
#define VIVURE_CAIRO_SONAME "libcairo.so.2"
#endif
#ifndef VIVURE_PANGO_SONAME
#define VIVURE_PANGO_SONAME "libpango-1.0.so.0"
#endif
#ifndef VIVURE_PANGOCAIRO_SONAME
// PangoCairo is a shared library apart from Pango, so it needs a name and a handle of its own.
#define VIVURE_PANGOCAIRO_SONAME "libpangocairo-1.0.so.0"
#endif

// Returns true only when the table is full. A lookup that fails ends the chain and leaves the
// pointers after it null, which no caller sees because Rsvg() then returns null. A further
// function needs a field in RsvgLibrary and a line here; the quoted name is a mere string that the
// compiler cannot compare with the field, so the two must be kept alike by hand.
bool Load(RsvgLibrary& l) {
    // They stay loaded for the rest of the process; GLib's functions come
    // with librsvg, whose dependencies they are. Bound lazily: of the many
    // functions of their fifty libraries a few hundred are ever called.
    void* rsvg = OpenRuntimeLibrary(VIVURE_RSVG_SONAME, Binding::kLazily);
    // The four libraries are opened one after the other before a result is looked at, so one that
    // is missing does not stop the rest from being opened.
    void* cairo = OpenRuntimeLibrary(VIVURE_CAIRO_SONAME, Binding::kLazily);
    void* pango = OpenRuntimeLibrary(VIVURE_PANGO_SONAME, Binding::kLazily);
    void* pangocairo = OpenRuntimeLibrary(VIVURE_PANGOCAIRO_SONAME, Binding::kLazily);
    // Checked before the first lookup, so that ResolveFunction gets no null handle.
    if (rsvg == nullptr || cairo == nullptr || pango == nullptr || pangocairo == nullptr) return false;
    // The handle in each line must be that of the library which exports the function: names with
    // pango_cairo_ go to pangocairo, the other pango_ names to pango. The two GLib functions are
    // looked up through librsvg's handle, which works only as long as a lookup also searches the
    // dependencies of the library it is given.
    return ResolveFunction(rsvg, "rsvg_handle_new_from_data", l.rsvg_handle_new_from_data) &&
           ResolveFunction(rsvg, "rsvg_handle_set_dpi", l.rsvg_handle_set_dpi) &&
           ResolveFunction(rsvg, "rsvg_handle_get_intrinsic_size_in_pixels",
                           l.rsvg_handle_get_intrinsic_size_in_pixels) &&
           ResolveFunction(rsvg, "rsvg_handle_get_intrinsic_dimensions", l.rsvg_handle_get_intrinsic_dimensions) &&
           ResolveFunction(rsvg, "rsvg_handle_render_document", l.rsvg_handle_render_document) &&
           ResolveFunction(rsvg, "rsvg_handle_get_geometry_for_layer", l.rsvg_handle_get_geometry_for_layer) &&
           ResolveFunction(rsvg, "g_object_unref", l.g_object_unref) &&
           ResolveFunction(rsvg, "g_error_free", l.g_error_free) &&
           ResolveFunction(cairo, "cairo_pdf_surface_create_for_stream", l.cairo_pdf_surface_create_for_stream) &&
           ResolveFunction(cairo, "cairo_pdf_surface_set_metadata", l.cairo_pdf_surface_set_metadata) &&
           ResolveFunction(cairo, "cairo_surface_finish", l.cairo_surface_finish) &&
           ResolveFunction(cairo, "cairo_surface_destroy", l.cairo_surface_destroy) &&
           ResolveFunction(cairo, "cairo_surface_status", l.cairo_surface_status) &&
           ResolveFunction(cairo, "cairo_create", l.cairo_create) &&
           ResolveFunction(cairo, "cairo_destroy", l.cairo_destroy) &&
           ResolveFunction(cairo, "cairo_status", l.cairo_status) &&
           ResolveFunction(cairo, "cairo_push_group", l.cairo_push_group) &&
           ResolveFunction(cairo, "cairo_pop_group", l.cairo_pop_group) &&
           ResolveFunction(cairo, "cairo_set_source", l.cairo_set_source) &&
           ResolveFunction(cairo, "cairo_pattern_destroy", l.cairo_pattern_destroy) &&
           ResolveFunction(cairo, "cairo_paint", l.cairo_paint) &&
           ResolveFunction(cairo, "cairo_show_page", l.cairo_show_page) &&
           ResolveFunction(cairo, "cairo_save", l.cairo_save) &&
           ResolveFunction(cairo, "cairo_restore", l.cairo_restore) &&
           ResolveFunction(cairo, "cairo_set_matrix", l.cairo_set_matrix) &&
           ResolveFunction(cairo, "cairo_identity_matrix", l.cairo_identity_matrix) &&
           ResolveFunction(cairo, "cairo_move_to", l.cairo_move_to) &&
           ResolveFunction(cairo, "cairo_new_path", l.cairo_new_path) &&
           ResolveFunction(cairo, "cairo_path_extents", l.cairo_path_extents) &&
           ResolveFunction(cairo, "cairo_set_source_rgba", l.cairo_set_source_rgba) &&
           ResolveFunction(cairo, "cairo_recording_surface_create", l.cairo_recording_surface_create) &&
           ResolveFunction(cairo, "cairo_font_options_create", l.cairo_font_options_create) &&
           ResolveFunction(cairo, "cairo_font_options_destroy", l.cairo_font_options_destroy) &&
           ResolveFunction(cairo, "cairo_font_options_set_hint_style", l.cairo_font_options_set_hint_style) &&
           ResolveFunction(cairo, "cairo_font_options_set_hint_metrics", l.cairo_font_options_set_hint_metrics) &&
           ResolveFunction(pangocairo, "pango_cairo_font_map_get_default", l.pango_cairo_font_map_get_default) &&
           ResolveFunction(pango, "pango_font_map_create_context", l.pango_font_map_create_context) &&
           ResolveFunction(pangocairo, "pango_cairo_context_set_font_options",
                           l.pango_cairo_context_set_font_options) &&
           ResolveFunction(pangocairo, "pango_cairo_context_set_resolution", l.pango_cairo_context_set_resolution) &&
           ResolveFunction(pango, "pango_context_set_round_glyph_positions",
                           l.pango_context_set_round_glyph_positions) &&
           ResolveFunction(pango, "pango_context_set_matrix", l.pango_context_set_matrix) &&
           ResolveFunction(pango, "pango_context_set_base_dir", l.pango_context_set_base_dir) &&
           ResolveFunction(pango, "pango_font_description_new", l.pango_font_description_new) &&
           ResolveFunction(pango, "pango_font_description_free", l.pango_font_description_free) &&
           ResolveFunction(pango, "pango_font_description_set_family", l.pango_font_description_set_family) &&
           ResolveFunction(pango, "pango_font_description_set_weight", l.pango_font_description_set_weight) &&
           ResolveFunction(pango, "pango_font_description_set_style", l.pango_font_description_set_style) &&
           ResolveFunction(pango, "pango_font_description_set_size", l.pango_font_description_set_size) &&
           ResolveFunction(pango, "pango_attr_list_new", l.pango_attr_list_new) &&
           ResolveFunction(pango, "pango_attr_list_unref", l.pango_attr_list_unref) &&
           ResolveFunction(pango, "pango_attr_list_insert", l.pango_attr_list_insert) &&
           ResolveFunction(pango, "pango_attr_letter_spacing_new", l.pango_attr_letter_spacing_new) &&
           ResolveFunction(pango, "pango_layout_new", l.pango_layout_new) &&
           ResolveFunction(pango, "pango_layout_set_font_description", l.pango_layout_set_font_description) &&
           ResolveFunction(pango, "pango_layout_set_attributes", l.pango_layout_set_attributes) &&
           ResolveFunction(pango, "pango_layout_set_auto_dir", l.pango_layout_set_auto_dir) &&
           ResolveFunction(pango, "pango_layout_set_text", l.pango_layout_set_text) &&
           ResolveFunction(pango, "pango_layout_get_size", l.pango_layout_get_size) &&
           ResolveFunction(pango, "pango_layout_get_extents", l.pango_layout_get_extents) &&
           ResolveFunction(pango, "pango_layout_get_baseline", l.pango_layout_get_baseline) &&
           ResolveFunction(pangocairo, "pango_cairo_show_layout", l.pango_cairo_show_layout) &&
           ResolveFunction(pangocairo, "pango_cairo_layout_path", l.pango_cairo_layout_path);
}

}  // namespace

// The pointer is to a static table, so the caller must not free it and may keep it until the
// process ends, as ParsedSvg and RsvgPainter do with their references.
const RsvgLibrary* Rsvg() {
    // Must stand before the flag, whose initialiser fills it. The braces set the pointers to null
    // first.
    static RsvgLibrary library{};
    // C++ runs this initialiser once, even when several threads make the first call together: the
    // others wait until Load is done. A false result stays as well, so a library installed while
    // the process runs is not found before the next start.
    static const bool loaded = Load(library);
    return loaded ? &library : nullptr;
}

}  // namespace vivure
