// What the certificates cost before their first page, as a whole process
// of its own: CertificateFloorBench load binds librsvg, cairo and Pango (and
// the fifty libraries they bring); CertificateFloorBench font also lays out
// one text in the built-in template's font, which reads fontconfig's
// configuration and cache and finds one font. scripts/bench-certificates.sh
// times both against the PDF report and the certificates.
#include <cstdio>
#include <cstring>

#include "exports/RsvgLibrary.h"

int main(int argc, char** argv) {
    if (argc < 2 || (std::strcmp(argv[1], "load") != 0 && std::strcmp(argv[1], "font") != 0)) {
        std::fprintf(stderr, "usage: CertificateFloorBench load|font\n");
        return 2;
    }
    const vivure::RsvgLibrary* pango = vivure::Rsvg();
    if (pango == nullptr) return 1;
    if (std::strcmp(argv[1], "font") == 0) {
        PangoContext* context = pango->pango_font_map_create_context(pango->pango_cairo_font_map_get_default());
        pango->pango_cairo_context_set_resolution(context, 72);
        PangoFontDescription* font = pango->pango_font_description_new();
        pango->pango_font_description_set_family(font, "DejaVu Sans,sans-serif");
        pango->pango_font_description_set_size(font, 10 * PANGO_SCALE);
        PangoLayout* layout = pango->pango_layout_new(context);
        pango->pango_layout_set_font_description(layout, font);
        pango->pango_layout_set_text(layout, "Urkunde", -1);
        int width = 0, height = 0;
        pango->pango_layout_get_size(layout, &width, &height);
        pango->g_object_unref(layout);
        pango->pango_font_description_free(font);
        pango->g_object_unref(context);
        if (width <= 0) return 1;
    }
    return 0;
}
