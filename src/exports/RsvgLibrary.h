/*
 * Describes the table of librsvg, GLib, cairo and Pango functions that Rsvg() fills and returns.
 * The library headers are included for their types and declarations, while the calls go through
 * the pointers. RsvgPainter holds a reference to the table and passes it on to each ParsedSvg,
 * whose destructor still needs it.
 */
#pragma once
// librsvg, cairo and Pango, loaded when the first certificates are drawn.
// They bring GLib, fontconfig and FreeType along; binding all of them at
// every start of the converter would cost more than most conversions,
// which never draw a certificate. Pango sets the texts of each certificate
// that librsvg would otherwise parse a document for, page after page.
#include <cairo-pdf.h>
#include <librsvg/rsvg.h>
#include <pango/pangocairo.h>

namespace vivure {

// Each field has the name of its function and takes its type from the header's declaration, so a
// call through the table is checked like a direct one. The leading :: is needed, because inside
// the struct the bare name would mean the field itself.
struct RsvgLibrary {
    decltype(&::rsvg_handle_new_from_data) rsvg_handle_new_from_data;
    // Lengths in physical units depend on this value, so it is set before a document is measured
    // or drawn: SetPageSize sets 96 to read the page size, and Parse sets the resolution chosen
    // there.
    decltype(&::rsvg_handle_set_dpi) rsvg_handle_set_dpi;
    // Gives false when the document's size cannot be told in pixels; SetPageSize then falls back
    // on the viewBox.
    decltype(&::rsvg_handle_get_intrinsic_size_in_pixels) rsvg_handle_get_intrinsic_size_in_pixels;
    // SetPageSize reads the units from it: a page of 210mm by 297mm is handled at 72 dpi, one of
    // 800px by 600px at 96.
    decltype(&::rsvg_handle_get_intrinsic_dimensions) rsvg_handle_get_intrinsic_dimensions;
    decltype(&::rsvg_handle_render_document) rsvg_handle_render_document;
    // Expects the id with a "#" in front, which Measure adds.
    decltype(&::rsvg_handle_get_geometry_for_layer) rsvg_handle_get_geometry_for_layer;
    // Releases GLib objects, among them the RsvgHandle of a ParsedSvg, and likewise Pango's
    // contexts and layouts.
    decltype(&::g_object_unref) g_object_unref;
    // Frees the error of a failed librsvg call; its message must be copied first, as RsvgPainter's
    // Take does.
    decltype(&::g_error_free) g_error_free;
    decltype(&::cairo_pdf_surface_create_for_stream) cairo_pdf_surface_create_for_stream;
    decltype(&::cairo_pdf_surface_set_metadata) cairo_pdf_surface_set_metadata;
    // Writes out what is left of a PDF, so the target of the stream must live until this call
    // returns.
    decltype(&::cairo_surface_finish) cairo_surface_finish;
    decltype(&::cairo_surface_destroy) cairo_surface_destroy;
    decltype(&::cairo_surface_status) cairo_surface_status;
    decltype(&::cairo_create) cairo_create;
    decltype(&::cairo_destroy) cairo_destroy;
    decltype(&::cairo_status) cairo_status;
    decltype(&::cairo_push_group) cairo_push_group;
    // The pattern it returns belongs to the caller and is released with cairo_pattern_destroy.
    decltype(&::cairo_pop_group) cairo_pop_group;
    decltype(&::cairo_set_source) cairo_set_source;
    decltype(&::cairo_pattern_destroy) cairo_pattern_destroy;
    decltype(&::cairo_paint) cairo_paint;
    decltype(&::cairo_show_page) cairo_show_page;
    decltype(&::cairo_save) cairo_save;
    decltype(&::cairo_restore) cairo_restore;
    decltype(&::cairo_set_matrix) cairo_set_matrix;
    decltype(&::cairo_identity_matrix) cairo_identity_matrix;
    decltype(&::cairo_move_to) cairo_move_to;
    decltype(&::cairo_new_path) cairo_new_path;
    decltype(&::cairo_path_extents) cairo_path_extents;
    decltype(&::cairo_set_source_rgba) cairo_set_source_rgba;
    decltype(&::cairo_recording_surface_create) cairo_recording_surface_create;
    decltype(&::cairo_font_options_create) cairo_font_options_create;
    decltype(&::cairo_font_options_destroy) cairo_font_options_destroy;
    decltype(&::cairo_font_options_set_hint_style) cairo_font_options_set_hint_style;
    decltype(&::cairo_font_options_set_hint_metrics) cairo_font_options_set_hint_metrics;
    // The font map it returns stays Pango's own and must not be released.
    decltype(&::pango_cairo_font_map_get_default) pango_cairo_font_map_get_default;
    decltype(&::pango_font_map_create_context) pango_font_map_create_context;
    decltype(&::pango_cairo_context_set_font_options) pango_cairo_context_set_font_options;
    decltype(&::pango_cairo_context_set_resolution) pango_cairo_context_set_resolution;
    decltype(&::pango_context_set_round_glyph_positions) pango_context_set_round_glyph_positions;
    decltype(&::pango_context_set_matrix) pango_context_set_matrix;
    decltype(&::pango_context_set_base_dir) pango_context_set_base_dir;
    decltype(&::pango_font_description_new) pango_font_description_new;
    decltype(&::pango_font_description_free) pango_font_description_free;
    decltype(&::pango_font_description_set_family) pango_font_description_set_family;
    decltype(&::pango_font_description_set_weight) pango_font_description_set_weight;
    decltype(&::pango_font_description_set_style) pango_font_description_set_style;
    // Takes Pango units, 1024 to the point: 12 points are 12288.
    decltype(&::pango_font_description_set_size) pango_font_description_set_size;
    decltype(&::pango_attr_list_new) pango_attr_list_new;
    decltype(&::pango_attr_list_unref) pango_attr_list_unref;
    // The list takes over the attribute, which is why the table has no function to free one.
    decltype(&::pango_attr_list_insert) pango_attr_list_insert;
    decltype(&::pango_attr_letter_spacing_new) pango_attr_letter_spacing_new;
    decltype(&::pango_layout_new) pango_layout_new;
    decltype(&::pango_layout_set_font_description) pango_layout_set_font_description;
    decltype(&::pango_layout_set_attributes) pango_layout_set_attributes;
    decltype(&::pango_layout_set_auto_dir) pango_layout_set_auto_dir;
    decltype(&::pango_layout_set_text) pango_layout_set_text;
    decltype(&::pango_layout_get_size) pango_layout_get_size;
    decltype(&::pango_layout_get_extents) pango_layout_get_extents;
    decltype(&::pango_layout_get_baseline) pango_layout_get_baseline;
    decltype(&::pango_cairo_show_layout) pango_cairo_show_layout;
    decltype(&::pango_cairo_layout_path) pango_cairo_layout_path;
};

// None when a library or one of its functions cannot be found; the
// certificates then fail like any other failed save.
const RsvgLibrary* Rsvg();

}  // namespace vivure
