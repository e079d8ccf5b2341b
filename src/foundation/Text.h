#pragma once
// Model texts are byte strings in code page 850 of at most 255 characters.
#include <string>
#include <string_view>

namespace vivure {

constexpr std::size_t kMaxTextLength = 255;

// Byte by byte, unsigned; a text that is a prefix of the other comes first.
inline int CompareTexts(std::string_view a, std::string_view b) {
    const std::size_t n = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < n; ++i) {
        const auto ca = static_cast<unsigned char>(a[i]);
        const auto cb = static_cast<unsigned char>(b[i]);
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

inline std::string CutText(std::string_view text, std::size_t length = kMaxTextLength) {
    return std::string(text.substr(0, length < text.size() ? length : text.size()));
}

}  // namespace vivure
