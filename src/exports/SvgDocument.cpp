/*
 * Parses SVG text into a flat vector of nodes linked by index, and writes such a tree back as XML.
 * Reading runs in a fixed order: the characters of the whole text are checked, then come the
 * prolog, the root element with its contents, and whatever follows it. These steps share one
 * position, one line counter and one stack of namespace declarations, and the first failure fills
 * the error and ends the reading. Writing starts at node 0 and descends through the child indexes,
 * asking the caller's choices at each node what to leave out, hide or add.
 */
#include "exports/SvgDocument.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>

#include "foundation/CodePage850.h"

namespace vivure {
namespace {

// Deeper documents are refused rather than followed: the writers walk them.
constexpr std::size_t kDeepestNesting = 256;
// Counts elements and text nodes together. It also keeps node indexes far inside the range of int,
// the type in which parent and children are stored.
constexpr std::size_t kMostNodes = 1000000;

// Bytes from 0x80 up belong to multi-byte characters and all count as letters, so a name with an
// umlaut is read byte by byte without decoding it.
bool IsNameStart(unsigned char c) { return std::isalpha(c) || c == '_' || c == ':' || c >= 0x80; }
bool IsNameChar(unsigned char c) { return IsNameStart(c) || std::isdigit(c) || c == '-' || c == '.'; }
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Characters XML 1.0 allows.
bool IsXmlChar(char32_t c) {
    // The gap from 0xD800 to 0xDFFF keeps out surrogates, which Utf8Sequence decodes without
    // complaint.
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

// Length of the UTF-8 sequence at text[at] and its code point; 0 when broken.
std::size_t Utf8Sequence(std::string_view text, std::size_t at, char32_t& codePoint) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
    const unsigned char first = byte(0);
    // The leading bits of the first byte give the length: 110 means two bytes, 1110 three, 11110
    // four. A continuation byte (10...) in first place matches none of them and gives 0.
    std::size_t length = first < 0x80           ? 1
                         : (first >> 5) == 0x6  ? 2
                         : (first >> 4) == 0xE  ? 3
                         : (first >> 3) == 0x1E ? 4
                                                : 0;
    // Must come before the loop below, which reads length bytes without looking at the end of the
    // text.
    if (length == 0 || at + length > text.size()) return 0;
    // The shift leaves just the payload bits of the first byte: 0x1F for two bytes, 0x0F for
    // three, 0x07 for four. For C3 BC that is 3, and the loop makes it (3 << 6) | 0x3C = 0xFC,
    // "ü".
    codePoint = length == 1 ? first : first & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return 0;
        codePoint = (codePoint << 6) | (byte(i) & 0x3F);
    }
    // Indexed by length: the smallest code point that needs that many bytes. C0 80 decodes to 0,
    // which is below 0x80, so this overlong form is refused.
    constexpr std::array<char32_t, 5> kSmallest = {0, 0, 0x80, 0x800, 0x10000};
    if (codePoint < kSmallest[length]) return 0;
    return length;
}

// One namespace declaration in force. An empty prefix stands for the default namespace, declared
// by a plain xmlns.
struct Scope {
    std::string prefix;
    std::string uri;
};

// Serves for one reading: position, line and scopes are not reset, and Read moves the document out
// at its end. It keeps a view of the text and a reference to the error, so both must outlive it.
class Reader {
public:
    Reader(std::string_view text, SvgReadError& error) : text_(text), error_(error) {}

    std::optional<SvgDocument> Read() {
        // Goes first because the later steps work on bytes and rely on valid UTF-8; Name, for one,
        // takes any byte from 0x80 up unexamined.
        if (!CheckCharacters()) return std::nullopt;
        if (text_.substr(0, 3) == "\xEF\xBB\xBF") at_ = 3;
        if (!Prolog()) return std::nullopt;
        if (at_ >= text_.size() || text_[at_] != '<') {
            Fail("kein Wurzelelement");
            return std::nullopt;
        }
        if (!Element()) return std::nullopt;
        if (!Epilog()) return std::nullopt;
        const SvgNode& root = document_.Root();
        // Asked after the whole text has been read, so notSvg is set just for a text that passed
        // every other check. The namespace counts, not the prefix: "svg:svg" passes if its prefix
        // is bound to the SVG namespace.
        if (root.localName != "svg" || root.space != kSvgNamespace) {
            error_ = {1, "kein SVG-Dokument (das Wurzelelement ist nicht svg im SVG-Namensraum)", true};
            return std::nullopt;
        }
        return std::move(document_);
    }

private:
    // Returns false so that a bool method can report and leave in one statement. The line is the
    // one reached so far, so whether a caller advances before or after a check decides which line
    // is reported.
    bool Fail(const std::string& text) {
        error_ = {line_, text, false};
        return false;
    }

    bool CheckCharacters() {
        // Has its own count, since line_ belongs to the parsing that starts after this pass.
        int line = 1;
        for (std::size_t at = 0; at < text_.size();) {
            char32_t c = 0;
            const std::size_t length = Utf8Sequence(text_, at, c);
            if (length == 0 || !IsXmlChar(c)) {
                error_ = {line, length == 0 ? "kein gültiges UTF-8" : "ein Steuerzeichen, das XML nicht erlaubt",
                          false};
                return false;
            }
            if (c == '\n') ++line;
            at += length;
        }
        return true;
    }

    bool StartsWith(std::string_view word) const { return text_.substr(at_, word.size()) == word; }

    // Line ends are counted in the stretch passed over, so code that may cross one has to move
    // through here and not change at_ itself. The end is clamped to the text, which keeps the
    // substr calls at at_ valid.
    void Advance(std::size_t count) {
        const std::size_t end = std::min(text_.size(), at_ + count);
        line_ += static_cast<int>(std::count(text_.begin() + static_cast<std::ptrdiff_t>(at_),
                                             text_.begin() + static_cast<std::ptrdiff_t>(end), '\n'));
        at_ = end;
    }

    void SkipBlanks() {
        while (at_ < text_.size() && IsBlank(text_[at_])) Advance(1);
    }

    // Moves past the next occurrence of end; false when there is none.
    bool SkipPast(std::string_view end, std::string_view* skipped = nullptr) {
        // On failure neither the position nor *skipped changes. The skipped part is a view into
        // the text and leaves out the end mark.
        const std::size_t found = text_.find(end, at_);
        if (found == std::string_view::npos) return false;
        if (skipped) *skipped = text_.substr(at_, found - at_);
        Advance(found + end.size() - at_);
        return true;
    }

    // Moves at_ directly, which is sound because no name character is a line end. On failure
    // nothing has moved.
    bool Name(std::string& name) {
        const std::size_t start = at_;
        if (at_ >= text_.size() || !IsNameStart(static_cast<unsigned char>(text_[at_]))) return false;
        while (at_ < text_.size() && IsNameChar(static_cast<unsigned char>(text_[at_]))) ++at_;
        name.assign(text_.substr(start, at_ - start));
        return true;
    }

    // A comment, a processing instruction or (before the root) the document type.
    bool Markup(bool prolog) {
        if (StartsWith("<!--")) {
            if (!SkipPast("-->")) return Fail("Kommentar ohne Ende");
            return true;
        }
        if (StartsWith("<?")) {
            Advance(2);
            std::string target;
            if (!Name(target)) return Fail("Verarbeitungsanweisung ohne Namen");
            std::string_view body;
            if (!SkipPast("?>", &body)) return Fail("Verarbeitungsanweisung ohne Ende");
            // Refused and not skipped, because dropping the reference would silently change how
            // the drawing looks.
            if (target == "xml-stylesheet") return Fail("Verweis auf ein Stylesheet (xml-stylesheet)");
            if (target == "xml" && !DeclaredUtf8(body)) return Fail("andere Zeichenkodierung als UTF-8");
            return true;
        }
        if (prolog && StartsWith("<!DOCTYPE")) return DocumentType();
        return Fail("unerwartetes Zeichen");
    }

    static bool DeclaredUtf8(std::string_view declaration) {
        // Without an encoding the declaration passes, as XML then assumes UTF-8. The 8 below is
        // the length of "encoding", and the comparison ignores case, so "UTF-8" and "utf-8" both
        // pass.
        const std::size_t at = declaration.find("encoding");
        if (at == std::string_view::npos) return true;
        std::string rest(declaration.substr(at + 8));
        for (char& c : rest) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return rest.find("utf-8") != std::string::npos || rest.find("utf8") != std::string::npos;
    }

    // Skipped, with the names it declares: an entity declared there could
    // carry any text into the document past every check.
    bool DocumentType() {
        const std::size_t start = at_;
        char quote = 0;
        int brackets = 0;
        // Steps through Advance so that line_ stays right across a declaration of several lines.
        for (; at_ < text_.size(); Advance(1)) {
            const char c = text_[at_];
            // Inside quotes, brackets and > are plain characters, and just the quote that opened
            // the string closes it.
            if (quote) {
                if (c == quote) quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '[') {
                ++brackets;
            } else if (c == ']') {
                // A > ends the declaration only outside the brackets. In <!DOCTYPE svg [<!ELEMENT
                // a ANY>]> the first > is met with brackets at 1 and passed over; the last one is
                // met at 0.
                --brackets;
            } else if (c == '>' && brackets <= 0) {
                Advance(1);
                const std::string_view declaration = text_.substr(start, at_ - start);
                if (declaration.find("<!ENTITY") != std::string_view::npos)
                    return Fail("Entity-Deklaration in der Dokumenttypdeklaration");
                return true;
            }
        }
        return Fail("Dokumenttypdeklaration ohne Ende");
    }

    bool Prolog() {
        for (;;) {
            SkipBlanks();
            // Stopping here is no verdict on what follows: at the end of the text or at stray
            // characters it also returns true, and Read then checks for the < of the root.
            if (at_ >= text_.size() || !StartsWith("<") || (!StartsWith("<?") && !StartsWith("<!"))) return true;
            if (!Markup(true)) return false;
        }
    }

    bool Epilog() {
        for (;;) {
            SkipBlanks();
            if (at_ >= text_.size()) return true;
            // Asks for "<!--" and not merely "<!", so a document type after the root is refused
            // here.
            if (!StartsWith("<?") && !StartsWith("<!--")) return Fail("Text nach dem Wurzelelement");
            if (!Markup(false)) return false;
        }
    }

    // &amp; and its four siblings and character references; no other entity.
    bool Decode(std::string_view raw, std::string& out) {
        // Each character of raw is looked at once and the output is not scanned again: "&amp;lt;"
        // becomes the text "&lt;", not "<".
        for (std::size_t i = 0; i < raw.size(); ++i) {
            if (raw[i] != '&') {
                out += raw[i];
                continue;
            }
            const std::size_t end = raw.find(';', i);
            if (end == std::string_view::npos) return Fail("& ohne ;");
            const std::string_view entity = raw.substr(i + 1, end - i - 1);
            constexpr std::array<std::pair<std::string_view, char>, 5> kNamed = {
                {{"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}}};
            const auto named = std::find_if(kNamed.begin(), kNamed.end(),
                                            [&](const auto& pair) { return pair.first == entity; });
            if (named != kNamed.end()) {
                out += named->second;
            } else if (entity.size() >= 2 && entity[0] == '#') {
                const bool hex = entity[1] == 'x';
                const std::string_view digits = entity.substr(hex ? 2 : 1);
                // Eight digits are the most that cannot overflow 32 bits: hex FFFFFFFF just fits.
                // A longer number could wrap round to an allowed character.
                if (digits.empty() || digits.size() > 8)
                    return Fail("falscher Zeichenverweis &" + std::string(entity) + ";");
                char32_t value = 0;
                for (const char c : digits) {
                    const int digit = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                                      : hex && std::isxdigit(static_cast<unsigned char>(c))
                                          ? std::tolower(static_cast<unsigned char>(c)) - 'a' + 10
                                          : -1;
                    if (digit < 0) return Fail("falscher Zeichenverweis &" + std::string(entity) + ";");
                    // For "&#xE4;" the digits give 14, then 14 * 16 + 4 = 228, which is "ä".
                    value = value * (hex ? 16 : 10) + static_cast<char32_t>(digit);
                }
                // CheckCharacters saw just the digits of the reference, so the character they name
                // has to be checked here: "&#1;" is refused.
                if (!IsXmlChar(value)) return Fail("falscher Zeichenverweis &" + std::string(entity) + ";");
                AppendUtf8(out, value);
            } else {
                return Fail("unbekannte Entity &" + std::string(entity) + ";");
            }
            // Leaves i on the semicolon; the loop's ++i then steps past it.
            i = end;
        }
        return true;
    }

    // Searches from the innermost declaration outwards, so an inner one hides an outer one of the
    // same prefix. An undeclared prefix is no error and gives an empty namespace.
    std::string Resolve(std::string_view prefix) const {
        if (prefix == "xml") return "http://www.w3.org/XML/1998/namespace";
        for (auto scope = scopes_.rbegin(); scope != scopes_.rend(); ++scope)
            if (scope->prefix == prefix) return scope->uri;
        return {};
    }

    // Appends in document order, so a parent has a smaller index than its children. Links are
    // indexes because push_back may move the nodes in memory. At the limit nothing is added and -1
    // comes back.
    int AddNode(SvgNode node) {
        if (document_.nodes.size() >= kMostNodes) return -1;
        document_.nodes.push_back(std::move(node));
        const int index = static_cast<int>(document_.nodes.size()) - 1;
        const int parent = document_.nodes.back().parent;
        if (parent >= 0) document_.nodes[static_cast<std::size_t>(parent)].children.push_back(index);
        return index;
    }

    // Joins text to the node before it when both are neighbours under one parent:
    // "a<![CDATA[b]]>c" becomes one node "abc", which keeps the line of its first piece. It needs
    // at least one node, which Element ensures by adding the root first.
    void AddText(int parent, std::string text, int line) {
        if (text.empty()) return;
        SvgNode& last = document_.nodes.back();
        if (last.kind == SvgNode::Kind::kText && last.parent == parent &&
            document_.nodes[static_cast<std::size_t>(parent)].children.back() ==
                static_cast<int>(document_.nodes.size()) - 1) {
            last.text += text;
            return;
        }
        SvgNode node;
        node.kind = SvgNode::Kind::kText;
        node.text = std::move(text);
        node.parent = parent;
        node.line = line;
        AddNode(std::move(node));
    }

    // The root element and everything in it, without recursion.
    bool Element() {
        // Indexes of the elements whose end tag is still to come, innermost last. Read starts this
        // loop at a < that opens neither a comment nor a declaration, and the loop ends once the
        // stack is empty, so the text and CDATA branches can use open.back().
        std::vector<int> open;
        // Runs parallel to open: the size scopes_ had before each open element declared its own
        // namespaces.
        std::vector<std::size_t> scopeMarks;
        do {
            if (StartsWith("</")) {
                Advance(2);
                std::string name;
                if (!Name(name)) return Fail("Endtag ohne Namen");
                SkipBlanks();
                if (!StartsWith(">")) return Fail("Endtag ohne >");
                Advance(1);
                if (open.empty()) return Fail("Endtag </" + name + "> ohne Starttag");
                if (name != document_.nodes[static_cast<std::size_t>(open.back())].name)
                    return Fail("Endtag </" + name + "> passt nicht zu <" +
                                document_.nodes[static_cast<std::size_t>(open.back())].name + ">");
                open.pop_back();
                // Drops what the closed element declared, so its siblings see the declarations of
                // the parent again.
                scopes_.resize(scopeMarks.back());
                scopeMarks.pop_back();
            } else if (StartsWith("<!--") || StartsWith("<?")) {
                if (!Markup(false)) return false;
            } else if (StartsWith("<![CDATA[")) {
                Advance(9);
                const int line = line_;
                std::string_view data;
                if (!SkipPast("]]>", &data)) return Fail("CDATA-Abschnitt ohne Ende");
                AddText(open.back(), std::string(data), line);
            } else if (StartsWith("<!")) {
                return Fail("unerwartete Deklaration");
            } else if (StartsWith("<")) {
                bool empty = false;
                const int index = StartTag(open.empty() ? -1 : open.back(), empty);
                if (index < 0) return false;
                if (!empty) {
                    // An empty element never goes on the stack, so it is not counted here.
                    if (open.size() >= kDeepestNesting) return Fail("zu tief verschachtelt");
                    open.push_back(index);
                    // StartTag has already pushed the declarations, so their number is taken off
                    // to get the size before them.
                    scopeMarks.push_back(scopes_.size() - pendingScopes_);
                } else {
                    // An empty element has no end tag to drop its declarations, so they go at
                    // once.
                    scopes_.resize(scopes_.size() - pendingScopes_);
                }
                pendingScopes_ = 0;
            } else {
                const std::size_t end = text_.find('<', at_);
                if (end == std::string_view::npos) return Fail("Dokument endet mitten in einem Element");
                const std::string_view raw = text_.substr(at_, end - at_);
                if (raw.find("]]>") != std::string_view::npos) return Fail("]]> im Text");
                const int line = line_;
                std::string decoded;
                // Decoded before Advance, so a wrong entity is reported with the line on which
                // this run of text begins.
                if (!Decode(raw, decoded)) return false;
                Advance(end - at_);
                AddText(open.back(), std::move(decoded), line);
            }
            if (!open.empty() && at_ >= text_.size()) return Fail("Dokument endet mitten in einem Element");
        } while (!open.empty());
        return true;
    }

    // The node's index, or -1 after Fail.
    int StartTag(int parent, bool& empty) {
        SvgNode node;
        node.parent = parent;
        node.line = line_;
        Advance(1);
        // The comma sets the result to -1. Fail's own false would convert to 0, the index of the
        // root, and pass for success.
        if (!Name(node.name)) return Fail("Element ohne Namen"), -1;
        std::size_t declared = 0;
        for (;;) {
            const std::size_t before = at_;
            SkipBlanks();
            if (StartsWith("/>")) {
                Advance(2);
                empty = true;
                break;
            }
            if (StartsWith(">")) {
                Advance(1);
                break;
            }
            // No blank was skipped and the tag does not end, so an attribute touches what precedes
            // it, as in a="1"b="2".
            if (at_ == before) return Fail("Leerzeichen vor dem Attribut fehlt"), -1;
            std::string name;
            if (!Name(name)) return Fail("falsches Attribut"), -1;
            SkipBlanks();
            if (!StartsWith("=")) return Fail("Attribut " + name + " ohne Wert"), -1;
            Advance(1);
            SkipBlanks();
            if (at_ >= text_.size() || (text_[at_] != '"' && text_[at_] != '\''))
                return Fail("Attributwert ohne Anführungszeichen"), -1;
            const char quote = text_[at_];
            const std::size_t end = text_.find(quote, at_ + 1);
            if (end == std::string_view::npos) return Fail("Attributwert ohne Ende"), -1;
            const std::string_view raw = text_.substr(at_ + 1, end - at_ - 1);
            if (raw.find('<') != std::string_view::npos) return Fail("< in einem Attributwert"), -1;
            std::string value;
            if (!Decode(raw, value)) return -1;
            // Line ends and tabs in a value read as blanks, as XML says.
            for (char& c : value)
                if (c == '\n' || c == '\r' || c == '\t') c = ' ';
            Advance(end + 1 - at_);
            for (const auto& [existing, unused] : node.attributes)
                if (existing == name) return Fail("Attribut " + name + " doppelt"), -1;
            // Pushed while the attributes are read, so declarations are in place before the
            // element's own name is resolved below. They stay among the attributes too and are
            // written back with them. The 6 is the length of "xmlns:".
            if (name == "xmlns" || name.starts_with("xmlns:")) {
                scopes_.push_back({name == "xmlns" ? std::string() : name.substr(6), value});
                ++declared;
            }
            node.attributes.emplace_back(std::move(name), std::move(value));
        }
        pendingScopes_ = declared;
        const std::size_t colon = node.name.find(':');
        node.localName = colon == std::string::npos ? node.name : node.name.substr(colon + 1);
        node.space = Resolve(colon == std::string::npos ? std::string_view()
                                                        : std::string_view(node.name).substr(0, colon));
        const int index = AddNode(std::move(node));
        if (index < 0) return Fail("zu viele Elemente"), -1;
        return index;
    }

    std::string_view text_;
    SvgReadError& error_;
    std::size_t at_ = 0;
    int line_ = 1;
    SvgDocument document_;
    std::vector<Scope> scopes_;
    // Number of declarations the last start tag pushed onto scopes_. Element reads it straight
    // after StartTag, to set the mark or drop them, and then resets it.
    std::size_t pendingScopes_ = 0;
};

}  // namespace

// Compares the namespace instead of the prefix, so "rect" and "svg:rect" both match "rect" where
// they are bound to SVG. A text node never matches.
bool SvgNode::IsSvg(std::string_view local) const {
    return kind == Kind::kElement && localName == local && space == kSvgNamespace;
}

// Compares the full name as written, so "href" does not find "xlink:href". The pointer leads into
// this node and is lost when its attributes change.
const std::string* SvgNode::Attribute(std::string_view attributeName) const {
    for (const auto& [name, value] : attributes)
        if (name == attributeName) return &value;
    return nullptr;
}

// The document holds its own copies of names, values and texts, so it may outlive the text it was
// read from.
std::optional<SvgDocument> ReadSvgDocument(std::string_view text, SvgReadError& error) {
    return Reader(text, error).Read();
}

// An override writes straight into the output and has to do its own escaping.
void SvgWriteChoices::Text(int, const SvgNode& text, std::string& out) const { AppendEscapedText(out, text.text); }

namespace {

// What a stripped element goes without: its geometry and its picture.
bool IsStrippedAttribute(std::string_view name) {
    // The prefix is ignored, so "href" and "xlink:href" are both left out.
    const std::size_t colon = name.find(':');
    const std::string_view local = colon == std::string_view::npos ? name : name.substr(colon + 1);
    return local == "d" || local == "points" || local == "href";
}

// Calls itself for each child; for a document from the reader the nesting limit bounds the depth.
void WriteNode(const SvgDocument& document, int index, std::string& out, const SvgWriteChoices& choices) {
    const SvgNode& node = document.nodes[static_cast<std::size_t>(index)];
    // Texts leave here, so the choices below are asked about elements alone.
    if (node.kind == SvgNode::Kind::kText) {
        choices.Text(index, node, out);
        return;
    }
    if (choices.Omitted(index)) return;
    const bool hidden = choices.Hidden(index);
    const bool stripped = choices.Stripped(index);
    out += '<';
    out += node.name;
    bool styled = false;
    for (const auto& [name, value] : node.attributes) {
        if ((stripped && IsStrippedAttribute(name)) || choices.SkippedAttribute(index, name)) continue;
        out += ' ';
        out += name;
        out += "=\"";
        AppendEscapedAttribute(out, value);
        // Added to the existing style because an element may not carry the attribute twice.
        // "fill:red" becomes "fill:red;display:none", where the later declaration takes precedence
        // over an earlier display.
        if (hidden && name == "style") {
            out += ";display:none";
            styled = true;
        }
        out += '"';
    }
    // Also reached when the element had a style that SkippedAttribute left out.
    if (hidden && !styled) out += " style=\"display:none\"";
    // The tag is still open at this point, so what is written here can be further attributes, each
    // with its own leading blank.
    choices.AfterAttributes(index, out);
    const std::string appended = choices.Appended(index);
    // Elements read as <g></g> and as <g/> are both written as <g/>, unless something is appended.
    if (node.children.empty() && appended.empty()) {
        out += "/>";
        return;
    }
    out += '>';
    for (const int child : node.children) WriteNode(document, child, out, choices);
    out += appended;
    out += "</";
    out += node.name;
    out += '>';
}

}  // namespace

void WriteSvgDocument(const SvgDocument& document, std::string& out, const SvgWriteChoices& choices) {
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    // Node 0 is the root, so the document must hold at least one node. The output is appended to
    // out, which is not cleared.
    WriteNode(document, 0, out, choices);
    out += '\n';
}

// Adds a hyphen until no element has the id: with "a" and "a-" taken the result is "a--". Each try
// goes through all nodes, and it ends because they are finite.
std::string FreeId(const SvgDocument& document, std::string id) {
    const auto taken = [&](const std::string& candidate) {
        for (const SvgNode& node : document.nodes)
            if (const std::string* own = node.Attribute("id"); own && *own == candidate) return true;
        return false;
    };
    while (taken(id)) id += "-";
    return id;
}

// The made-up id comes from the node's index, so it repeats as long as the document is unchanged:
// element 7 gets "vivure-7" if that is free. It is just returned; the document is not given it.
std::string IdToMeasureBy(const SvgDocument& document, int element) {
    if (const std::string* id = document.nodes[static_cast<std::size_t>(element)].Attribute("id")) return *id;
    return FreeId(document, "vivure-" + std::to_string(element));
}

void AppendEscapedText(std::string& out, std::string_view text) {
    for (const char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            // Escaping > as well keeps "]]>" out of the written text, where XML forbids it and
            // Element refuses it.
            case '>': out += "&gt;"; break;
            default: out += c;
        }
    }
}

void AppendEscapedAttribute(std::string& out, std::string_view value) {
    for (const char c : value) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            // WriteNode puts values in double quotes whichever quote the source used, so an
            // apostrophe can stay as it is.
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
}

}  // namespace vivure
