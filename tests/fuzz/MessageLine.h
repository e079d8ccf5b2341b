#pragma once
// What a message line for the user must be, whatever the input put into
// it: UTF-8 (no surrogates, nothing beyond Unicode), without a control
// character but the tab, so that it can neither forge a line of its own
// nor steer a terminal.
#include <string_view>

namespace vivure::fuzz {

inline bool IsMessageLine(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if ((lead < 0x20 && lead != '\t') || lead == 0x7F) return false;
        const std::size_t length = lead < 0x80                   ? 1
                                   : lead >= 0xC2 && lead < 0xE0 ? 2
                                   : lead >= 0xE0 && lead < 0xF0 ? 3
                                   : lead >= 0xF0 && lead < 0xF5 ? 4
                                                                 : 0;
        if (length == 0 || i + length > text.size()) return false;
        char32_t codePoint = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            codePoint = codePoint << 6 | (next & 0x3F);
        }
        constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (codePoint < kSmallest[length] || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
            return false;
        if (codePoint >= 0x80 && codePoint <= 0x9F) return false;  // C1 controls
        i += length;
    }
    return true;
}

}  // namespace vivure::fuzz
