/*
 * Works out where a text of a template stands, which rect bounds it and how far it must shrink to
 * fit. Transforms are multiplied up the parents, so that the anchor of a text and the box of its
 * rect can be compared in the root's user space. CheckTextFields and NamedField look up the rect
 * in the same way, but the first puts a failure into words while the second just answers none.
 * ShrinkFactor works on plain boxes and leaves it to the caller to bring them into one space.
 */
#include "exports/CertificateFields.h"

#include <algorithm>

namespace vivure {
namespace {

constexpr double kPageMarginShare = 1.0 / 20;
// A side where less of the text lies than this share of its width is where
// it does not grow (the bearing of the first letter of a text that starts
// at its anchor): scaling could not help there.
constexpr double kGrowingSide = 0.25;

const SvgNode& Node(const SvgDocument& document, int index) { return document.nodes[static_cast<std::size_t>(index)]; }

// The element's user space in the root's: its transform and its parents'.
std::optional<Affine> TransformToRoot(const SvgDocument& document, int element) {
    Affine transform;
    // Stops before node 0, the root: the result is in the root's user space, so a transform of the
    // root itself must not be in it.
    for (int at = element; at > 0; at = Node(document, at).parent)
        if (const std::string* list = Node(document, at).Attribute("transform")) {
            const std::optional<Affine> parsed = ParseSvgTransform(*list);
            if (!parsed) return std::nullopt;
            // The parent goes on the left, so the element's own transform is applied first. With
            // scale(2) in a parent of translate(10), x = 3 becomes 6 and then 16.
            transform = *parsed * transform;
        }
    return transform;
}

// The first length of a list of them ("10 20 30"), none when unreadable.
std::optional<double> FirstLength(const std::string* list) {
    // A missing attribute is position 0, as SVG defines it, which is not the same as the none of
    // an unreadable one.
    if (list == nullptr) return 0;
    std::string_view text = *list;
    while (!text.empty() && (text.front() == ' ' || text.front() == ',')) text.remove_prefix(1);
    return ParsePlainLength(text.substr(0, text.find_first_of(" ,")));
}

bool IsBlankText(const SvgNode& node) {
    return node.kind == SvgNode::Kind::kText && node.text.find_first_not_of(" \t\r\n") == std::string::npos;
}

std::string FieldName(const SvgNode& text) {
    // Dereferenced without a check: callers first make sure that the text has a data-feld.
    std::string name = *text.Attribute("data-feld");
    if (name.starts_with('#')) name.erase(0, 1);
    return name;
}

int ElementWithId(const SvgDocument& document, const std::string& id) {
    // In document order, so the first of several elements with the same id is taken.
    for (std::size_t i = 0; i < document.nodes.size(); ++i)
        if (const std::string* own = document.nodes[i].Attribute("id"); own && *own == id) return static_cast<int>(i);
    return -1;
}

std::string Line(int line) { return " (Zeile " + std::to_string(line) + ")"; }
std::string Quoted(const std::string& text) { return "\xE2\x80\x9E" + text + "\xE2\x80\x9C"; }

// The rect's box in the root's user space; false when it is none (or -1).
bool RectBox(const SvgDocument& document, int rect, Box& box) {
    if (rect < 0) return false;
    const SvgNode& node = Node(document, rect);
    if (!node.IsSvg("rect")) return false;
    const auto length = [&](const char* name) -> std::optional<double> {
        const std::string* value = node.Attribute(name);
        return value ? ParsePlainLength(*value) : std::optional<double>(0);
    };
    const std::optional<double> x = length("x"), y = length("y"), width = length("width"), height = length("height");
    const std::optional<Affine> transform = TransformToRoot(document, rect);
    // A missing attribute counts as 0, so a rect without a width is refused. One without a height
    // passes, because only the width limits a text.
    if (!x || !y || !width || !height || !transform || *width <= 0 || *height < 0) return false;
    box = Carried(*transform, Box{*x, *y, *x + *width, *y + *height});
    return true;
}

}  // namespace

std::optional<TextPlace> PlaceOfText(const SvgDocument& document, int text) {
    TextPlace place;
    const std::optional<Affine> transform = TransformToRoot(document, text);
    if (!transform) return std::nullopt;
    place.transform = *transform;
    const SvgNode& node = Node(document, text);
    std::optional<double> x = FirstLength(node.Attribute("x")), y = FirstLength(node.Attribute("y"));
    // A first tspan with a position of its own starts the text there.
    for (const int child : node.children) {
        const SvgNode& first = Node(document, child);
        // Blank text, such as the line break before an indented tspan, is passed over. The first
        // other child decides: if it is plain text, the text element's own position holds.
        if (IsBlankText(first)) continue;
        if (first.IsSvg("tspan")) {
            if (first.Attribute("x")) x = FirstLength(first.Attribute("x"));
            if (first.Attribute("y")) y = FirstLength(first.Attribute("y"));
        }
        break;
    }
    if (!x || !y) return std::nullopt;
    place.x = *x;
    place.y = *y;
    return place;
}

std::string CheckTextFields(const SvgDocument& document) {
    for (std::size_t i = 0; i < document.nodes.size(); ++i) {
        const SvgNode& node = document.nodes[i];
        if (node.kind != SvgNode::Kind::kElement || node.Attribute("data-feld") == nullptr) continue;
        const std::string name = FieldName(node);
        if (!node.IsSvg("text")) return "data-feld an einem Element, das kein text ist" + Line(node.line);
        Box box;
        if (!RectBox(document, ElementWithId(document, name), box))
            return "Feld " + Quoted(name) + " ist kein rect mit lesbarer Lage" + Line(node.line);
        const std::optional<TextPlace> place = PlaceOfText(document, static_cast<int>(i));
        if (!place) return "Lage des Textes im Feld " + Quoted(name) + " nicht lesbar" + Line(node.line);
        // Only x is compared, after the transform, and the field's edges count as inside: an
        // anchor at 105 stands in a field from 22 to 188.
        const double x = place->transform.X(place->x, place->y);
        if (x < box.x0 || x > box.x1) return "der Text steht außerhalb seines Feldes " + Quoted(name) + Line(node.line);
    }
    return {};
}

std::optional<Box> NamedField(const SvgDocument& document, int text) {
    if (Node(document, text).Attribute("data-feld") == nullptr) return std::nullopt;
    Box box;
    if (!RectBox(document, ElementWithId(document, FieldName(Node(document, text))), box)) return std::nullopt;
    return box;
}

Box PageField(double pageWidth, double pageHeight) {
    // A page 210 wide has a margin of 10.5 and so a field from 10.5 to 199.5.
    const double margin = pageWidth * kPageMarginShare;
    return {margin, 0, pageWidth - margin, pageHeight};
}

double ShrinkFactor(const Box& ink, double anchorX, const Box& field) {
    if (ink.Empty() || field.Empty()) return 1;
    const double width = ink.x1 - ink.x0;
    const double right = ink.x1 - anchorX, left = anchorX - ink.x0;
    double factor = 1;
    // Each side is measured from the anchor, which scaling leaves in place. Ink from 5 to 205
    // about an anchor at 105 reaches 100 to the right, and a field ending at 188 leaves 83, so the
    // factor is 0.83. An anchor on or beyond the edge is left out, as the quotient would be 0 or
    // negative.
    if (right > width * kGrowingSide && ink.x1 > field.x1 && anchorX < field.x1)
        factor = std::min(factor, (field.x1 - anchorX) / right);
    if (left > width * kGrowingSide && ink.x0 < field.x0 && anchorX > field.x0)
        factor = std::min(factor, (anchorX - field.x0) / left);
    return factor;
}

}  // namespace vivure
