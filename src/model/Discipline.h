#pragma once
// The 442-byte discipline record: name, scoring kind and parameters, formula.
#include <array>
#include <cstdint>
#include <string>

#include "foundation/Bytes.h"

namespace vivure {

namespace discipline_layout {
constexpr std::size_t kSize = 442;
constexpr std::size_t kName = 0;  // text[80]
constexpr std::size_t kKind = 81;
constexpr std::size_t kValues = 83;  // 5 x int32
constexpr std::size_t kFormula = 103;  // text[255]
constexpr std::size_t kCode = 359;
constexpr std::size_t kRuleSet = 361;  // text[80]
}  // namespace discipline_layout

namespace scoring_kind {
constexpr int16_t kFormula = 0;
constexpr int16_t kCurve = 1;
constexpr int16_t kLinear = 2;
}  // namespace scoring_kind

// Read access to a discipline record that lives inside an age-class block.
class DisciplineView {
public:
    explicit DisciplineView(const uint8_t* data) : data_(data) {}
    std::string Name() const { return GetText(data_ + discipline_layout::kName, 80); }
    int16_t Kind() const { return GetInt16(data_ + discipline_layout::kKind); }
    // Parameter i = 1 .. 5.
    int32_t Value(int i) const { return GetInt32(data_ + discipline_layout::kValues + 4 * static_cast<std::size_t>(i - 1)); }
    std::array<int32_t, 5> Values() const { return {Value(1), Value(2), Value(3), Value(4), Value(5)}; }
    std::string Formula() const { return GetText(data_ + discipline_layout::kFormula, 255); }
    // The same characters without a copy; valid while the record lives.
    std::string_view FormulaView() const { return GetTextView(data_ + discipline_layout::kFormula, 255); }
    int16_t Code() const { return GetInt16(data_ + discipline_layout::kCode); }
    std::string RuleSet() const { return GetText(data_ + discipline_layout::kRuleSet, 80); }

private:
    const uint8_t* data_;
};

// A free-standing discipline record, as the presets hold them.
struct DisciplineRecord : ByteRecord<discipline_layout::kSize> {
    DisciplineView View() const { return DisciplineView(Data()); }
    void SetName(const std::string& text) { SetTextAt(discipline_layout::kName, 80, text); }
    void SetKind(int16_t kind) { SetInt16At(discipline_layout::kKind, kind); }
    void SetValue(int i, int32_t v) { SetInt32At(discipline_layout::kValues + 4 * static_cast<std::size_t>(i - 1), v); }
    void SetFormula(const std::string& text) { SetTextAt(discipline_layout::kFormula, 255, text); }
    void SetCode(int16_t code) { SetInt16At(discipline_layout::kCode, code); }
    void SetRuleSet(const std::string& text) { SetTextAt(discipline_layout::kRuleSet, 80, text); }
};

}  // namespace vivure
