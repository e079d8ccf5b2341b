#pragma once
// What a certificate template may refer to: places in itself ("#id"),
// pictures embedded as data, and pictures in its own folder. The pictures
// of the folder are read here and embedded, so that the renderer is handed
// a document that refers to nothing outside itself; every other reference
// (the network, other folders, style sheets, other documents) is refused.
#include <optional>
#include <string>

#include "exports/SvgDocument.h"

namespace vivure {

struct ReferenceProblem {
    int line = 0;
    std::string text;  // UTF-8, German
};

// Checks every reference of the document and embeds the pictures of folder
// (empty: the document may name no file at all).
std::optional<ReferenceProblem> EmbedReferences(SvgDocument& document, const std::string& folder);

// CSS text with its escapes (\75 rl) read, as a style sheet's reader sees it.
std::string CssUnescaped(std::string_view css);

}  // namespace vivure
