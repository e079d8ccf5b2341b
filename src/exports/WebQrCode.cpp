/*
 * Draws a QR code as an inline SVG with one path for all dark runs. QrFigure wraps what QrSvg
 * returns and adds the address as a caption; an empty string from either means that no code could
 * be made.
 */
#include "exports/WebQrCode.h"

#include "exports/HtmlText.h"
#include "exports/QrCode.h"

namespace vivure {
namespace {

constexpr int kQuietModules = 4;

}  // namespace

std::string QrSvg(std::string_view address) {
    const std::optional<QrCode> code = QrCodeOf(address);
    if (!code) return {};
    // The view box begins at -4 and is 8 wider than the code, so the runs keep their own
    // coordinates: 25 modules give "-4 -4 33 33".
    const std::string side = std::to_string(code->size + 2 * kQuietModules);
    const std::string start = std::to_string(-kQuietModules);
    std::string out = "<svg class=\"qr-code\" xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"" + start + " " + start +
                      " " + side + " " + side + "\" role=\"img\" aria-label=\"QR-Code: ";
    AppendHtmlUtf8(out, address);
    out += "\"><rect x=\"" + start + "\" y=\"" + start + "\" width=\"" + side + "\" height=\"" + side +
           "\" fill=\"#fff\"/><path fill=\"#000\" d=\"";
    // Each run is a closed rectangle one module high: x 2, y 0, length 7 gives "M2 0h7v1h-7z".
    for (const QrRun& run : code->runs) {
        out += 'M';
        out += std::to_string(run.x);
        out += ' ';
        out += std::to_string(run.y);
        out += 'h';
        out += std::to_string(run.length);
        out += "v1h-";
        out += std::to_string(run.length);
        out += 'z';
    }
    out += "\"/></svg>";
    return out;
}

std::string QrFigure(std::string_view address, QrShown shown) {
    const std::string svg = QrSvg(address);
    if (svg.empty()) return {};
    std::string out = shown == QrShown::kAlways ? "<figure class=\"qr\">" : "<figure class=\"qr nur-druck\">";
    out += svg;
    out += "<figcaption>Ergebnisse auf dem Handy: ";
    AppendHtmlUtf8(out, address);
    out += "</figcaption></figure>\n";
    return out;
}

}  // namespace vivure
