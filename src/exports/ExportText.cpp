/*
 * Converts code page 850 to Unicode or UTF-8 for the exports, replacing control characters on the
 * way. The conversions share one rule per byte, and printable ASCII takes a shortcut past it.
 */
#include "exports/ExportText.h"

#include "foundation/CodePage850.h"

namespace vivure {

namespace {
char32_t ExportCharacter(char c) {
    const char32_t character = Cp850ToUnicode(static_cast<uint8_t>(c));
    return character < 0x20 || character == 0x7F ? kReplacementCharacter : character;
}

// Bytes from 0x80 up fail in either case: as negative numbers where char is signed, by the upper
// limit where it is not.
bool IsPrintableAscii(char c) { return c >= 0x20 && c < 0x7F; }
}  // namespace

std::u32string ExportCharacters(std::string_view cp850Text) {
    std::u32string characters;
    characters.reserve(cp850Text.size());
    for (const char c : cp850Text) characters += ExportCharacter(c);
    return characters;
}

std::string Utf8Of(std::u32string_view characters) {
    std::string out;
    out.reserve(characters.size() + 8);
    for (const char32_t character : characters) AppendUtf8(out, character);
    return out;
}

bool ExportsAsItIs(std::string_view cp850Text) {
    for (const char c : cp850Text)
        if (!IsPrintableAscii(c)) return false;
    return true;
}

void AppendExportText(std::string& out, std::string_view cp850Text) {
    // Names are mostly plain ASCII, which stays as it is.
    std::size_t plain = 0;
    while (plain < cp850Text.size() && IsPrintableAscii(cp850Text[plain])) ++plain;
    out.append(cp850Text.data(), plain);
    // From the first other byte on, each is looked at singly: 0x84 (a umlaut) becomes the two
    // bytes C3 A4.
    for (const char c : cp850Text.substr(plain)) {
        if (IsPrintableAscii(c))
            out += c;
        else
            AppendUtf8(out, ExportCharacter(c));
    }
}

std::string ExportText(std::string_view cp850Text) {
    std::string out;
    out.reserve(cp850Text.size() + 8);
    AppendExportText(out, cp850Text);
    return out;
}

}  // namespace vivure
