#include "cli/QuotedName.h"

#include <cstdint>

namespace vivure {
namespace {

// The length of the UTF-8 character at the start of text, or 0 when it is
// none (a stray, overlong or surrogate sequence, or beyond U+10FFFF).
std::size_t CharacterLength(std::string_view text, char32_t& codePoint) {
    const auto lead = static_cast<uint8_t>(text[0]);
    std::size_t length = 0;
    char32_t smallest = 0;
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    }
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        smallest = 0x80;
        codePoint = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        smallest = 0x800;
        codePoint = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        smallest = 0x10000;
        codePoint = lead & 0x07;
    } else {
        return 0;
    }
    if (text.size() < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<uint8_t>(text[i]);
        if ((next & 0xC0) != 0x80) return 0;
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    if (codePoint < smallest || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) return 0;
    return length;
}

// C0 and C1 controls and DEL: what a terminal acts on instead of showing.
bool IsControl(char32_t codePoint) { return codePoint < 0x20 || (codePoint >= 0x7F && codePoint < 0xA0); }

// The length of the plain character at the start, or 0 for a byte to escape.
std::size_t PlainLength(std::string_view text) {
    char32_t codePoint = 0;
    const std::size_t length = CharacterLength(text, codePoint);
    return length > 0 && !IsControl(codePoint) ? length : 0;
}

void AppendEscaped(std::string& out, uint8_t byte) {
    switch (byte) {
        case '\a': out += "\\a"; return;
        case '\b': out += "\\b"; return;
        case '\t': out += "\\t"; return;
        case '\n': out += "\\n"; return;
        case '\v': out += "\\v"; return;
        case '\f': out += "\\f"; return;
        case '\r': out += "\\r"; return;
        default:
            out += '\\';
            out += static_cast<char>('0' + (byte >> 6));
            out += static_cast<char>('0' + ((byte >> 3) & 7));
            out += static_cast<char>('0' + (byte & 7));
    }
}

}  // namespace

std::string QuotedName(std::string_view name) {
    bool plain = true;
    for (std::size_t at = 0; at < name.size() && plain;) {
        const std::size_t length = PlainLength(name.substr(at));
        plain = length > 0;
        at += length;
    }
    if (plain) return std::string(name);

    // Runs of plain characters in '...' (a quote as '\''), runs of the others in $'...'.
    std::string out;
    for (std::size_t at = 0; at < name.size();) {
        if (PlainLength(name.substr(at)) > 0) {
            out += '\'';
            for (std::size_t length = 0; at < name.size() && (length = PlainLength(name.substr(at))) > 0;
                 at += length) {
                if (name[at] == '\'')
                    out += "'\\''";
                else
                    out.append(name.substr(at, length));
            }
            out += '\'';
        } else {
            out += "$'";
            for (; at < name.size() && PlainLength(name.substr(at)) == 0; ++at)
                AppendEscaped(out, static_cast<uint8_t>(name[at]));
            out += '\'';
        }
    }
    return out;
}

}  // namespace vivure
