/*
 * Walks the nodes of a parsed SVG in order and stops at the first reference it does not allow.
 * Href judges href attributes, Css judges style text and attribute values that mention url(, and
 * Picture swaps the name of a local image for a data URL holding its bytes. The line of the
 * current element is noted before its checks, so that a problem found deeper down can name it.
 * Pictures embedded before a refusal stay embedded, so a document that was refused may already be
 * changed.
 */
#include "exports/TemplateReferences.h"

#include <array>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sys/stat.h>

#include "foundation/CodePage850.h"

namespace vivure {
namespace {

// 33554432 bytes; a file of exactly this size still passes. Base64 makes four characters of three
// bytes, so the embedded text can reach about 43 MiB.
constexpr std::size_t kLargestPicture = 32 * 1024 * 1024;

std::string Lower(std::string_view text) {
    std::string lower(text);
    // tolower is defined for the values of unsigned char and EOF; a UTF-8 byte passed as a
    // negative char would be undefined behaviour.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

// The result looks into the caller's text and must not outlive it.
std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

std::string Quoted(std::string_view text) { return "\xE2\x80\x9E" + std::string(text) + "\xE2\x80\x9C"; }

// The first bytes of a file and the type its data URL then carries.
struct PictureType {
    std::string_view magic;
    std::string_view mime;
};
// What librsvg draws without a loader of its own, known by the first bytes.
constexpr std::array<PictureType, 4> kPictureTypes = {{
    {"\x89PNG\r\n\x1A\n", "image/png"},
    {"\xFF\xD8\xFF", "image/jpeg"},
    {"GIF87a", "image/gif"},
    {"GIF89a", "image/gif"},
}};
// Compared with the whole lower-cased type of a data URL, so an entry here must be lower case and
// complete.
constexpr std::array<std::string_view, 4> kEmbeddedTypes = {"image/png", "image/jpeg", "image/jpg", "image/gif"};

// Takes three bytes at a time as 24 bits and writes them as four digits of 6 bits. A short last
// group is filled with zero bits and padded: the single byte "M" (0x4D) gives n = 1 and v =
// 0x4D0000, so the digits 19 and 16 are written as "TQ" and "==" follows.
std::string Base64(std::string_view bytes) {
    static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
        uint32_t v = 0;
        for (std::size_t k = 0; k < 3; ++k) v = (v << 8) | (k < n ? static_cast<unsigned char>(bytes[i + k]) : 0u);
        for (std::size_t k = 0; k < 4; ++k) out += k <= n ? kDigits[(v >> (18 - 6 * k)) & 0x3F] : '=';
    }
    return out;
}

// Appends to out and may leave half a name there on failure, so out counts only after true.
// "a%20b" gives "a b"; "50%" and "%4" fail, because a percent sign needs two hex digits after it.
bool PercentDecoded(std::string_view text, std::string& out) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        if (i + 2 >= text.size() || !std::isxdigit(static_cast<unsigned char>(text[i + 1])) ||
            !std::isxdigit(static_cast<unsigned char>(text[i + 2])))
            return false;
        out += static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16));
        i += 2;
    }
    // A decoded %00 would end the name early once it is passed on as a C string, and a file other
    // than the one named would be looked up.
    return out.find('\0') == std::string::npos;
}

// Resolves links, "." and "..", which Picture's comparison of folders rests on. Empty when the
// path does not exist or cannot be resolved.
std::string RealPath(const std::string& path) {
    char resolved[PATH_MAX];
    return ::realpath(path.c_str(), resolved) != nullptr ? std::string(resolved) : std::string();
}

// The scheme of a URL ("http"), empty for a plain path.
std::string SchemeOf(std::string_view reference) {
    std::size_t i = 0;
    while (i < reference.size() && (std::isalnum(static_cast<unsigned char>(reference[i])) || reference[i] == '+' ||
                                    reference[i] == '-' || reference[i] == '.'))
        ++i;
    if (i == 0 || i >= reference.size() || reference[i] != ':' ||
        !std::isalpha(static_cast<unsigned char>(reference[0])))
        return {};
    return Lower(reference.substr(0, i));
}

class Embedder {
public:
    Embedder(SvgDocument& document, const std::string& folder) : document_(document), folder_(folder) {}

    std::optional<ReferenceProblem> Run() {
        for (std::size_t i = 0; i < document_.nodes.size(); ++i) {
            SvgNode& node = document_.nodes[i];
            if (node.kind != SvgNode::Kind::kElement) continue;
            line_ = node.line;
            if (node.space == kXIncludeNamespace) return Problem("XInclude wird nicht gelesen");
            // The value is taken by reference because Href may put the embedded picture in its
            // place.
            for (auto& [name, value] : node.attributes) {
                // "href" and "xlink:href" both have the local name href, whatever the prefix is. A
                // declaration such as xmlns:href names a namespace and is kept out of that branch.
                const std::size_t colon = name.find(':');
                const std::string_view local = colon == std::string::npos ? std::string_view(name)
                                                                          : std::string_view(name).substr(colon + 1);
                if (local == "href" && !name.starts_with("xmlns")) {
                    // A link is followed by whoever reads the PDF, never by the renderer.
                    if (node.IsSvg("a")) continue;
                    if (auto problem = Href(node, value)) return problem;
                } else if (name == "style" || Lower(value).find("url(") != std::string::npos ||
                           Lower(CssUnescaped(value)).find("url(") != std::string::npos) {
                    // A style attribute comes here even without url(, because Css refuses @import
                    // as well. Others, such as fill="url(#g)", come by their value, which is
                    // searched both raw and unescaped so that an escaped spelling is found too.
                    if (auto problem = Css(value)) return problem;
                }
            }
            // The children are indices into the document's nodes. A problem in their text is
            // reported with the line of the style element, since line_ is not moved on.
            if (node.IsSvg("style"))
                for (const int child : node.children)
                    if (auto problem = Css(document_.nodes[static_cast<std::size_t>(child)].text)) return problem;
        }
        return std::nullopt;
    }

private:
    ReferenceProblem Problem(std::string text) const { return {line_, std::move(text)}; }

    std::optional<ReferenceProblem> Css(std::string_view css) const {
        // Escapes are read before lower-casing, since \55 yields a capital U that has to match as
        // well.
        const std::string plain = Lower(CssUnescaped(css));
        if (plain.find("@import") != std::string::npos) return Problem("@import im Stylesheet wird nicht gelesen");
        // The front of each target decides: url("#a") loses its opening quote and passes because
        // of the '#'. Everything else is refused, a data URL or an empty target included, and the
        // search goes on only after a target that passed.
        for (std::size_t at = plain.find("url("); at != std::string::npos; at = plain.find("url(", at + 4)) {
            std::string_view target = std::string_view(plain).substr(at + 4);
            target = target.substr(0, target.find(')'));
            target = Trimmed(target);
            if (!target.empty() && (target.front() == '"' || target.front() == '\'')) target.remove_prefix(1);
            if (!target.empty() && target.front() == '#') continue;
            const std::string shown(Trimmed(std::string_view(plain).substr(at, plain.find(')', at) - at + 1)));
            return Problem(OutsideText(target, shown));
        }
        return std::nullopt;
    }

    // The target decides the wording and shown is what gets quoted, so that a CSS problem can
    // quote the whole url(...) and not just the address.
    static std::string OutsideText(std::string_view target, const std::string& shown) {
        const std::string scheme = SchemeOf(target);
        if (!scheme.empty() && scheme != "file") return "Verweis ins Netz " + Quoted(shown);
        return "Verweis auf eine andere Datei " + Quoted(shown);
    }

    // Empty values, places in the document and embedded pictures of a known type pass unchanged;
    // what is left must be an image element naming a file.
    std::optional<ReferenceProblem> Href(const SvgNode& node, std::string& value) const {
        const std::string_view reference = Trimmed(value);
        if (reference.empty() || reference.front() == '#') return std::nullopt;
        const std::string scheme = SchemeOf(reference);
        if (scheme == "data") {
            // In "data:image/png;base64,..." the first separator is at 14, so 14 - 5 = 9
            // characters, "image/png", are taken. Without a separator the count is huge and substr
            // takes the rest.
            const std::string type = Lower(reference.substr(5, reference.find_first_of(";,") - 5));
            for (const std::string_view known : kEmbeddedTypes)
                if (type == known) return std::nullopt;
            return Problem("eingebettete Daten vom Typ " + Quoted(type) + " werden nicht gelesen");
        }
        if (!node.IsSvg("image") && !node.IsSvg("feImage"))
            return Problem(OutsideText(reference, std::string(reference)) + ": nur Bilder dürfen Dateien nennen");
        if (!scheme.empty() && scheme != "file") return Problem("Verweis ins Netz " + Quoted(reference));
        return Picture(reference, value);
    }

    // A picture of the template's folder, embedded in place of its name.
    std::optional<ReferenceProblem> Picture(std::string_view reference, std::string& value) const {
        // The messages use this copy. reference and path look into value, so value may be assigned
        // only as the very last step.
        const std::string shown(reference);
        std::string_view path = reference;
        if (path.starts_with("file://")) {
            path.remove_prefix(7);
            if (path.starts_with("localhost/")) path.remove_prefix(9);
            if (!path.starts_with("/")) return Problem("Verweis ins Netz " + Quoted(shown));
        }
        // Asked before decoding, so a file name that really holds one of these characters can be
        // written with %3F or %23.
        if (path.find_first_of("?#") != std::string_view::npos)
            return Problem("Verweis mit ? oder # auf eine Datei " + Quoted(shown));
        std::string decoded;
        if (!PercentDecoded(path, decoded)) return Problem("falscher Dateiname " + Quoted(shown));
        if (folder_.empty()) return Problem("Verweis auf eine andere Datei " + Quoted(shown));
        const std::string folder = RealPath(folder_);
        // A relative name is looked up in the template's folder, an absolute one is taken as it
        // stands; both must pass the same folder check afterwards.
        const std::string real = RealPath(decoded.starts_with("/") ? decoded : folder_ + "/" + decoded);
        if (real.empty()) return Problem("Datei " + Quoted(shown) + " nicht gefunden");
        // The added slash keeps "/a/vorlagen2/x.png" from counting as part of "/a/vorlagen". As
        // both paths are resolved, a "../" or a link that leads out of the folder is refused here
        // too.
        if (folder.empty() || !real.starts_with(folder + "/"))
            return Problem("Verweis auf " + Quoted(shown) + " außerhalb des Vorlagenordners");
        struct stat status {};
        // Asked before opening, because opening a named pipe would wait for a writer.
        if (::stat(real.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
            return Problem(Quoted(shown) + " ist keine reguläre Datei");
        if (static_cast<std::size_t>(status.st_size) > kLargestPicture)
            return Problem("Bild " + Quoted(shown) + " ist zu groß");
        std::ifstream file(real, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        // A file that could not be opened has its fail bit set without end of file, which tells it
        // from an empty one.
        if (!file.good() && !file.eof()) return Problem("Bild " + Quoted(shown) + " nicht lesbar");
        // The content decides, not the ending of the name, and the data URL gets the type found
        // here.
        for (const PictureType& type : kPictureTypes)
            if (std::string_view(bytes).starts_with(type.magic)) {
                value = "data:" + std::string(type.mime) + ";base64," + Base64(bytes);
                return std::nullopt;
            }
        return Problem(Quoted(shown) + " ist kein Bild im Format PNG, JPEG oder GIF");
    }

    SvgDocument& document_;
    const std::string& folder_;
    int line_ = 0;
};

}  // namespace

// Reads "\75 rl(" as "url(": the digits 75 give 'u', the blank after them is swallowed and the
// rest is copied. A backslash at the very end is kept as it is.
std::string CssUnescaped(std::string_view css) {
    std::string out;
    for (std::size_t i = 0; i < css.size(); ++i) {
        if (css[i] != '\\' || i + 1 >= css.size()) {
            out += css[i];
            continue;
        }
        // At most six digits belong to an escape, which also keeps the number small enough for
        // stoul not to throw.
        std::size_t end = i + 1;
        while (end < css.size() && end - i <= 6 && std::isxdigit(static_cast<unsigned char>(css[end]))) ++end;
        // No hex digit follows, so the next character stands for itself: "\(" gives "(".
        if (end == i + 1) {
            out += css[++i];
            continue;
        }
        const unsigned long value = std::stoul(std::string(css.substr(i + 1, end - i - 1)), nullptr, 16);
        // Zero, a surrogate or beyond Unicode: the replacement character, as CSS reads it.
        const bool character = value > 0 && value <= 0x10FFFF && !(value >= 0xD800 && value <= 0xDFFF);
        AppendUtf8(out, character ? static_cast<char32_t>(value) : U'\uFFFD');
        // One blank ends the digits and is part of the escape; a second one remains text.
        if (end < css.size() && std::isspace(static_cast<unsigned char>(css[end]))) ++end;
        i = end - 1;
    }
    return out;
}

// The Embedder keeps both arguments by reference and lives just for this call.
std::optional<ReferenceProblem> EmbedReferences(SvgDocument& document, const std::string& folder) {
    return Embedder(document, folder).Run();
}

}  // namespace vivure
