#include "exports/RsvgLibrary.h"

#include <dlfcn.h>

namespace vivure {
namespace {

#ifndef VIVURE_RSVG_SONAME
#define VIVURE_RSVG_SONAME "librsvg-2.so.2"
#endif
#ifndef VIVURE_CAIRO_SONAME
#define VIVURE_CAIRO_SONAME "libcairo.so.2"
#endif
#ifndef VIVURE_PANGO_SONAME
#define VIVURE_PANGO_SONAME "libpango-1.0.so.0"
#endif
#ifndef VIVURE_PANGOCAIRO_SONAME
#define VIVURE_PANGOCAIRO_SONAME "libpangocairo-1.0.so.0"
#endif

template <class Function>
bool Resolve(void* handle, const char* name, Function& function) {
    function = reinterpret_cast<Function>(::dlsym(handle, name));
    return function != nullptr;
}

bool Load(RsvgLibrary& l) {
    // They stay loaded for the rest of the process; GLib's functions come
    // with librsvg, whose dependencies they are. Bound lazily: of the many
    // functions of their fifty libraries a few hundred are ever called.
    void* rsvg = ::dlopen(VIVURE_RSVG_SONAME, RTLD_LAZY | RTLD_LOCAL);
    void* cairo = ::dlopen(VIVURE_CAIRO_SONAME, RTLD_LAZY | RTLD_LOCAL);
    void* pango = ::dlopen(VIVURE_PANGO_SONAME, RTLD_LAZY | RTLD_LOCAL);
    void* pangocairo = ::dlopen(VIVURE_PANGOCAIRO_SONAME, RTLD_LAZY | RTLD_LOCAL);
    if (rsvg == nullptr || cairo == nullptr || pango == nullptr || pangocairo == nullptr) return false;
    return Resolve(rsvg, "rsvg_handle_new_from_data", l.rsvg_handle_new_from_data) &&
           Resolve(rsvg, "rsvg_handle_set_dpi", l.rsvg_handle_set_dpi) &&
           Resolve(rsvg, "rsvg_handle_get_intrinsic_size_in_pixels", l.rsvg_handle_get_intrinsic_size_in_pixels) &&
           Resolve(rsvg, "rsvg_handle_get_intrinsic_dimensions", l.rsvg_handle_get_intrinsic_dimensions) &&
           Resolve(rsvg, "rsvg_handle_render_document", l.rsvg_handle_render_document) &&
           Resolve(rsvg, "rsvg_handle_get_geometry_for_layer", l.rsvg_handle_get_geometry_for_layer) &&
           Resolve(rsvg, "g_object_unref", l.g_object_unref) && Resolve(rsvg, "g_error_free", l.g_error_free) &&
           Resolve(cairo, "cairo_pdf_surface_create_for_stream", l.cairo_pdf_surface_create_for_stream) &&
           Resolve(cairo, "cairo_pdf_surface_set_metadata", l.cairo_pdf_surface_set_metadata) &&
           Resolve(cairo, "cairo_surface_finish", l.cairo_surface_finish) &&
           Resolve(cairo, "cairo_surface_destroy", l.cairo_surface_destroy) &&
           Resolve(cairo, "cairo_surface_status", l.cairo_surface_status) &&
           Resolve(cairo, "cairo_create", l.cairo_create) && Resolve(cairo, "cairo_destroy", l.cairo_destroy) &&
           Resolve(cairo, "cairo_status", l.cairo_status) && Resolve(cairo, "cairo_push_group", l.cairo_push_group) &&
           Resolve(cairo, "cairo_pop_group", l.cairo_pop_group) &&
           Resolve(cairo, "cairo_set_source", l.cairo_set_source) &&
           Resolve(cairo, "cairo_pattern_destroy", l.cairo_pattern_destroy) &&
           Resolve(cairo, "cairo_paint", l.cairo_paint) && Resolve(cairo, "cairo_show_page", l.cairo_show_page) &&
           Resolve(cairo, "cairo_save", l.cairo_save) && Resolve(cairo, "cairo_restore", l.cairo_restore) &&
           Resolve(cairo, "cairo_set_matrix", l.cairo_set_matrix) &&
           Resolve(cairo, "cairo_identity_matrix", l.cairo_identity_matrix) &&
           Resolve(cairo, "cairo_move_to", l.cairo_move_to) && Resolve(cairo, "cairo_new_path", l.cairo_new_path) &&
           Resolve(cairo, "cairo_path_extents", l.cairo_path_extents) &&
           Resolve(cairo, "cairo_set_source_rgba", l.cairo_set_source_rgba) &&
           Resolve(cairo, "cairo_recording_surface_create", l.cairo_recording_surface_create) &&
           Resolve(cairo, "cairo_font_options_create", l.cairo_font_options_create) &&
           Resolve(cairo, "cairo_font_options_destroy", l.cairo_font_options_destroy) &&
           Resolve(cairo, "cairo_font_options_set_hint_style", l.cairo_font_options_set_hint_style) &&
           Resolve(cairo, "cairo_font_options_set_hint_metrics", l.cairo_font_options_set_hint_metrics) &&
           Resolve(pangocairo, "pango_cairo_font_map_get_default", l.pango_cairo_font_map_get_default) &&
           Resolve(pango, "pango_font_map_create_context", l.pango_font_map_create_context) &&
           Resolve(pangocairo, "pango_cairo_context_set_font_options", l.pango_cairo_context_set_font_options) &&
           Resolve(pangocairo, "pango_cairo_context_set_resolution", l.pango_cairo_context_set_resolution) &&
           Resolve(pango, "pango_context_set_round_glyph_positions", l.pango_context_set_round_glyph_positions) &&
           Resolve(pango, "pango_context_set_matrix", l.pango_context_set_matrix) &&
           Resolve(pango, "pango_context_set_base_dir", l.pango_context_set_base_dir) &&
           Resolve(pango, "pango_font_description_new", l.pango_font_description_new) &&
           Resolve(pango, "pango_font_description_free", l.pango_font_description_free) &&
           Resolve(pango, "pango_font_description_set_family", l.pango_font_description_set_family) &&
           Resolve(pango, "pango_font_description_set_weight", l.pango_font_description_set_weight) &&
           Resolve(pango, "pango_font_description_set_style", l.pango_font_description_set_style) &&
           Resolve(pango, "pango_font_description_set_size", l.pango_font_description_set_size) &&
           Resolve(pango, "pango_attr_list_new", l.pango_attr_list_new) &&
           Resolve(pango, "pango_attr_list_unref", l.pango_attr_list_unref) &&
           Resolve(pango, "pango_attr_list_insert", l.pango_attr_list_insert) &&
           Resolve(pango, "pango_attr_letter_spacing_new", l.pango_attr_letter_spacing_new) &&
           Resolve(pango, "pango_layout_new", l.pango_layout_new) &&
           Resolve(pango, "pango_layout_set_font_description", l.pango_layout_set_font_description) &&
           Resolve(pango, "pango_layout_set_attributes", l.pango_layout_set_attributes) &&
           Resolve(pango, "pango_layout_set_auto_dir", l.pango_layout_set_auto_dir) &&
           Resolve(pango, "pango_layout_set_text", l.pango_layout_set_text) &&
           Resolve(pango, "pango_layout_get_size", l.pango_layout_get_size) &&
           Resolve(pango, "pango_layout_get_extents", l.pango_layout_get_extents) &&
           Resolve(pango, "pango_layout_get_baseline", l.pango_layout_get_baseline) &&
           Resolve(pangocairo, "pango_cairo_show_layout", l.pango_cairo_show_layout) &&
           Resolve(pangocairo, "pango_cairo_layout_path", l.pango_cairo_layout_path);
}

}  // namespace

const RsvgLibrary* Rsvg() {
    static RsvgLibrary library{};
    static const bool loaded = Load(library);
    return loaded ? &library : nullptr;
}

}  // namespace vivure
