#include "exports/CertificateTextProbe.h"

#include <cmath>
#include <set>

#include "exports/CertificateFields.h"
#include "exports/CertificatePlaceholders.h"

namespace vivure {
namespace {

// Wide and narrow letters, a descender, a digit and an umlaut.
constexpr std::string_view kProbe = "Wg0 j\xC3\x84";
// A square at the root's origin, large enough to place the root's user
// space exactly by its corners.
constexpr double kSquare = 1000;
// In points: librsvg measures the letters' outlines in steps of 1/256, Pango
// its boxes of the letters; a font, size or weight read wrongly moves a
// letter's edge by far more. (Under a turn by other than right angles or a
// skew librsvg measures a larger box: such texts stay with librsvg.)
constexpr double kClose = 0.1;

std::string Probed(std::string_view text) {
    std::string out;
    std::size_t done = 0;
    ForEachPlaceholder(text, [&](std::size_t start, std::size_t length, std::string_view name) {
        if (!PlaceholderNamed(name)) return;
        out += text.substr(done, start - done);
        out += kProbe;
        done = start + length;
    });
    out += text.substr(done);
    return out;
}

class ProbeChoices : public SvgWriteChoices {
public:
    ProbeChoices(const SvgDocument& document, const std::vector<std::pair<int, PlainSvgText>>& candidates,
                 std::string squareId)
        : document_(document), squareId_(std::move(squareId)) {
        for (const auto& [text, style] : candidates) {
            texts_.insert(text);
            characters_.insert(style.characters);
        }
    }
    void AfterAttributes(int element, std::string& out) const override {
        if (!texts_.count(element) || document_.nodes[static_cast<std::size_t>(element)].Attribute("id")) return;
        out += " id=\"";
        AppendEscapedAttribute(out, IdToMeasureBy(document_, element));
        out += '"';
    }
    void Text(int node, const SvgNode& text, std::string& out) const override {
        AppendEscapedText(out, characters_.count(node) ? Probed(text.text) : text.text);
    }
    std::string Appended(int element) const override {
        if (element != 0) return {};
        const std::string& root = document_.Root().name;
        const std::size_t colon = root.find(':');
        const std::string prefix = colon == std::string::npos ? "" : root.substr(0, colon + 1);
        return "<" + prefix + "rect id=\"" + squareId_ + "\" width=\"1000\" height=\"1000\"/>";
    }

private:
    const SvgDocument& document_;
    std::string squareId_;
    std::set<int> texts_, characters_;
};

bool Close(const Box& a, const Box& b) {
    return std::abs(a.x0 - b.x0) <= kClose && std::abs(a.y0 - b.y0) <= kClose && std::abs(a.x1 - b.x1) <= kClose &&
           std::abs(a.y1 - b.y1) <= kClose;
}

}  // namespace

ProbedTexts ProbeTexts(const SvgDocument& document, const std::vector<std::pair<int, PlainSvgText>>& candidates,
                       const RsvgPainter& rsvg, PangoTextPainter* pango) {
    ProbedTexts probed;
    const std::string squareId = FreeId(document, "vivure-square");
    std::string svg;
    WriteSvgDocument(document, svg, ProbeChoices(document, candidates, squareId));
    std::string error;
    const std::unique_ptr<ParsedSvg> parsed = rsvg.Parse(svg, error);
    if (!parsed) return probed;
    const std::optional<Box> square = rsvg.Measure(*parsed, squareId);
    if (!square) return probed;
    const Affine root{(square->x1 - square->x0) / kSquare, 0,          0,
                      (square->y1 - square->y0) / kSquare, square->x0, square->y0};
    probed.rootToPage = root;
    if (pango == nullptr) return probed;
    for (const auto& [text, style] : candidates) {
        const std::optional<Box> named = NamedField(document, text);
        const Box field = named ? Carried(root, *named) : PageField(rsvg.Width(), rsvg.Height());
        const std::size_t number = pango->Add(style, root * style.transform, field);
        const std::optional<Box> theirs = rsvg.Measure(*parsed, IdToMeasureBy(document, text));
        const std::string characters = Probed(document.nodes[static_cast<std::size_t>(style.characters)].text);
        if (theirs && Close(pango->InkBox(number, characters), *theirs)) probed.byPango[text] = number;
    }
    return probed;
}

}  // namespace vivure
