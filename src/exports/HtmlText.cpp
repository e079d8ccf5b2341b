#include "exports/HtmlText.h"

#include "exports/ExportText.h"

namespace vivure {
namespace {

// The five characters that could end a text or an attribute value.
const char* ReferenceOf(char c) {
    switch (c) {
        case '&': return "&amp;";
        case '<': return "&lt;";
        case '>': return "&gt;";
        case '"': return "&quot;";
        case '\'': return "&#39;";
        default: return nullptr;
    }
}

void AppendEscaped(std::string& out, std::string_view utf8Text) {
    for (const char c : utf8Text) {
        if (const char* reference = ReferenceOf(c))
            out += reference;
        else
            out += c;
    }
}

}  // namespace

void AppendHtmlText(std::string& out, std::string_view cp850Text) {
    if (ExportsAsItIs(cp850Text)) {
        AppendEscaped(out, cp850Text);
        return;
    }
    // Control bytes of a damaged file become the replacement character.
    AppendEscaped(out, ExportText(cp850Text));
}

void AppendHtmlUtf8(std::string& out, std::string_view utf8Text) { AppendEscaped(out, utf8Text); }

}  // namespace vivure
