/*
 * Reduces one SVG text element to a flat description of its font, fill, position and transform, or
 * refuses it so that librsvg draws it. PlainSvgTextReader looks for a style sheet once; Read then
 * goes from the root down to the text and its tspan and folds the attributes and style of each
 * element into one Computed, where a later declaration overwrites an earlier one. Apply judges a
 * declaration by its row in kProperties, and the first refusal ends the reading.
 * SvgSpacesNormalized works apart from this, on raw characters and a flag such as the
 * preserveSpaces that Read fills in.
 */
#include "exports/PlainSvgText.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>

namespace vivure {
namespace {

// How Apply treats a property's value. The rules up to kColor parse it into Computed; kDisplay,
// kOnly and kIgnored store nothing and only decide whether the text may still go to Pango. A rule
// without a case in Apply would refuse the text, since the code after the switch returns false.
enum class Rule {
    kFamily,
    kSize,
    kWeight,
    kSlant,
    kLetterSpacing,
    kAnchor,
    kFill,
    kFillOpacity,
    kColor,
    kDisplay,
    kOnly,     // only the values listed, which change nothing
    kIgnored,  // no effect on a filled text without stroke
};

struct Property {
    // In lower case: the lookup is exact, and names from a style attribute are lowered before it.
    std::string_view name;
    Rule rule;
    // Also in lower case, because AmongAllowed lowers only the value it compares with these.
    std::string_view allowed;  // for kOnly: "a|b"
    // Consulted only for the value "inherit": with false the text is refused, since Computed holds
    // no parent's value for such a property.
    bool inherited;
};

// Every property a template may set on a text drawn by Pango, or on the
// groups around it; any other one leaves the text to librsvg.
// clang-format off
constexpr std::array<Property, 63> kProperties = {{
    {"font-family", Rule::kFamily, "", true},
    {"font-size", Rule::kSize, "", true},
    {"font-weight", Rule::kWeight, "", true},
    {"font-style", Rule::kSlant, "", true},
    {"letter-spacing", Rule::kLetterSpacing, "", true},
    {"text-anchor", Rule::kAnchor, "", true},
    {"fill", Rule::kFill, "", true},
    {"fill-opacity", Rule::kFillOpacity, "", true},
    {"color", Rule::kColor, "", true},
    {"display", Rule::kDisplay, "", false},
    {"font-variant", Rule::kOnly, "normal", true},
    {"font-variant-ligatures", Rule::kOnly, "normal", true},
    {"font-variant-caps", Rule::kOnly, "normal", true},
    {"font-variant-numeric", Rule::kOnly, "normal", true},
    {"font-variant-east-asian", Rule::kOnly, "normal", true},
    {"font-feature-settings", Rule::kOnly, "normal", true},
    {"font-variation-settings", Rule::kOnly, "normal", true},
    {"font-stretch", Rule::kOnly, "normal", true},
    {"font-size-adjust", Rule::kOnly, "none", true},
    {"word-spacing", Rule::kOnly, "normal|0", true},
    {"direction", Rule::kOnly, "ltr", true},
    {"writing-mode", Rule::kOnly, "lr|lr-tb|horizontal-tb", true},
    {"white-space", Rule::kOnly, "normal", true},
    {"stroke", Rule::kOnly, "none", true},
    {"visibility", Rule::kOnly, "visible", true},
    {"unicode-bidi", Rule::kOnly, "normal", false},
    {"text-decoration", Rule::kOnly, "none", false},
    {"baseline-shift", Rule::kOnly, "baseline|0", false},
    {"dominant-baseline", Rule::kOnly, "auto", false},
    {"alignment-baseline", Rule::kOnly, "auto|baseline", false},
    {"clip-path", Rule::kOnly, "none", false},
    {"mask", Rule::kOnly, "none", false},
    {"filter", Rule::kOnly, "none", false},
    {"opacity", Rule::kOnly, "1|1.0", false},
    {"mix-blend-mode", Rule::kOnly, "normal", false},
    {"isolation", Rule::kOnly, "auto", false},
    {"shape-inside", Rule::kOnly, "none", false},
    {"fill-rule", Rule::kIgnored, "", true},
    {"clip-rule", Rule::kIgnored, "", true},
    {"stroke-width", Rule::kIgnored, "", true},
    {"stroke-linecap", Rule::kIgnored, "", true},
    {"stroke-linejoin", Rule::kIgnored, "", true},
    {"stroke-miterlimit", Rule::kIgnored, "", true},
    {"stroke-dasharray", Rule::kIgnored, "", true},
    {"stroke-dashoffset", Rule::kIgnored, "", true},
    {"stroke-opacity", Rule::kIgnored, "", true},
    {"paint-order", Rule::kIgnored, "", true},
    {"marker", Rule::kIgnored, "", true},
    {"marker-start", Rule::kIgnored, "", true},
    {"marker-mid", Rule::kIgnored, "", true},
    {"marker-end", Rule::kIgnored, "", true},
    {"text-rendering", Rule::kIgnored, "", true},
    {"shape-rendering", Rule::kIgnored, "", true},
    {"image-rendering", Rule::kIgnored, "", true},
    {"color-rendering", Rule::kIgnored, "", true},
    {"color-interpolation", Rule::kIgnored, "", true},
    {"color-interpolation-filters", Rule::kIgnored, "", true},
    {"line-height", Rule::kIgnored, "", true},
    {"text-align", Rule::kIgnored, "", true},
    {"overflow", Rule::kIgnored, "", false},
    {"stop-color", Rule::kIgnored, "", false},
    {"stop-opacity", Rule::kIgnored, "", false},
    {"enable-background", Rule::kIgnored, "", false},
}};
// clang-format on

// Attributes that are no properties, by element; "*" for every element.
constexpr std::array<std::pair<std::string_view, std::string_view>, 22> kPlainAttributes = {{
    {"*", "id"},        {"*", "class"},         {"*", "style"},     {"*", "xmlns"},
    {"svg", "width"},   {"svg", "height"},      {"svg", "viewBox"}, {"svg", "preserveAspectRatio"},
    {"svg", "version"}, {"svg", "baseProfile"}, {"svg", "x"},       {"svg", "y"},
    {"g", "transform"}, {"text", "transform"},  {"text", "x"},      {"text", "y"},
    {"text", "dx"},     {"text", "dy"},         {"tspan", "x"},     {"tspan", "y"},
    {"tspan", "dx"},    {"tspan", "dy"},
}};

// The drawing program's own properties only help it edit the text again;
// no renderer reads them.
constexpr Property kEditorProperty = {"-inkscape-", Rule::kIgnored, "", true};

// The table is searched first, then the editor's prefix, so "-inkscape-font-specification" counts
// as ignored. The result points into static data and stays valid; null means the property is
// unknown, which callers treat differently for attributes and for style declarations.
const Property* PropertyNamed(std::string_view name) {
    const auto found = std::find_if(kProperties.begin(), kProperties.end(),
                                    [&](const Property& property) { return property.name == name; });
    if (found != kProperties.end()) return &*found;
    return name.starts_with(kEditorProperty.name) ? &kEditorProperty : nullptr;
}

// Compared by hand rather than with std::isspace, so that no locale matters and no byte of a
// multi-byte UTF-8 character counts as blank.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

// The result is a view into the caller's characters and must not outlive them. A text of blanks
// alone becomes empty.
std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

std::string Lower(std::string_view text) {
    std::string lower(text);
    // std::tolower is undefined for negative values other than EOF, and bytes of UTF-8 text are
    // negative where char is signed, hence the detour through unsigned char.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

// Compares whole entries, not prefixes. With "lr|lr-tb|horizontal-tb" the entries start at 0, 3
// and 9, so "LR-TB" matches the second one and "lr-" matches none.
bool AmongAllowed(std::string_view value, std::string_view allowed) {
    const std::string lower = Lower(value);
    for (std::size_t start = 0; start <= allowed.size();) {
        // The last entry has no bar after it; npos becomes the list's length, which moves start
        // past the end and stops the loop.
        const std::size_t bar = std::min(allowed.find('|', start), allowed.size());
        if (allowed.substr(start, bar - start) == lower) return true;
        start = bar + 1;
    }
    return false;
}

// The whole text must be one finite number: "700" passes, while "50%", "+1", " 1" and an empty
// text give none.
std::optional<double> Number(std::string_view text) {
    double value = 0;
    const auto [rest, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use without reporting an error, so the end
    // has to be checked too. It also accepts "inf" and "nan", which the last test turns away.
    if (error != std::errc() || rest != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

// "DejaVu Sans, 'Liberation Sans', sans-serif" as Pango's list.
std::optional<std::string> FamilyList(std::string_view value) {
    std::string list;
    // The test with <= gives the piece after a trailing comma its own pass, so "Arial," ends with
    // an empty family and is refused, as is an empty value.
    for (std::size_t start = 0; start <= value.size();) {
        std::size_t comma = value.find(',', start);
        if (comma == std::string_view::npos) comma = value.size();
        std::string_view family = Trimmed(value.substr(start, comma - start));
        // Only a matching pair of quotes is removed. The size test keeps a lone quote from being
        // taken as both the opening and the closing one.
        if (family.size() >= 2 && (family.front() == '"' || family.front() == '\'') && family.back() == family.front())
            family = family.substr(1, family.size() - 2);
        // A comma inside quotes has been split as well: "'A, B'" yields the piece "'A", whose
        // leftover quote is caught here instead of becoming a wrong family name.
        if (family.empty() || family.find_first_of("\"'") != std::string_view::npos) return std::nullopt;
        if (!list.empty()) list += ',';
        list += family;
        start = comma + 1;
    }
    return list;
}

// Whether the fill is a colour of its own or follows the color property. The second case cannot be
// resolved at once, because an element further in may still change color.
enum class Paint { kColor, kCurrentColor };

// What the elements from the root down have said so far.
struct Computed {
    PlainSvgText text;
    Paint paint = Paint::kColor;
    // The color property so far; it reaches the text only if paint is kCurrentColor at the end of
    // the chain.
    Rgb color;
};

// One declaration on one element; false when librsvg must draw the text.
bool Apply(Computed& c, std::string_view name, std::string_view rawValue) {
    const Property* property = PropertyNamed(name);
    if (property == nullptr) return false;
    // Values from a style attribute arrive with the blanks after the colon. The original case is
    // kept beside the lowered copy because family names are passed on as written.
    const std::string_view value = Trimmed(rawValue);
    const std::string lower = Lower(value);
    if (lower == "inherit") return property->inherited;
    switch (property->rule) {
        case Rule::kFamily: {
            const std::optional<std::string> list = FamilyList(value);
            if (!list) return false;
            c.text.family = *list;
            return true;
        }
        case Rule::kSize: {
            const std::optional<double> size = ParsePlainLength(value);
            // A size of zero or less is left to librsvg, so PlainSvgText::size is positive in
            // every result.
            if (!size || *size <= 0) return false;
            c.text.size = *size;
            return true;
        }
        case Rule::kWeight: {
            // Only the two keywords and whole numbers from 1 to 1000 are taken: "450" is, "450.5"
            // is not. "bolder" and "lighter" depend on the parent's weight and are refused.
            if (lower == "normal")
                c.text.weight = 400;
            else if (lower == "bold")
                c.text.weight = 700;
            else if (const std::optional<double> weight = Number(lower);
                     weight && *weight >= 1 && *weight <= 1000 && *weight == std::floor(*weight))
                c.text.weight = static_cast<int>(*weight);
            else
                return false;
            return true;
        }
        case Rule::kSlant:
            if (lower == "normal")
                c.text.slant = FontSlant::kNormal;
            else if (lower == "italic")
                c.text.slant = FontSlant::kItalic;
            else if (lower == "oblique")
                c.text.slant = FontSlant::kOblique;
            else
                return false;
            return true;
        case Rule::kLetterSpacing: {
            if (lower == "normal") {
                c.text.letterSpacing = 0;
                return true;
            }
            const std::optional<double> spacing = ParsePlainLength(value);
            if (!spacing) return false;
            c.text.letterSpacing = *spacing;
            return true;
        }
        case Rule::kAnchor:
            if (lower == "start")
                c.text.anchor = TextAnchor::kStart;
            else if (lower == "middle")
                c.text.anchor = TextAnchor::kMiddle;
            else if (lower == "end")
                c.text.anchor = TextAnchor::kEnd;
            else
                return false;
            return true;
        case Rule::kFill: {
            // Only the choice is recorded here; Read copies the colour once the whole chain is
            // known.
            if (lower == "currentcolor") {
                c.paint = Paint::kCurrentColor;
                return true;
            }
            const std::optional<Rgb> rgb = ParseSvgColor(value);
            if (!rgb) return false;
            // Has to be reset along with the fill, or a currentColor from an outer group would
            // still replace this colour at the end of Read.
            c.paint = Paint::kColor;
            c.text.fill = *rgb;
            return true;
        }
        case Rule::kFillOpacity: {
            const std::optional<double> opacity = Number(lower);
            if (!opacity) return false;
            // Numbers out of range are clamped rather than refused: "1.5" becomes 1 and "-0.2"
            // becomes 0. A percentage has already failed in Number.
            c.text.opacity = std::clamp(*opacity, 0.0, 1.0);
            return true;
        }
        case Rule::kColor: {
            const std::optional<Rgb> rgb = ParseSvgColor(value);
            if (!rgb) return false;
            c.color = *rgb;
            return true;
        }
        // A hidden text is refused like an unsupported one, so Pango never draws it; any other
        // display value passes.
        case Rule::kDisplay: return lower != "none";
        case Rule::kOnly: return AmongAllowed(value, property->allowed);
        case Rule::kIgnored: return true;
    }
    return false;
}

// Tells attributes that may be skipped, or that Read evaluates itself, from unknown ones. The
// element matters: transform is accepted on g and text but not on tspan or svg, which refuses a
// text that has it there.
bool PlainAttribute(std::string_view element, std::string_view name) {
    if (name.starts_with("data-")) return true;
    return std::any_of(kPlainAttributes.begin(), kPlainAttributes.end(), [&](const auto& entry) {
        return (entry.first == "*" || entry.first == element) && entry.second == name;
    });
}

// The element's presentation attributes, then its style attribute over them.
bool ApplyElement(Computed& c, const SvgNode& node) {
    for (const auto& [name, value] : node.attributes) {
        // Tested before the general case for names with a colon, which would skip it. The nearest
        // element decides, so "default" further in cancels an outer "preserve".
        if (name == "xml:space") {
            if (value != "preserve" && value != "default") return false;
            c.text.preserveSpaces = value == "preserve";
        } else if (name.find(':') != std::string::npos) {
            // Namespaced attributes of editors change nothing; a language does.
            if (name == "xml:lang") return false;
        } else if (PropertyNamed(name) != nullptr) {
            if (!Apply(c, name, value)) return false;
        } else if (!PlainAttribute(node.localName, name)) {
            // An attribute that is neither a property nor known as plain, textLength for example,
            // could change the drawing, so it refuses the text.
            return false;
        }
    }
    // Read after the loop, whatever its place among the attributes, because a style declaration
    // wins over a presentation attribute of the same element.
    const std::string* style = node.Attribute("style");
    if (style == nullptr) return true;
    // Escapes, "!important" and comments are not parsed below; splitting at semicolons and colons
    // could misread them, so such a style is refused whole.
    if (style->find_first_of("\\!") != std::string::npos || style->find("/*") != std::string::npos) return false;
    for (std::size_t start = 0; start <= style->size();) {
        std::size_t end = style->find(';', start);
        if (end == std::string::npos) end = style->size();
        const std::string_view declaration = Trimmed(std::string_view(*style).substr(start, end - start));
        // Moved on before the empty declaration is skipped, or "fill:red;;" would loop forever on
        // the same place.
        start = end + 1;
        if (declaration.empty()) continue;
        const std::size_t colon = declaration.find(':');
        if (colon == std::string_view::npos) return false;
        // Only the first colon separates name and value. The name is lowered because CSS names
        // ignore case, whereas attribute names went to Apply unchanged.
        if (!Apply(c, Lower(Trimmed(declaration.substr(0, colon))), declaration.substr(colon + 1))) return false;
    }
    return true;
}

// A missing attribute counts as zero; one that cannot be parsed does not, so Read refuses the text
// then.
bool IsZero(const std::string* length) {
    if (length == nullptr) return true;
    const std::optional<double> value = ParsePlainLength(*length);
    return value && *value == 0;
}

}  // namespace

// Selectors are not matched here, so one style element with any non-blank content makes Read
// refuse every text of the document. The reader keeps a reference: the document must outlive it,
// and a style sheet added later goes unnoticed.
PlainSvgTextReader::PlainSvgTextReader(const SvgDocument& document) : document_(document) {
    for (const SvgNode& node : document.nodes)
        if (node.IsSvg("style"))
            for (const int child : node.children)
                if (!Trimmed(document.nodes[static_cast<std::size_t>(child)].text).empty()) styleSheet_ = true;
}

// Checks the structure first, then folds the styles and transforms, then finds the anchor. The
// index must be one of the document's nodes, as it is not checked.
std::optional<PlainSvgText> PlainSvgTextReader::Read(int text) const {
    const auto node = [&](int index) -> const SvgNode& { return document_.nodes[static_cast<std::size_t>(index)]; };
    if (styleSheet_ || !node(text).IsSvg("text")) return std::nullopt;
    // The elements from the root down to the text, then its tspan.
    std::vector<int> chain;
    // Collected from the text upwards until a negative parent, then reversed, since outer
    // declarations have to be applied before inner ones.
    for (int at = text; at >= 0; at = node(at).parent) chain.push_back(at);
    std::reverse(chain.begin(), chain.end());
    const SvgNode& element = node(text);
    // Exactly one child: the characters themselves or one tspan around them. Mixed content such as
    // "a<tspan>b</tspan>" has two and is refused.
    if (element.children.size() != 1) return std::nullopt;
    int characters = element.children.front();
    if (node(characters).IsSvg("tspan")) {
        chain.push_back(characters);
        const SvgNode& tspan = node(characters);
        if (tspan.children.size() != 1) return std::nullopt;
        characters = tspan.children.front();
    }
    if (node(characters).kind != SvgNode::Kind::kText) return std::nullopt;

    Computed computed;
    PlainSvgText& plain = computed.text;
    for (std::size_t i = 0; i < chain.size(); ++i) {
        const SvgNode& link = node(chain[i]);
        // The root must be an svg element, and only groups may stand between it and the text. A
        // text inside defs, a symbol, a link or a nested svg is therefore refused.
        const bool allowed = i == 0 ? link.IsSvg("svg") && link.Attribute("transform") == nullptr
                                    : link.IsSvg("g") || link.IsSvg("text") || link.IsSvg("tspan");
        if (!allowed || !ApplyElement(computed, link)) return std::nullopt;
        if (i > 0 && !link.IsSvg("tspan"))
            if (const std::string* transform = link.Attribute("transform")) {
                const std::optional<Affine> parsed = ParseSvgTransform(*transform);
                if (!parsed) return std::nullopt;
                // The outer transform stays on the left: for a group with A around a text with B
                // the result is A * B, which takes the text's user space into the root's.
                plain.transform = plain.transform * *parsed;
            }
    }
    // The anchor: the text's position, or its tspan's where it has one.
    for (const int at : chain) {
        const SvgNode& link = node(at);
        if (!link.IsSvg("text") && !link.IsSvg("tspan")) continue;
        // Shifts are not added to the anchor; even one on the text itself refuses it unless it is
        // zero.
        if (!IsZero(link.Attribute("dx")) || !IsZero(link.Attribute("dy"))) return std::nullopt;
        // Each coordinate is taken separately, and the tspan comes last in the chain. With x=10
        // y=20 on the text and only x=15 on its tspan, the anchor is (15, 20).
        for (const auto& [name, coordinate] : {std::pair{"x", &plain.x}, std::pair{"y", &plain.y}}) {
            const std::string* value = link.Attribute(name);
            if (value == nullptr) continue;
            const std::optional<double> parsed = ParsePlainLength(*value);
            if (!parsed) return std::nullopt;
            *coordinate = *parsed;
        }
    }
    plain.characters = characters;
    if (computed.paint == Paint::kCurrentColor) plain.fill = computed.color;
    // plain is a reference into computed, so without std::move the result would be copied.
    return std::move(plain);
}

namespace {

// The length of Unicode white space at text[at] in UTF-8, or 0.
std::size_t WhiteSpaceAt(std::string_view text, std::size_t at) {
    constexpr std::array<std::string_view, 18> kWide = {
        "\xC2\x85",     "\xC2\xA0",     "\xE1\x9A\x80", "\xE2\x80\x80", "\xE2\x80\x81", "\xE2\x80\x82",
        "\xE2\x80\x83", "\xE2\x80\x84", "\xE2\x80\x85", "\xE2\x80\x86", "\xE2\x80\x87", "\xE2\x80\x88",
        "\xE2\x80\x89", "\xE2\x80\x8A", "\xE2\x80\xA8", "\xE2\x80\xA9", "\xE2\x80\xAF", "\xE2\x81\x9F"};
    // Reads text[at] without a check, so at must be less than the text's size.
    const unsigned char c = static_cast<unsigned char>(text[at]);
    if (c == ' ' || (c >= 0x09 && c <= 0x0D)) return 1;
    if (text.substr(at).starts_with("\xE3\x80\x80")) return 3;
    for (const std::string_view wide : kWide)
        if (text.substr(at).starts_with(wide)) return wide.size();
    return 0;
}

}  // namespace

// Line ends are unified first. With preserve each line end or tab then becomes one blank and
// nothing is trimmed; without it the ends are trimmed and the inside is collapsed.
std::string SvgSpacesNormalized(std::string_view raw, bool preserve) {
    // Line ends as the XML reader of librsvg leaves them.
    std::string lines;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        // The "\r" of a "\r\n" pair is dropped and its "\n" kept, so the pair counts as one line
        // end; a lone "\r" becomes "\n".
        if (raw[i] == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n') continue;
        lines += raw[i] == '\r' ? '\n' : raw[i];
    }
    const std::string_view text = lines;
    std::string out;
    if (preserve) {
        for (const char c : text) out += c == '\n' || c == '\t' ? ' ' : c;
        return out;
    }
    std::size_t start = 0, end = text.size();
    while (start < end) {
        const std::size_t length = WhiteSpaceAt(text, start);
        if (length == 0) break;
        start += length;
    }
    // From the end: the last character that is no white space.
    std::size_t last = start;
    // Runs forwards because white space can take several bytes, which are easier to recognise from
    // the first one. For a text of white space alone last stays at start and the result is empty.
    for (std::size_t at = start; at < end;) {
        const std::size_t length = WhiteSpaceAt(text, at);
        if (length == 0) {
            // Steps over the continuation bytes, so that last falls behind a whole character and
            // never cuts one in two.
            std::size_t next = at + 1;
            while (next < end && (static_cast<unsigned char>(text[next]) & 0xC0) == 0x80) ++next;
            last = next;
            at = next;
        } else {
            at += length;
        }
    }
    end = last;
    for (std::size_t at = start; at < end; ++at) {
        const char c = text[at] == '\t' ? ' ' : text[at];
        // A line end vanishes without leaving a blank: "a\nb" becomes "ab". It does not interrupt
        // a run of blanks either, so "a \n b" becomes "a b".
        if (c == '\n') continue;
        if (c == ' ' && !out.empty() && out.back() == ' ') continue;
        out += c;
    }
    return out;
}

}  // namespace vivure
