#pragma once
// librsvg and cairo, loaded when the first certificates are drawn. They
// bring GLib, Pango, fontconfig and FreeType along; binding all of them at
// every start of the converter would cost more than most conversions,
// which never draw a certificate.
#include <cairo-pdf.h>
#include <librsvg/rsvg.h>

namespace vivure {

struct RsvgLibrary {
    decltype(&::rsvg_handle_new_from_data) rsvg_handle_new_from_data;
    decltype(&::rsvg_handle_set_dpi) rsvg_handle_set_dpi;
    decltype(&::rsvg_handle_get_intrinsic_size_in_pixels) rsvg_handle_get_intrinsic_size_in_pixels;
    decltype(&::rsvg_handle_get_intrinsic_dimensions) rsvg_handle_get_intrinsic_dimensions;
    decltype(&::rsvg_handle_render_document) rsvg_handle_render_document;
    decltype(&::g_object_unref) g_object_unref;
    decltype(&::g_error_free) g_error_free;
    decltype(&::cairo_pdf_surface_create_for_stream) cairo_pdf_surface_create_for_stream;
    decltype(&::cairo_pdf_surface_set_metadata) cairo_pdf_surface_set_metadata;
    decltype(&::cairo_surface_finish) cairo_surface_finish;
    decltype(&::cairo_surface_destroy) cairo_surface_destroy;
    decltype(&::cairo_surface_status) cairo_surface_status;
    decltype(&::cairo_create) cairo_create;
    decltype(&::cairo_destroy) cairo_destroy;
    decltype(&::cairo_status) cairo_status;
    decltype(&::cairo_push_group) cairo_push_group;
    decltype(&::cairo_pop_group) cairo_pop_group;
    decltype(&::cairo_set_source) cairo_set_source;
    decltype(&::cairo_pattern_destroy) cairo_pattern_destroy;
    decltype(&::cairo_paint) cairo_paint;
    decltype(&::cairo_show_page) cairo_show_page;
};

// None when a library or one of its functions cannot be found; the
// certificates then fail like any other failed save.
const RsvgLibrary* Rsvg();

}  // namespace vivure
