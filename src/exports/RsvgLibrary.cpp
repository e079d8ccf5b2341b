#include "exports/RsvgLibrary.h"

#include "foundation/RuntimeLibrary.h"

namespace vivure {
namespace {

#ifndef VIVURE_RSVG_SONAME
#define VIVURE_RSVG_SONAME "librsvg-2.so.2"
#endif
#ifndef VIVURE_CAIRO_SONAME
#define VIVURE_CAIRO_SONAME "libcairo.so.2"
#endif

bool Load(RsvgLibrary& l) {
    // Both stay loaded for the rest of the process; GLib's functions come
    // with librsvg, whose dependencies they are.
    void* rsvg = OpenRuntimeLibrary(VIVURE_RSVG_SONAME);
    void* cairo = OpenRuntimeLibrary(VIVURE_CAIRO_SONAME);
    if (rsvg == nullptr || cairo == nullptr) return false;
    return ResolveFunction(rsvg, "rsvg_handle_new_from_data", l.rsvg_handle_new_from_data) &&
           ResolveFunction(rsvg, "rsvg_handle_set_dpi", l.rsvg_handle_set_dpi) &&
           ResolveFunction(rsvg, "rsvg_handle_get_intrinsic_size_in_pixels",
                           l.rsvg_handle_get_intrinsic_size_in_pixels) &&
           ResolveFunction(rsvg, "rsvg_handle_get_intrinsic_dimensions", l.rsvg_handle_get_intrinsic_dimensions) &&
           ResolveFunction(rsvg, "rsvg_handle_render_document", l.rsvg_handle_render_document) &&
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
           ResolveFunction(cairo, "cairo_show_page", l.cairo_show_page);
}

}  // namespace

const RsvgLibrary* Rsvg() {
    static RsvgLibrary library{};
    static const bool loaded = Load(library);
    return loaded ? &library : nullptr;
}

}  // namespace vivure
