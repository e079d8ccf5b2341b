#pragma once
// Pango, loaded with librsvg (which brings it along) when the first
// certificates are drawn: it sets the texts of each certificate that librsvg
// would otherwise parse a document for, page after page.
#include <pango/pangocairo.h>

namespace vivure {

struct PangoLibrary {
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
    decltype(&::pango_font_description_set_size) pango_font_description_set_size;
    decltype(&::pango_attr_list_new) pango_attr_list_new;
    decltype(&::pango_attr_list_unref) pango_attr_list_unref;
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

// None when a library or one of its functions cannot be found.
const PangoLibrary* Pango();

}  // namespace vivure
