#pragma once
// A colour as SVG writes it for a fill: "#1f4e79", "#fff", "rgb(31, 78, 121)",
// "rgb(10%, 20%, 30%)" or one of CSS's names, read as librsvg reads them.
#include <cstdint>
#include <optional>
#include <string_view>

namespace vivure {

struct Rgb {
    uint8_t red = 0, green = 0, blue = 0;
};

// None for anything else (a paint server, "currentColor", a colour with alpha).
std::optional<Rgb> ParseSvgColor(std::string_view text);

}  // namespace vivure
