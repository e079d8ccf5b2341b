#pragma once
// The 442-byte discipline record: name, scoring kind and parameters, formula.
#include <array>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "foundation/Bytes.h"

namespace vivure {

// Every age class and participant has room for five disciplines, numbered
// 1 .. 5; an age class uses the first of them (AgeClass::UsedDisciplineCount).
constexpr int kDisciplineSlots = 5;

// The 0-based slot of discipline n; any other n is a fault in the caller.
inline std::size_t DisciplineSlot(int n) {
    if (n < 1 || n > kDisciplineSlots) throw std::out_of_range("discipline number outside 1 .. 5");
    return static_cast<std::size_t>(n - 1);
}

namespace discipline_layout {
constexpr std::size_t kSize = 442;
constexpr std::size_t kName = 0;  // text[80]
constexpr std::size_t kNameRoom = 80;
constexpr std::size_t kKind = 81;
constexpr std::size_t kValues = 83;  // V1 .. V5, int32 each
constexpr std::size_t kValueCount = 5;
constexpr std::size_t kFormula = 103;  // text[255]
constexpr std::size_t kFormulaRoom = 255;
constexpr std::size_t kCode = 359;
constexpr std::size_t kRuleSet = 361;  // text[80]
constexpr std::size_t kRuleSetRoom = 80;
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
    std::string Name() const { return GetText(data_ + discipline_layout::kName, discipline_layout::kNameRoom); }
    int16_t Kind() const { return GetInt16(data_ + discipline_layout::kKind); }
    // Parameter i = 1 .. 5.
    int32_t Value(int i) const {
        return GetInt32(data_ + discipline_layout::kValues + 4 * static_cast<std::size_t>(i - 1));
    }
    std::array<int32_t, discipline_layout::kValueCount> Values() const {
        return {Value(1), Value(2), Value(3), Value(4), Value(5)};
    }
    std::string Formula() const {
        return GetText(data_ + discipline_layout::kFormula, discipline_layout::kFormulaRoom);
    }
    // The same characters without a copy; valid while the record lives.
    std::string_view FormulaView() const {
        return GetTextView(data_ + discipline_layout::kFormula, discipline_layout::kFormulaRoom);
    }
    int16_t Code() const { return GetInt16(data_ + discipline_layout::kCode); }
    std::string RuleSet() const {
        return GetText(data_ + discipline_layout::kRuleSet, discipline_layout::kRuleSetRoom);
    }

private:
    const uint8_t* data_;
};

// A free-standing discipline record, as the presets hold them.
struct DisciplineRecord : ByteRecord<discipline_layout::kSize> {
    DisciplineView View() const { return DisciplineView(Data()); }
    void SetName(const std::string& text) { SetTextAt(discipline_layout::kName, discipline_layout::kNameRoom, text); }
    void SetKind(int16_t kind) { SetInt16At(discipline_layout::kKind, kind); }
    void SetValue(int i, int32_t v) { SetInt32At(discipline_layout::kValues + 4 * static_cast<std::size_t>(i - 1), v); }
    void SetFormula(const std::string& text) {
        SetTextAt(discipline_layout::kFormula, discipline_layout::kFormulaRoom, text);
    }
    void SetCode(int16_t code) { SetInt16At(discipline_layout::kCode, code); }
    void SetRuleSet(const std::string& text) {
        SetTextAt(discipline_layout::kRuleSet, discipline_layout::kRuleSetRoom, text);
    }
};

}  // namespace vivure
