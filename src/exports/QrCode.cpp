/*
 * Encodes a text as a QR code and returns its dark modules as horizontal runs, row by row, or
 * nothing when the library is absent or encoding fails.
 */
#include "exports/QrCode.h"

#include <string>

#include "exports/QrCodeLibrary.h"

namespace vivure {

std::optional<QrCode> QrCodeOf(std::string_view text) {
    const QrCodeLibrary* library = QrEncoder();
    if (library == nullptr) return std::nullopt;
    // The C call needs a terminating zero, which a string_view does not promise.
    const std::string terminated(text);
    QRcode* symbol = library->QRcode_encodeString(terminated.c_str(), 0, QR_ECLEVEL_M, QR_MODE_8, 1);
    if (symbol == nullptr) return std::nullopt;
    QrCode code;
    code.size = symbol->width;
    // Bit 0 of each module's byte says whether it is dark.
    for (int y = 0; y < code.size; ++y)
        for (int x = 0; x < code.size; ++x) {
            const bool dark = (symbol->data[y * code.size + x] & 1) != 0;
            if (!dark) continue;
            // Dark modules at x 3, 4, 5 and 7 of row 2 give {3, 2, 3} and {7, 2, 1}. Comparing y
            // keeps a run from continuing into the next row.
            if (!code.runs.empty() && code.runs.back().y == y && code.runs.back().x + code.runs.back().length == x)
                ++code.runs.back().length;
            else
                code.runs.push_back({x, y, 1});
        }
    library->QRcode_free(symbol);
    return code;
}

}  // namespace vivure
