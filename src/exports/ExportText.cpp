#include "exports/ExportText.h"

#include "foundation/CodePage850.h"

namespace vivure {

namespace {
char32_t ExportCharacter(char c) {
    const char32_t character = Cp850ToUnicode(static_cast<uint8_t>(c));
    return character < 0x20 || character == 0x7F ? kReplacementCharacter : character;
}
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

std::string ExportText(std::string_view cp850Text) {
    std::string out;
    out.reserve(cp850Text.size() + 8);
    for (const char c : cp850Text) AppendUtf8(out, ExportCharacter(c));
    return out;
}

}  // namespace vivure
