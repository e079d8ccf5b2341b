#pragma once
// Our own table of code page 850, the code page of every model text.
#include <cstdint>
#include <string>
#include <string_view>

namespace vivure {

char32_t Cp850ToUnicode(uint8_t byte);
void AppendUtf8(std::string& out, char32_t codePoint);
std::string Cp850ToUtf8(std::string_view text);
// Characters code page 850 does not have, and broken UTF-8, become "?".
std::string Utf8ToCp850(std::string_view text);

}  // namespace vivure
