/*
 * Splits a certificate template into layers, so that what all certificates share is kept apart
 * from what differs, and writes a layer's text for one certificate. Planner marks the texts that
 * hold a certificate placeholder, cuts the drawing into units in drawing order and joins
 * neighbouring units of one kind into a layer. A layer is a list of pieces: literal text, slots
 * for values and points where a text's transform belongs. LayerText joins these pieces for a
 * subject, and FitValues collects the values that decide the width of one text.
 */
#include "exports/CertificatePages.h"

#include <algorithm>
#include <array>
#include <charconv>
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

// Looks for a property name that starts a word and is followed by a colon, so "opacity : 0.5"
// counts but "fill-opacity:0.5" does not, as a hyphen stands before the name. The value is not
// looked at: "opacity:1" counts too, which at worst keeps the template from being split.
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
        // As attributes, these values leave the drawing as it is and do not stop a split. The
        // comparison is by spelling, so an opacity of "1.00" still counts as an effect.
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
        // Every '#' starts a name that runs to a bracket, quote or space: "url(#a)" gives "a". A
        // colour such as "#000000" lands in the set as well; a name too many can only make the
        // plan more cautious.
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

// Plans the layers of one document in steps that fill vectors indexed by node, or by unit for
// keptUnit_. Later steps and the nested Choices read these marks, so the order of the calls in Run
// and DrawingUnits must hold. Document and competition are kept by reference and must outlive the
// planner.
class Planner {
public:
    Planner(const SvgDocument& document, const Competition& competition)
        : document_(document),
          competition_(competition),
          dynamic_(document.nodes.size(), false),
          unitOf_(document.nodes.size(), -1),
          fitted_(document.nodes.size(), false) {}

    // The units the template is drawn in, the root alone where its parts
    // cannot be drawn apart.
    std::vector<int> DrawingUnits() {
        // Has to come first: both CanDrawApart and Units decide by these marks.
        MarkDynamicTexts();
        std::vector<int> units;
        if (CanDrawApart()) {
            Units(0, units);
        } else {
            units = {0};
            // Marked so that the root does not become a shared layer: the whole template is then
            // written anew for each certificate.
            dynamic_[0] = true;
        }
        return units;
    }

    bool Dynamic(int index) const { return dynamic_[static_cast<std::size_t>(index)]; }

    std::vector<PageLayer> Run(const std::set<int>& pangoTexts) {
        const std::vector<int> units = DrawingUnits();
        // Numbers the units by their place in drawing order. Nodes outside every unit, such as an
        // opened group or the defs, keep -1 and are therefore written into every layer.
        for (std::size_t u = 0; u < units.size(); ++u) MarkUnit(units[u], static_cast<int>(u));
        MarkFittedTexts();
        // Needs the unit numbers given above, and must be done before the first call of Layer,
        // which reads keptUnit_.
        MarkReferredUnits(units);
        const auto kindOf = [&](int unit) {
            if (!Dynamic(unit)) return LayerKind::kShared;
            return pangoTexts.count(unit) ? LayerKind::kPangoText : LayerKind::kEachCertificate;
        };
        std::vector<PageLayer> layers;
        for (std::size_t first = 0; first < units.size();) {
            const LayerKind kind = kindOf(units[first]);
            // Only neighbours are joined, so that overlapping parts keep their drawing order:
            // shared, shared, each, each, shared gives three layers, not two. A Pango text stays
            // alone, because its layer names a single text element.
            std::size_t last = first;
            while (kind != LayerKind::kPangoText && last + 1 < units.size() && kindOf(units[last + 1]) == kind) ++last;
            layers.push_back(kind == LayerKind::kPangoText
                                 ? PangoLayer(units[first])
                                 : Layer(kind, static_cast<int>(first), static_cast<int>(last)));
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

    // Calls found(text element) for each text node inside a text element
    // that holds a placeholder for which holds(placeholder) is true.
    template <typename Holds, typename Found>
    void ForEachTextHolding(Holds holds, Found found) const {
        // A text element with several matching text nodes, for instance in two tspans, is reported
        // once for each of them, so found must bear repeated calls. Names that PlaceholderNamed
        // does not know are ignored.
        for (const SvgNode& node : document_.nodes) {
            if (node.kind != SvgNode::Kind::kText) continue;
            bool any = false;
            ForEachPlaceholder(node.text, [&](std::size_t, std::size_t, std::string_view name) {
                const std::optional<Placeholder> placeholder = PlaceholderNamed(name);
                if (placeholder && holds(*placeholder)) any = true;
            });
            if (!any) continue;
            for (int at = node.parent; at >= 0; at = Node(at).parent)
                if (Node(at).IsSvg("text")) {
                    found(at);
                    break;
                }
        }
    }

    // A text element is of each certificate when a placeholder in it is.
    void MarkDynamicTexts() {
        ForEachTextHolding([](const Placeholder& p) { return p.scope == PlaceholderScope::kCertificate; },
                           [&](int text) { dynamic_[static_cast<std::size_t>(text)] = true; });
    }

    // False when a text of each certificate sits in a group drawn as one
    // picture, in something not drawn in place, or is referred to.
    bool CanDrawApart() const {
        // Style sheets are not matched against elements: one group effect anywhere in them is
        // enough to keep the template whole.
        for (const SvgNode& node : document_.nodes)
            if (node.IsSvg("style") && !node.children.empty())
                for (const int child : node.children)
                    if (DeclaresGroupEffect(Node(child).text)) return false;
        const std::set<std::string> referred = ReferredIds(document_);
        for (std::size_t i = 0; i < document_.nodes.size(); ++i) {
            if (!dynamic_[i]) continue;
            for (int at = static_cast<int>(i); at >= 0; at = Node(at).parent) {
                const SvgNode& node = Node(at);
                // Checked from the text itself up to the root. A switch draws just one of its
                // children, chosen among its siblings, so its parts cannot be handed to different
                // layers.
                if (Undrawn(node) || node.IsSvg("switch") || HasGroupEffect(node)) return false;
                if (const std::string* id = node.Attribute("id"); id && referred.count(*id)) return false;
            }
            // The loop above covers the text and its ancestors; this covers what lies inside it,
            // such as a tspan with an id that something refers to.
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
        // A root with a frame group and a group of texts A and B, of which only B differs by
        // certificate, gives the units frame, A and B. The opened group is no unit itself, so its
        // tag, with the font or transform its children inherit, goes into each layer.
        for (const int child : Node(index).children) {
            const SvgNode& node = Node(child);
            if (node.kind != SvgNode::Kind::kElement || Undrawn(node)) continue;
            if (Among(node.localName, kContainers) && !dynamic_[static_cast<std::size_t>(child)] && HoldsDynamic(child))
                Units(child, units);
            else
                units.push_back(child);
        }
    }

    // Marks the whole subtree down to the text nodes, because Choices looks up the unit of nodes
    // at any depth.
    void MarkUnit(int index, int unit) {
        unitOf_[static_cast<std::size_t>(index)] = unit;
        for (const int child : Node(index).children) MarkUnit(child, unit);
    }

    // The text elements that hold a placeholder and stand where they can be
    // measured: they are narrowed to their fields.
    void MarkFittedTexts() {
        ForEachTextHolding([](const Placeholder&) { return true; },
                           [&](int text) {
                               // Texts whose place cannot be read stay unmarked and keep their
                               // size. AfterAttributes relies on this when it dereferences the
                               // place.
                               if (PlaceOfText(document_, text)) fitted_[static_cast<std::size_t>(text)] = true;
                           });
    }

    // Units that nothing refers to can be left out of the documents of other
    // layers, unless a style sheet could pick elements by their neighbours.
    void MarkReferredUnits(const std::vector<int>& units) {
        bool styleSheet = false;
        for (const SvgNode& node : document_.nodes)
            if (node.IsSvg("style") && !node.children.empty()) styleSheet = true;
        const std::set<std::string> referred = ReferredIds(document_);
        // With a style sheet that has content every unit is kept; otherwise a unit is kept when
        // any node in it carries an id that is referred to.
        keptUnit_.assign(units.size(), styleSheet);
        for (std::size_t i = 0; i < document_.nodes.size(); ++i) {
            const int unit = unitOf_[i];
            const std::string* id = document_.nodes[i].Attribute("id");
            if (unit >= 0 && id && referred.count(*id)) keptUnit_[static_cast<std::size_t>(unit)] = true;
        }
    }

    // Decides for WriteSvgDocument what goes into the document of one layer, the units first_ to
    // last_. Other units are omitted, or hidden where keptUnit_ says they are needed. While the
    // document is being written, it also cuts the output into the layer's pieces: at each slot and
    // each fitted text, what has gathered in out is moved into a piece and out starts again empty.
    class Choices : public SvgWriteChoices {
    public:
        Choices(const Planner& planner, int first, int last, bool strip, PageLayer* layer)
            : planner_(planner), first_(first), last_(last), strip_(strip), layer_(layer) {}

        // Answers for the top element of a unit only; whatever lies below it gets false here and
        // goes with its parent.
        bool Omitted(int element) const override {
            const int unit = Top(element);
            return unit >= 0 && Outside(unit) && !planner_.keptUnit_[static_cast<std::size_t>(unit)];
        }
        bool Hidden(int element) const override {
            const int unit = Top(element);
            return unit >= 0 && Outside(unit);
        }
        bool Stripped(int element) const override {
            // Shared layers are written without stripping; in the others it concerns only units
            // outside the layer.
            if (!strip_) return false;
            const int unit = planner_.unitOf_[static_cast<std::size_t>(element)];
            if (unit < 0 || !Outside(unit)) return false;
            // Referred to from what is drawn: kept whole.
            for (int at = element; at >= 0; at = Parent(at))
                if (planner_.Undrawn(planner_.Node(at))) return false;
            return true;
        }
        bool SkippedAttribute(int element, std::string_view name) const override {
            // The attribute is left out here because LayerText writes it, with the original
            // transform at its front. Written in both places, the element would have it twice.
            return name == "transform" && Fitted(element);
        }
        void AfterAttributes(int element, std::string& out) const override {
            if (!Fitted(element)) return;
            LayerFit fit;
            fit.text = element;
            fit.id = IdToMeasureBy(planner_.document_, element);
            if (const std::string* transform = planner_.Node(element).Attribute("transform"))
                fit.transform = *transform;
            fit.place = *PlaceOfText(planner_.document_, element);
            fit.field = NamedField(planner_.document_, element);
            // The text is measured by its id, so one without an id is given the one stored in the
            // fit.
            if (planner_.Node(element).Attribute("id") == nullptr) {
                out += " id=\"";
                AppendEscapedAttribute(out, fit.id);
                out += '"';
            }
            // The literal ends inside the start tag, where LayerText can add the transform. The
            // size before the push is the index of the fit added on the next line, so these two
            // lines must keep their order.
            layer_->pieces.push_back({std::move(out), std::nullopt, static_cast<int>(layer_->fits.size())});
            layer_->fits.push_back(std::move(fit));
            // A string that was moved from has no defined content, so it is emptied before the
            // writer goes on.
            out.clear();
        }
        void Text(int node, const SvgNode& text, std::string& out) const override {
            const int unit = planner_.unitOf_[static_cast<std::size_t>(node)];
            // Nodes that belong to no unit count as drawn, since they are part of every layer.
            const bool drawn = unit < 0 || !Outside(unit);
            std::size_t done = 0;
            ForEachPlaceholder(text.text, [&](std::size_t start, std::size_t length, std::string_view name) {
                const std::optional<Placeholder> placeholder = PlaceholderNamed(name);
                // Such a placeholder stays in the text as it stands: done is not advanced, so the
                // next append takes it along as ordinary characters.
                if (!placeholder || !drawn || !InsideText(node)) return;
                AppendEscapedText(out, std::string_view(text.text).substr(done, start - done));
                done = start + length;
                // A competition value is the same for all certificates, so it is written into the
                // literal now and leaves no slot.
                if (placeholder->scope == PlaceholderScope::kCompetition || layer_->kind == LayerKind::kShared) {
                    AppendEscapedText(out, CompetitionValue(*placeholder, planner_.competition_));
                    return;
                }
                // "Platz {Platz} von" gives a piece with the literal "Platz " and the slot, while
                // " von" waits for the next cut. FitOf finds the fit because the text's start tag
                // was written before its contents.
                layer_->pieces.push_back({std::move(out), placeholder, -1, FitOf(node)});
                out.clear();
            });
            AppendEscapedText(out, std::string_view(text.text).substr(done));
        }

    private:
        int Parent(int index) const { return planner_.Node(index).parent; }
        bool Outside(int unit) const { return unit < first_ || unit > last_; }
        // The unit an element is the top of, or -1.
        int Top(int element) const {
            const int unit = planner_.unitOf_[static_cast<std::size_t>(element)];
            const int parentUnit = Parent(element) >= 0 ? planner_.unitOf_[static_cast<std::size_t>(Parent(element))]
                                                        : -1;
            // Within a unit parent and child have the same number, so only the element where the
            // number changes is the top. The root has no parent, which counts as -1.
            return unit != parentUnit ? unit : -1;
        }
        bool Fitted(int element) const {
            const int unit = planner_.unitOf_[static_cast<std::size_t>(element)];
            // Limited to what this layer draws, so a text that is merely hidden in it gets no fit
            // and is not measured.
            return planner_.fitted_[static_cast<std::size_t>(element)] && (unit < 0 || !Outside(unit));
        }
        // The fit of the text element a node is in, or -1.
        int FitOf(int node) const {
            for (int at = Parent(node); at >= 0; at = Parent(at))
                if (planner_.Node(at).IsSvg("text"))
                    for (std::size_t fit = 0; fit < layer_->fits.size(); ++fit)
                        if (layer_->fits[fit].text == at) return static_cast<int>(fit);
            return -1;
        }
        bool InsideText(int index) const {
            for (int at = Parent(index); at >= 0; at = Parent(at))
                if (planner_.Node(at).IsSvg("text")) return true;
            return false;
        }
        const Planner& planner_;
        int first_, last_;
        bool strip_;
        PageLayer* layer_;
    };

    PageLayer Layer(LayerKind kind, int first, int last) const {
        PageLayer layer;
        layer.kind = kind;
        std::string rest;
        // Choices adds pieces to the layer during this call. What is left in rest afterwards
        // follows the last cut and becomes the closing piece.
        WriteSvgDocument(document_, rest, Choices(*this, first, last, kind != LayerKind::kShared, &layer));
        layer.pieces.push_back({std::move(rest), std::nullopt});
        return layer;
    }

    // A text Pango sets: the characters of its one text node.
    PageLayer PangoLayer(int text) const {
        PageLayer layer;
        layer.kind = LayerKind::kPangoText;
        layer.text = text;
        // Expects the characters as the first child, or as the first child of a tspan there. A
        // text put into pangoTexts must have this form, as nothing is checked here.
        int characters = Node(text).children.front();
        if (Node(characters).IsSvg("tspan")) characters = Node(characters).children.front();
        const std::string_view raw = Node(characters).text;
        std::string out;
        std::size_t done = 0;
        ForEachPlaceholder(raw, [&](std::size_t start, std::size_t length, std::string_view name) {
            const std::optional<Placeholder> placeholder = PlaceholderNamed(name);
            if (!placeholder) return;
            // Appended without escaping, unlike in Choices: this layer holds plain characters, not
            // SVG.
            out += raw.substr(done, start - done);
            done = start + length;
            if (placeholder->scope == PlaceholderScope::kCompetition) {
                out += CompetitionValue(*placeholder, competition_);
                return;
            }
            layer.pieces.push_back({std::move(out), placeholder});
            out.clear();
        });
        out += raw.substr(done);
        layer.pieces.push_back({std::move(out), std::nullopt});
        return layer;
    }

    const SvgDocument& document_;
    const Competition& competition_;
    std::vector<bool> dynamic_;   // the text elements of each certificate (or the root)
    std::vector<int> unitOf_;     // the part of the drawing order each node belongs to, -1 for none
    std::vector<bool> fitted_;    // the text elements narrowed to their fields
    std::vector<bool> keptUnit_;  // by unit: written hidden into other layers' documents
};

// A number for a transform attribute, as short as it reads back the same.
std::string Number(double value) {
    char text[32];
    // Unlike the stream and printf functions, to_chars ignores the locale, so the decimal sign is
    // the point that SVG expects.
    const auto [end, error] = std::to_chars(text, text + sizeof text, value);
    return error == std::errc() ? std::string(text, end) : "0";
}

std::string NarrowedTransform(const LayerFit& fit, double factor) {
    std::string transform = fit.transform;
    if (!(factor < 1)) return transform;
    const double x = fit.place.x, y = fit.place.y;
    if (!transform.empty()) transform += ' ';
    // Moves the anchor to the origin, scales and moves it back. With the anchor at x = 105 and a
    // factor of 0.5, x = 145 lands at 125 while 105 stays. The text's own transform stands in
    // front, so it is applied after the narrowing, whose numbers are in the text's user space.
    transform += "translate(" + Number(x) + " " + Number(y) + ") scale(" + Number(factor) + ") translate(" +
                 Number(-x) + " " + Number(-y) + ")";
    return transform;
}

}  // namespace

std::vector<int> TextsOfEachCertificate(const SvgDocument& document, const Competition& competition) {
    Planner planner(document, competition);
    std::vector<int> texts;
    // Unit 0 stands for a template that cannot be split. The list is then empty, as no text can be
    // drawn on its own.
    for (const int unit : planner.DrawingUnits())
        if (unit != 0 && planner.Dynamic(unit)) texts.push_back(unit);
    return texts;
}

std::vector<PageLayer> PlanPageLayers(const SvgDocument& document, const Competition& competition,
                                      const std::set<int>& pangoTexts) {
    return Planner(document, competition).Run(pangoTexts);
}

std::string LayerText(const PageLayer& layer, const CertificateSubject* subject, const std::vector<double>& factors,
                      const std::vector<std::string>& gridKeys) {
    std::string text;
    for (const PagePiece& piece : layer.pieces) {
        text += piece.literal;
        // Without a subject the slots stay empty and only the literals are written.
        if (piece.slot && subject != nullptr) {
            const std::string value = PlaceholderValue(*piece.slot, *subject, gridKeys);
            if (layer.kind == LayerKind::kPangoText)
                text += value;
            else
                AppendEscapedText(text, value);
        }
        if (piece.fit >= 0) {
            const std::size_t fit = static_cast<std::size_t>(piece.fit);
            // A factor missing from the list counts as 1, so an empty list gives the texts at full
            // size, as needed for measuring them.
            const std::string transform = NarrowedTransform(layer.fits[fit], fit < factors.size() ? factors[fit] : 1);
            if (!transform.empty()) {
                text += " transform=\"";
                AppendEscapedAttribute(text, transform);
                text += '"';
            }
        }
    }
    return text;
}

std::string FitValues(const PageLayer& layer, std::size_t fit, const CertificateSubject* subject,
                      const std::vector<std::string>& gridKeys) {
    std::string values;
    for (const PagePiece& piece : layer.pieces)
        if (piece.slot && piece.inFit == static_cast<int>(fit) && subject != nullptr) {
            values += PlaceholderValue(*piece.slot, *subject, gridKeys);
            // The zero character closes each value, so that "ab" and "c" do not give the same key
            // as "a" and "bc".
            values += '\0';
        }
    return values;
}

}  // namespace vivure
