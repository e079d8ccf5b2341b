// The values of a certificate template's SVG read as librsvg reads them:
// the first byte chooses a colour, a transform list or a plain length, the
// rest is its text. What reads as a value reads back the same when written
// plainly (a colour as "#rrggbb" and as "rgb(r, g, b)", a transform as its
// matrix, a length as its number with and without "px"); a transform's
// inverse undoes it, and the box a transform carries holds the carried
// corners.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "exports/SvgColor.h"
#include "exports/SvgTransform.h"

namespace {

using namespace vivure;

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

std::string Exact(double value) {
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

bool Same(const Rgb& a, const Rgb& b) { return a.red == b.red && a.green == b.green && a.blue == b.blue; }

void CheckColor(std::string_view text) {
    const std::optional<Rgb> rgb = ParseSvgColor(text);
    if (!rgb) return;
    char hex[8];
    std::snprintf(hex, sizeof hex, "#%02x%02X%02x", rgb->red, rgb->green, rgb->blue);
    const std::optional<Rgb> fromHex = ParseSvgColor(hex);
    Check(fromHex && Same(*fromHex, *rgb));
    const std::string functional = "RGB( " + std::to_string(rgb->red) + " ," + std::to_string(rgb->green) + ", " +
                                   std::to_string(rgb->blue) + ")";
    const std::optional<Rgb> fromFunctional = ParseSvgColor(functional);
    Check(fromFunctional && Same(*fromFunctional, *rgb));
}

bool Moderate(const Affine& t, double largest) {
    for (const double v : {t.a, t.b, t.c, t.d, t.e, t.f})
        if (!(std::fabs(v) < largest)) return false;
    return true;
}

bool Near(double a, double b) { return std::fabs(a - b) <= 1e-6 * (1 + std::fabs(a) + std::fabs(b)); }

void CheckTransform(std::string_view text) {
    const std::optional<Affine> t = ParseSvgTransform(text);
    if (!t) return;
    // The same list twice is one transform after the other.
    const std::string twice = std::string(text) + " , " + std::string(text);
    const std::optional<Affine> doubled = ParseSvgTransform(twice);
    const std::size_t last = text.find_last_not_of(" \t\r\n");
    if (last != std::string_view::npos && text[last] != ',') Check(doubled.has_value());
    const bool finite = std::isfinite(t->a) && std::isfinite(t->b) && std::isfinite(t->c) && std::isfinite(t->d) &&
                        std::isfinite(t->e) && std::isfinite(t->f);
    if (!finite) return;
    const std::string matrix = "matrix(" + Exact(t->a) + " " + Exact(t->b) + "," + Exact(t->c) + " " + Exact(t->d) +
                               " " + Exact(t->e) + "," + Exact(t->f) + ")";
    const std::optional<Affine> again = ParseSvgTransform(matrix);
    Check(again && again->a == t->a && again->b == t->b && again->c == t->c && again->d == t->d && again->e == t->e &&
          again->f == t->f);
    if (!Moderate(*t, 1e6)) return;
    const Box box{-3, -2, 5, 7};
    const Box carried = Carried(*t, box);
    Check(!carried.Empty());
    for (const double x : {box.x0, box.x1})
        for (const double y : {box.y0, box.y1}) {
            const double cx = t->X(x, y), cy = t->Y(x, y);
            Check(cx >= carried.x0 - 1e-9 && cx <= carried.x1 + 1e-9 && cy >= carried.y0 - 1e-9 &&
                  cy <= carried.y1 + 1e-9);
        }
    const std::optional<Affine> inverse = t->Inverse();
    if (!inverse || std::fabs(t->a * t->d - t->b * t->c) < 1e-3 || !Moderate(*t, 1e3) || !Moderate(*inverse, 1e3))
        return;
    const Affine identity = *t * *inverse;
    Check(Near(identity.a, 1) && Near(identity.b, 0) && Near(identity.c, 0) && Near(identity.d, 1));
    Check(Near(inverse->X(t->X(2, 3), t->Y(2, 3)), 2) && Near(inverse->Y(t->X(2, 3), t->Y(2, 3)), 3));
}

void CheckLength(std::string_view text) {
    const std::optional<double> length = ParsePlainLength(text);
    if (!length) return;
    Check(std::isfinite(*length));
    for (const std::string& written : {Exact(*length), Exact(*length) + "px", " " + Exact(*length) + "px\n"}) {
        const std::optional<double> again = ParsePlainLength(written);
        Check(again && *again == *length);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 3) {
        case 0: CheckColor(text); break;
        case 1: CheckTransform(text); break;
        default: CheckLength(text); break;
    }
    return 0;
}
