#pragma once
// SVG's affine transforms ("translate(10 20) rotate(5)") and plain lengths,
// read as librsvg reads them, for placing and measuring a template's texts.
#include <optional>
#include <string_view>

namespace vivure {

// x' = a x + c y + e, y' = b x + d y + f, as cairo holds it.
struct Affine {
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;

    static Affine Translation(double x, double y) { return {1, 0, 0, 1, x, y}; }
    static Affine Scaling(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
    double X(double x, double y) const { return a * x + c * y + e; }
    double Y(double x, double y) const { return b * x + d * y + f; }
    std::optional<Affine> Inverse() const;
};

// The transform that applies right first, then left.
Affine operator*(const Affine& left, const Affine& right);

// A transform list; none when it is not one. Empty text: the identity.
std::optional<Affine> ParseSvgTransform(std::string_view list);

// A number in user units, with "px" or without; none for other units.
std::optional<double> ParsePlainLength(std::string_view text);

// An axis-parallel box; empty while x0 > x1.
struct Box {
    double x0 = 1, y0 = 1, x1 = 0, y1 = 0;
    bool Empty() const { return x0 > x1 || y0 > y1; }
    void Add(double x, double y);
};
// The box around a box's corners carried by a transform.
Box Carried(const Affine& transform, const Box& box);

}  // namespace vivure
