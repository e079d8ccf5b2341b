#pragma once
// An SVG file as a tree of elements and texts, read by our own small XML
// reader and written back in one plain form: no document type, no entity
// but the five of XML, no comment. What librsvg is handed is exactly what
// was read and checked here.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vivure {

struct SvgNode {
    enum class Kind : uint8_t { kElement, kText };
    Kind kind = Kind::kElement;
    std::string name;  // as written, with its prefix
    std::string localName;
    std::string space;                                            // the element's namespace
    std::vector<std::pair<std::string, std::string>> attributes;  // values decoded
    std::string text;                                             // a text node's characters, decoded
    std::vector<int> children;
    int parent = -1;
    int line = 0;

    bool IsSvg(std::string_view local) const;
    // The value of the attribute of that name, or none.
    const std::string* Attribute(std::string_view attributeName) const;
};

struct SvgDocument {
    std::vector<SvgNode> nodes;  // the root element first
    const SvgNode& Root() const { return nodes.front(); }
};

inline constexpr std::string_view kSvgNamespace = "http://www.w3.org/2000/svg";
inline constexpr std::string_view kXIncludeNamespace = "http://www.w3.org/2001/XInclude";

struct SvgReadError {
    int line = 0;
    std::string text;     // UTF-8, German
    bool notSvg = false;  // well formed, but no SVG document
};

// The document of UTF-8 text, or why it is none.
std::optional<SvgDocument> ReadSvgDocument(std::string_view text, SvgReadError& error);

// How a document is written back: per element whether it is drawn, and
// the characters of each text node.
class SvgWriteChoices {
public:
    virtual ~SvgWriteChoices() = default;
    // Left out with all it holds.
    virtual bool Omitted(int /*element*/) const { return false; }
    // Not drawn (display:none); its geometry and pictures left out where
    // stripped, as nothing refers to them.
    virtual bool Hidden(int /*element*/) const { return false; }
    virtual bool Stripped(int /*element*/) const { return false; }
    virtual bool SkippedAttribute(int /*element*/, std::string_view /*name*/) const { return false; }
    // Written after the element's attributes.
    virtual void AfterAttributes(int /*element*/, std::string& /*out*/) const {}
    // Elements written after the element's children.
    virtual std::string Appended(int /*element*/) const { return {}; }
    virtual void Text(int node, const SvgNode& text, std::string& out) const;
};
void WriteSvgDocument(const SvgDocument& document, std::string& out, const SvgWriteChoices& choices = {});

// Characters of XML text and attribute values as written (&, <, > and the
// quote escaped; tab and line ends as character references in attributes).
void AppendEscapedText(std::string& out, std::string_view text);
void AppendEscapedAttribute(std::string& out, std::string_view value);

// The element's id, or one that no element of the document has, the same
// for the element every time: to measure it by.
std::string IdToMeasureBy(const SvgDocument& document, int element);
// The id, or one made from it, that no element of the document has.
std::string FreeId(const SvgDocument& document, std::string id);

}  // namespace vivure
