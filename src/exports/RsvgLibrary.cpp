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

template <class Function>
bool Resolve(void* handle, const char* name, Function& function) {
    function = reinterpret_cast<Function>(::dlsym(handle, name));
    return function != nullptr;
}

bool Load(RsvgLibrary& l) {
    // Both stay loaded for the rest of the process; GLib's functions come
    // with librsvg, whose dependencies they are.
    void* rsvg = ::dlopen(VIVURE_RSVG_SONAME, RTLD_NOW | RTLD_LOCAL);
    void* cairo = ::dlopen(VIVURE_CAIRO_SONAME, RTLD_NOW | RTLD_LOCAL);
    if (rsvg == nullptr || cairo == nullptr) return false;
    return Resolve(rsvg, "rsvg_handle_new_from_data", l.rsvg_handle_new_from_data) &&
           Resolve(rsvg, "rsvg_handle_set_dpi", l.rsvg_handle_set_dpi) &&
           Resolve(rsvg, "rsvg_handle_get_intrinsic_size_in_pixels", l.rsvg_handle_get_intrinsic_size_in_pixels) &&
           Resolve(rsvg, "rsvg_handle_get_intrinsic_dimensions", l.rsvg_handle_get_intrinsic_dimensions) &&
           Resolve(rsvg, "rsvg_handle_render_document", l.rsvg_handle_render_document) &&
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
           Resolve(cairo, "cairo_paint", l.cairo_paint) && Resolve(cairo, "cairo_show_page", l.cairo_show_page);
}

}  // namespace

const RsvgLibrary* Rsvg() {
    static RsvgLibrary library{};
    static const bool loaded = Load(library);
    return loaded ? &library : nullptr;
}

}  // namespace vivure
