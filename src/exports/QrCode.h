#pragma once
// A QR code of a text as libqrencode makes it, and its dark modules as
// horizontal runs: the print layout and the web pages put each run as one
// filled rectangle, so that nothing of the code is drawn by hand.
#include <optional>
#include <string_view>
#include <vector>

namespace vivure {

// Dark modules next to each other in one row, in module units from the
// symbol's top left corner (the quiet zone not counted).
struct QrRun {
    int x = 0;
    int y = 0;
    int length = 0;
};

struct QrCode {
    int size = 0;  // modules across and down
    std::vector<QrRun> runs;
};

// Error correction level M, the text as bytes. None when the library is
// missing or the text is too long for a QR code.
std::optional<QrCode> QrCodeOf(std::string_view text);

}  // namespace vivure
