/*
 * Turns the list of uploaded files into text and back: a fixed first line, then for each file 16
 * hex digits, a space and the escaped path. ManifestBytes writes through Encoded and ParseManifest
 * reads through Decoded, so a change of layout must be made in both.
 */
#include "publish/UploadManifest.h"

#include <cstdio>
#include <cstdlib>

namespace vivure {
namespace {

constexpr const char* kFirstLine = "# vivure-dateien 1\n";

// A name holds no line break in the file.
std::string Encoded(const std::string& path) {
    // "%" is escaped too, or a name that itself holds "%0A" would come back with a line break:
    // "a%b" is written as "a%25b".
    std::string out;
    for (const char c : path) {
        if (c == '%' || c == '\n' || c == '\r') {
            char escape[4];
            std::snprintf(escape, sizeof escape, "%%%02X", static_cast<unsigned char>(c));
            out += escape;
        } else {
            out += c;
        }
    }
    return out;
}

std::string Decoded(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            out += static_cast<char>(std::strtol(text.substr(i + 1, 2).c_str(), nullptr, 16));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace

std::vector<uint8_t> ManifestBytes(const UploadManifest& manifest) {
    std::string text = kFirstLine;
    for (const auto& [path, hash] : manifest) {
        char number[24];
        std::snprintf(number, sizeof number, "%016llx ", static_cast<unsigned long long>(hash));
        text += number + Encoded(path) + "\n";
    }
    return {text.begin(), text.end()};
}

UploadManifest ParseManifest(const std::vector<uint8_t>& bytes) {
    UploadManifest manifest;
    const std::string text(bytes.begin(), bytes.end());
    // Another first line gives an empty manifest: every file then counts as new, and none as one
    // to remove.
    if (text.rfind(kFirstLine, 0) != 0) return manifest;
    std::size_t start = std::char_traits<char>::length(kFirstLine);
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        // 16 digits, the space and at least one character of path make 18.
        if (line.size() < 18 || line[16] != ' ') continue;
        const std::string number = line.substr(0, 16);
        char* stop = nullptr;
        const unsigned long long hash = std::strtoull(number.c_str(), &stop, 16);
        const std::string path = Decoded(line.substr(17));
        // The digits must run to the end of the number. Paths listed here may later be removed, so
        // one that starts with "/" or holds ".." anywhere, even as "a..b", is left out.
        if (stop == nullptr || *stop != '\0' || path.empty() || path.find("..") != std::string::npos ||
            path.front() == '/')
            continue;
        manifest[path] = hash;
    }
    return manifest;
}

}  // namespace vivure
