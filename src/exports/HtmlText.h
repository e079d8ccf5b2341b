#pragma once
// Texts for the results web site: UTF-8, escaped so that they read as text
// both between tags and inside a quoted attribute value.
#include <string>
#include <string_view>

namespace vivure {

// A model text (code page 850).
void AppendHtmlText(std::string& out, std::string_view cp850Text);
// One of our own texts, already UTF-8.
void AppendHtmlUtf8(std::string& out, std::string_view utf8Text);

}  // namespace vivure
