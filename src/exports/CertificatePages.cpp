#include "exports/CertificatePages.h"

#include <algorithm>
#include <array>
#include <set>

#include "exports/TemplateReferences.h"

namespace vivure {
namespace {

// Drawn only where something refers to them, never in place.
constexpr std::array<std::string_view, 16> kUndrawnElements = {
    "defs",   "symbol", "clipPath", "mask",  "pattern", "marker",   "linearGradient", "radialGradient",
    "filter", "style",  "script",   "title", "desc",    "metadata", "font",           "foreignObject"};
constexpr std::array<std::string_view, 4> kContainers = {"svg", "g", "a", "switch"};
// Properties that draw a group as one picture: its parts cannot be drawn apart.
constexpr std::array<std::string_view, 5> kGroupEffects = {"opacity", "filter", "mask", "mix-blend-mode", "isolation"};

bool Among(std::string_view name, const auto& names) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

bool DeclaresGroupEffect(std::string_view css) {
    const std::string plain = Lower(CssUnescaped(css));
    for (const std::string_view property : kGroupEffects)
        for (std::size_t at = plain.find(property); at != std::string::npos; at = plain.find(property, at + 1)) {
            const bool startsWord = at == 0 ||
                                    !(std::isalnum(static_cast<unsigned char>(plain[at - 1])) || plain[at - 1] == '-');
            std::size_t after = at + property.size();
            while (after < plain.size() && std::isspace(static_cast<unsigned char>(plain[after]))) ++after;
            if (startsWord && after < plain.size() && plain[after] == ':') return true;
        }
    return false;
}

bool HasGroupEffect(const SvgNode& node) {
    for (const auto& [name, value] : node.attributes) {
        if (name == "style" && DeclaresGroupEffect(value)) return true;
        if (Among(name, kGroupEffects) && !(name == "opacity" && (value == "1" || value == "1.0")) && value != "none" &&
            value != "auto" && value != "normal")
            return true;
    }
    return false;
}

// The ids every "#id" and "url(#id)" of the document names.
std::set<std::string> ReferredIds(const SvgDocument& document) {
    std::set<std::string> ids;
    const auto scan = [&](std::string_view value) {
        const std::string plain = CssUnescaped(value);
        for (std::size_t at = plain.find('#'); at != std::string::npos; at = plain.find('#', at + 1)) {
            std::size_t end = at + 1;
            while (end < plain.size() && plain[end] != ')' && plain[end] != '"' && plain[end] != '\'' &&
                   !std::isspace(static_cast<unsigned char>(plain[end])))
                ++end;
            ids.insert(plain.substr(at + 1, end - at - 1));
        }
    };
    for (const SvgNode& node : document.nodes) {
        for (const auto& [name, value] : node.attributes) scan(value);
        if (node.kind == SvgNode::Kind::kText && node.parent >= 0 &&
            document.nodes[static_cast<std::size_t>(node.parent)].IsSvg("style"))
            scan(node.text);
    }
    return ids;
}

class Planner {
public:
    Planner(const SvgDocument& document, const Competition& competition)
        : document_(document),
          competition_(competition),
          dynamic_(document.nodes.size(), false),
          unitOf_(document.nodes.size(), -1) {}

    std::vector<PageLayer> Run() {
        MarkDynamicTexts();
        std::vector<int> units;  // the root alone, drawn for each certificate, where the parts cannot be apart
        if (CanDrawApart()) {
            Units(0, units);
        } else {
            units = {0};
            dynamic_[0] = true;
        }
        for (std::size_t u = 0; u < units.size(); ++u) MarkUnit(units[u], static_cast<int>(u));
        std::vector<PageLayer> layers;
        for (std::size_t first = 0; first < units.size();) {
            const bool perCertificate = dynamic_[static_cast<std::size_t>(units[first])];
            std::size_t last = first;
            while (last + 1 < units.size() && dynamic_[static_cast<std::size_t>(units[last + 1])] == perCertificate)
                ++last;
            layers.push_back(Layer(perCertificate, static_cast<int>(first), static_cast<int>(last)));
            first = last + 1;
        }
        return layers;
    }

private:
    const SvgNode& Node(int index) const { return document_.nodes[static_cast<std::size_t>(index)]; }

    bool Undrawn(const SvgNode& node) const {
        return node.kind == SvgNode::Kind::kElement &&
               (node.space != kSvgNamespace || Among(node.localName, kUndrawnElements));
    }

    // A text element is of each certificate when a placeholder in it is.
    void MarkDynamicTexts() {
        for (std::size_t i = 0; i < document_.nodes.size(); ++i) {
            const SvgNode& node = document_.nodes[i];
            if (node.kind != SvgNode::Kind::kText) continue;
            bool own = false;
            ForEachPlaceholder(node.text, [&](std::size_t, std::size_t, std::string_view name) {
                const std::optional<Placeholder> placeholder = PlaceholderNamed(name);
                if (placeholder && placeholder->scope == PlaceholderScope::kCertificate) own = true;
            });
            if (!own) continue;
            for (int at = node.parent; at >= 0; at = Node(at).parent)
                if (Node(at).IsSvg("text")) {
                    dynamic_[static_cast<std::size_t>(at)] = true;
                    break;
                }
        }
    }

    // False when a text of each certificate sits in a group drawn as one
    // picture, in something not drawn in place, or is referred to.
    bool CanDrawApart() const {
        for (const SvgNode& node : document_.nodes)
            if (node.IsSvg("style") && !node.children.empty())
                for (const int child : node.children)
                    if (DeclaresGroupEffect(Node(child).text)) return false;
        const std::set<std::string> referred = ReferredIds(document_);
        for (std::size_t i = 0; i < document_.nodes.size(); ++i) {
            if (!dynamic_[i]) continue;
            for (int at = static_cast<int>(i); at >= 0; at = Node(at).parent) {
                const SvgNode& node = Node(at);
                if (Undrawn(node) || node.IsSvg("switch") || HasGroupEffect(node)) return false;
                if (const std::string* id = node.Attribute("id"); id && referred.count(*id)) return false;
            }
            if (ReferredInside(static_cast<int>(i), referred)) return false;
        }
        return true;
    }

    bool ReferredInside(int index, const std::set<std::string>& referred) const {
        for (const int child : Node(index).children) {
            const std::string* id = Node(child).Attribute("id");
            if ((id && referred.count(*id)) || ReferredInside(child, referred)) return true;
        }
        return false;
    }

    bool HoldsDynamic(int index) const {
        if (dynamic_[static_cast<std::size_t>(index)]) return true;
        for (const int child : Node(index).children)
            if (HoldsDynamic(child)) return true;
        return false;
    }

    // What is drawn, in drawing order: whole parts, and the containers that
    // hold a text of each certificate opened up.
    void Units(int index, std::vector<int>& units) const {
        for (const int child : Node(index).children) {
            const SvgNode& node = Node(child);
            if (node.kind != SvgNode::Kind::kElement || Undrawn(node)) continue;
            if (Among(node.localName, kContainers) && !dynamic_[static_cast<std::size_t>(child)] && HoldsDynamic(child))
                Units(child, units);
            else
                units.push_back(child);
        }
    }

    void MarkUnit(int index, int unit) {
        unitOf_[static_cast<std::size_t>(index)] = unit;
        for (const int child : Node(index).children) MarkUnit(child, unit);
    }

    class Choices : public SvgWriteChoices {
    public:
        Choices(const Planner& planner, int first, int last, bool strip, std::vector<PagePiece>* pieces)
            : planner_(planner), first_(first), last_(last), strip_(strip), pieces_(pieces) {}

        bool Hidden(int element) const override {
            const int unit = planner_.unitOf_[static_cast<std::size_t>(element)];
            const int parentUnit = Parent(element) >= 0 ? planner_.unitOf_[static_cast<std::size_t>(Parent(element))]
                                                        : -1;
            // Only the top of a part carries it; what is inside goes with it.
            return unit >= 0 && unit != parentUnit && (unit < first_ || unit > last_);
        }
        bool Stripped(int element) const override {
            if (!strip_) return false;
            const int unit = planner_.unitOf_[static_cast<std::size_t>(element)];
            if (unit < 0 || (unit >= first_ && unit <= last_)) return false;
            // Referred to from what is drawn: kept whole.
            for (int at = element; at >= 0; at = Parent(at))
                if (planner_.Undrawn(planner_.Node(at))) return false;
            return true;
        }
        void Text(int node, const SvgNode& text, std::string& out) const override {
            const int unit = planner_.unitOf_[static_cast<std::size_t>(node)];
            const bool drawn = unit < 0 || (unit >= first_ && unit <= last_);
            std::size_t done = 0;
            ForEachPlaceholder(text.text, [&](std::size_t start, std::size_t length, std::string_view name) {
                const std::optional<Placeholder> placeholder = PlaceholderNamed(name);
                if (!placeholder || !drawn || !InsideText(node)) return;
                AppendEscapedText(out, std::string_view(text.text).substr(done, start - done));
                done = start + length;
                if (placeholder->scope == PlaceholderScope::kCompetition || pieces_ == nullptr) {
                    AppendEscapedText(out, CompetitionValue(*placeholder, planner_.competition_));
                    return;
                }
                pieces_->push_back({std::move(out), placeholder});
                out.clear();
            });
            AppendEscapedText(out, std::string_view(text.text).substr(done));
        }

    private:
        int Parent(int index) const { return planner_.Node(index).parent; }
        bool InsideText(int index) const {
            for (int at = Parent(index); at >= 0; at = Parent(at))
                if (planner_.Node(at).IsSvg("text")) return true;
            return false;
        }
        const Planner& planner_;
        int first_, last_;
        bool strip_;
        std::vector<PagePiece>* pieces_;
    };

    PageLayer Layer(bool perCertificate, int first, int last) const {
        PageLayer layer;
        layer.perCertificate = perCertificate;
        if (!perCertificate) {
            WriteSvgDocument(document_, layer.svg, Choices(*this, first, last, false, nullptr));
            return layer;
        }
        std::string rest;
        WriteSvgDocument(document_, rest, Choices(*this, first, last, true, &layer.pieces));
        layer.pieces.push_back({std::move(rest), std::nullopt});
        return layer;
    }

    const SvgDocument& document_;
    const Competition& competition_;
    std::vector<bool> dynamic_;  // the text elements of each certificate (or the root)
    std::vector<int> unitOf_;    // the part of the drawing order each node belongs to, -1 for none
};

}  // namespace

std::vector<PageLayer> PlanPageLayers(const SvgDocument& document, const Competition& competition) {
    return Planner(document, competition).Run();
}

std::string LayerSvg(const PageLayer& layer, const CertificateSubject& subject) {
    std::string svg;
    for (const PagePiece& piece : layer.pieces) {
        svg += piece.literal;
        if (piece.slot) AppendEscapedText(svg, PlaceholderValue(*piece.slot, subject));
    }
    return svg;
}

}  // namespace vivure
