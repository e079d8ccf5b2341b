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

// Runs of plain characters go in whole; most texts are one run.
void AppendEscaped(std::string& out, std::string_view utf8Text) {
    std::size_t plain = 0;
    for (std::size_t i = 0; i < utf8Text.size(); ++i) {
        const char* reference = ReferenceOf(utf8Text[i]);
        if (reference == nullptr) continue;
        out.append(utf8Text.data() + plain, i - plain);
        out += reference;
        plain = i + 1;
    }
    out.append(utf8Text.data() + plain, utf8Text.size() - plain);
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
