/*
 * Looks up Pango's functions at run time with dlopen and dlsym and keeps their addresses in one
 * table for the whole process. The first call of Pango() loads both libraries and fills the table;
 * that call and later ones return the same table, or null if anything was missing. A caller
 * therefore checks one pointer and not each function.
 */
#include "exports/PangoLibrary.h"

#include <dlfcn.h>

namespace vivure {
namespace {

#ifndef VIVURE_PANGO_SONAME
// Both library names can be set by the build; these are the defaults.
#define VIVURE_PANGO_SONAME "libpango-1.0.so.0"
#endif
#ifndef VIVURE_PANGOCAIRO_SONAME
#define VIVURE_PANGOCAIRO_SONAME "libpangocairo-1.0.so.0"
#endif

// The cast takes its type from the field passed in. dlsym knows nothing of signatures, so the name
// and the field have to agree.
template <class Function>
bool Resolve(void* handle, const char* name, Function& function) {
    function = reinterpret_cast<Function>(::dlsym(handle, name));
    return function != nullptr;
}

bool Load(PangoLibrary& l) {
    // They stay loaded for the rest of the process, as librsvg does.
    void* pango = ::dlopen(VIVURE_PANGO_SONAME, RTLD_LAZY | RTLD_LOCAL);
    void* cairo = ::dlopen(VIVURE_PANGOCAIRO_SONAME, RTLD_LAZY | RTLD_LOCAL);
    if (pango == nullptr || cairo == nullptr) return false;
    // The chain stops at the first name not found and leaves the later fields null, so the table
    // is usable only when the whole chain holds. The pango_cairo_ functions live in the second
    // library and are asked of its handle; a new field needs its line here too.
    return Resolve(cairo, "pango_cairo_font_map_get_default", l.pango_cairo_font_map_get_default) &&
           Resolve(pango, "pango_font_map_create_context", l.pango_font_map_create_context) &&
           Resolve(cairo, "pango_cairo_context_set_font_options", l.pango_cairo_context_set_font_options) &&
           Resolve(cairo, "pango_cairo_context_set_resolution", l.pango_cairo_context_set_resolution) &&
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
           Resolve(cairo, "pango_cairo_show_layout", l.pango_cairo_show_layout) &&
           Resolve(cairo, "pango_cairo_layout_path", l.pango_cairo_layout_path);
}

}  // namespace

// Static initialisation runs Load once, even with several threads calling at the same time. A
// failure is remembered as well: later calls return null without trying again.
const PangoLibrary* Pango() {
    static PangoLibrary library{};
    static const bool loaded = Load(library);
    return loaded ? &library : nullptr;
}

}  // namespace vivure
