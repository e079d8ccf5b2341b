/*
 * Turns SVG transform lists and plain lengths into numbers, and does the matrix arithmetic and the
 * carrying of boxes that go with them. A scanner moves over the text, each named transform becomes
 * one matrix, and the matrices are multiplied from left to right in list order. A syntax error, a
 * wrong count of numbers or a number out of range makes the whole result none, so no partly read
 * value gets out.
 */
#include "exports/SvgTransform.h"

#include <array>
#include <charconv>
#include <cmath>
#include <numbers>
#include <string>

namespace vivure {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Each method works from at_, and Take and Number leave it unmoved when they fail.
class Scanner {
public:
    explicit Scanner(std::string_view text) : text_(text) {}

    bool AtEnd() const { return at_ >= text_.size(); }
    void SkipBlanks() {
        while (!AtEnd() && IsBlank(text_[at_])) ++at_;
    }
    // Blanks with at most one comma among them.
    void SkipSeparator() {
        SkipBlanks();
        // Takes one comma at most: in "1,,2" the second stays where it is, and the next Number
        // fails on it.
        if (!AtEnd() && text_[at_] == ',') ++at_;
        SkipBlanks();
    }
    bool Take(char c) {
        if (AtEnd() || text_[at_] != c) return false;
        ++at_;
        return true;
    }
    std::string_view Word() {
        const std::size_t start = at_;
        while (!AtEnd() && ((text_[at_] >= 'a' && text_[at_] <= 'z') || (text_[at_] >= 'A' && text_[at_] <= 'Z')))
            ++at_;
        return text_.substr(start, at_ - start);
    }
    // SVG's number: sign, digits with a point, an exponent; "1.5.5" is two.
    std::optional<double> Number() {
        std::size_t end = at_;
        if (end < text_.size() && (text_[end] == '+' || text_[end] == '-')) ++end;
        std::size_t digits = 0;
        while (end < text_.size() && IsDigit(text_[end])) ++end, ++digits;
        if (end < text_.size() && text_[end] == '.') {
            ++end;
            while (end < text_.size() && IsDigit(text_[end])) ++end, ++digits;
        }
        // Digits before and after the point count together, so "5." and ".5" are numbers, but "-"
        // and "." are not.
        if (digits == 0) return std::nullopt;
        if (end < text_.size() && (text_[end] == 'e' || text_[end] == 'E')) {
            std::size_t exponent = end + 1;
            if (exponent < text_.size() && (text_[exponent] == '+' || text_[exponent] == '-')) ++exponent;
            // An e without digits after it is not part of the number: "2em" gives 2 and leaves
            // "em" for the caller to judge.
            if (exponent < text_.size() && IsDigit(text_[exponent])) {
                while (exponent < text_.size() && IsDigit(text_[exponent])) ++exponent;
                end = exponent;
            }
        }
        std::string plain(text_.substr(at_, end - at_));
        // std::from_chars does not accept a leading plus sign.
        if (plain.front() == '+') plain.erase(0, 1);
        double value = 0;
        const auto [rest, error] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
        // A value too large for a double, such as 1e999, is refused here.
        if (error != std::errc() || rest != plain.data() + plain.size() || !std::isfinite(value)) return std::nullopt;
        at_ = end;
        return value;
    }

private:
    std::string_view text_;
    std::size_t at_ = 0;
};

constexpr double kRadiansPerDegree = std::numbers::pi / 180;

// One transform of the list from its name and numbers; none when their count is wrong.
std::optional<Affine> Transform(std::string_view name, const std::array<double, 6>& v, std::size_t n) {
    if (name == "matrix" && n == 6) return Affine{v[0], v[1], v[2], v[3], v[4], v[5]};
    // A missing second number means 0 for translate but the same factor again for scale.
    if (name == "translate" && (n == 1 || n == 2)) return Affine::Translation(v[0], n == 2 ? v[1] : 0);
    if (name == "scale" && (n == 1 || n == 2)) return Affine::Scaling(v[0], n == 2 ? v[1] : v[0]);
    if (name == "rotate" && (n == 1 || n == 3)) {
        const double angle = v[0] * kRadiansPerDegree;
        const Affine turn{std::cos(angle), std::sin(angle), -std::sin(angle), std::cos(angle), 0, 0};
        if (n == 1) return turn;
        // The rightmost matrix acts first: move the centre to the origin, turn, move back. For
        // rotate(90 10 0) the point (10, 0) goes to (0, 0), stays there, and returns to (10, 0).
        return Affine::Translation(v[1], v[2]) * turn * Affine::Translation(-v[1], -v[2]);
    }
    if (name == "skewX" && n == 1) return Affine{1, 0, std::tan(v[0] * kRadiansPerDegree), 1, 0, 0};
    if (name == "skewY" && n == 1) return Affine{1, std::tan(v[0] * kRadiansPerDegree), 0, 1, 0, 0};
    return std::nullopt;
}

}  // namespace

// The product applies r first and then l. For translate(10) scale(2) it gives a = 2 and e = 10, so
// x = 1 becomes 12.
Affine operator*(const Affine& l, const Affine& r) {
    return {l.a * r.a + l.c * r.b, l.b * r.a + l.d * r.b,       l.a * r.c + l.c * r.d,
            l.b * r.c + l.d * r.d, l.a * r.e + l.c * r.f + l.e, l.b * r.e + l.d * r.f + l.f};
}

std::optional<Affine> Affine::Inverse() const {
    const double determinant = a * d - b * c;
    // Zero, subnormal, infinite and NaN determinants have no usable reciprocal; scale(0) ends
    // here. For a = d = 2 and e = 10 the determinant is 4, and the inverse has a = 0.5 and e = -5.
    if (!std::isnormal(determinant)) return std::nullopt;
    const double i = 1 / determinant;
    return Affine{d * i, -b * i, -c * i, a * i, (c * f - d * e) * i, (b * e - a * f) * i};
}

std::optional<Affine> ParseSvgTransform(std::string_view list) {
    Scanner scan(list);
    Affine result;
    scan.SkipBlanks();
    while (!scan.AtEnd()) {
        const std::string_view name = scan.Word();
        scan.SkipBlanks();
        if (name.empty() || !scan.Take('(')) return std::nullopt;
        std::array<double, 6> values{};
        std::size_t count = 0;
        scan.SkipBlanks();
        while (!scan.Take(')')) {
            // Checked before storing, so a seventh number is refused and not written past the
            // array. Whether a smaller count fits the name is for Transform to decide.
            if (count == values.size()) return std::nullopt;
            const std::optional<double> value = scan.Number();
            if (!value) return std::nullopt;
            values[count++] = *value;
            scan.SkipSeparator();
        }
        const std::optional<Affine> one = Transform(name, values, count);
        if (!one) return std::nullopt;
        // The new matrix goes on the right, so the last transform in the list is the first to act
        // on a point.
        result = result * *one;
        scan.SkipSeparator();
    }
    return result;
}

std::optional<double> ParsePlainLength(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    // Done after trimming, so that blanks behind the unit do not hide it. Any other unit stays in
    // the text and fails the AtEnd check: "12px" gives 12, "50%" none.
    if (text.ends_with("px")) text.remove_suffix(2);
    Scanner scan(text);
    const std::optional<double> value = scan.Number();
    if (!value || !scan.AtEnd()) return std::nullopt;
    return value;
}

void Box::Add(double x, double y) {
    // The first point becomes both corners, so the coordinates an empty box holds do not enter the
    // bounds.
    if (Empty()) {
        *this = {x, y, x, y};
        return;
    }
    x0 = std::min(x0, x);
    y0 = std::min(y0, y);
    x1 = std::max(x1, x);
    y1 = std::max(y1, y);
}

// Encloses the four carried corners in an upright box, so a turn can enlarge it: a unit square
// turned by 45 degrees gets sides of about 1.41. Carrying through two transforms in turn can
// therefore give a larger box than carrying once through their product.
Box Carried(const Affine& t, const Box& box) {
    Box out;
    if (box.Empty()) return out;
    for (const double x : {box.x0, box.x1})
        for (const double y : {box.y0, box.y1}) out.Add(t.X(x, y), t.Y(x, y));
    return out;
}

}  // namespace vivure
