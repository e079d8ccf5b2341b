#pragma once
// Model texts (code page 850) as the UTF-8 of the XLSX, CSV and JSON exports.
#include <string>
#include <string_view>

namespace vivure {

// What a control byte of a damaged file becomes: XML cannot hold most of
// them, a NUL would end a C string, and in CSV or JSON they only garble.
constexpr char32_t kReplacementCharacter = 0xFFFD;

std::u32string ExportCharacters(std::string_view cp850Text);
std::string Utf8Of(std::u32string_view characters);
std::string ExportText(std::string_view cp850Text);
// The same added to a buffer the caller reuses.
void AppendExportText(std::string& out, std::string_view cp850Text);
// True when the text is printable ASCII, which it exports as it is.
bool ExportsAsItIs(std::string_view cp850Text);

}  // namespace vivure
