#pragma once
// Table-driven parser of the scoring formulas. It computes the value while it
// parses: every reduction yields the value of its phrase, so nothing is built
// or kept between evaluations.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "formula/FormulaTables.h"

namespace vivure {

// In the order in which the scanner tries them: SQRT must come before SQR.
enum class FormulaFunction : uint8_t { Abs, Atan, Cos, Exp, Ln, Neg, Pos, Round, Sin, Sqrt, Sqr, Trunc };

class FormulaParser;
using FormulaErrorCallback = void (*)(const FormulaParser& parser, uint8_t code);

namespace formula_error {
constexpr uint8_t kNone = 0;
constexpr uint8_t kStackOverflow = 1;
constexpr uint8_t kOperandExpected = 3;
constexpr uint8_t kOperatorExpected = 4;
constexpr uint8_t kOpenExpected = 5;
constexpr uint8_t kOperatorOrCloseExpected = 6;
}  // namespace formula_error

class FormulaParser {
public:
    static constexpr int kStackSize = 15;
    static constexpr std::size_t kMaxFormulaLength = 255;

    FormulaParser() = default;
    virtual ~FormulaParser() = default;

    // Cut to 255 characters, a..z turned to A..Z.
    void SetFormula(std::string_view text);
    void SetErrorCallback(FormulaErrorCallback callback) { errorCallback_ = callback; }
    void EvaluateFormula();

    const std::string& Formula() const { return formula_; }
    uint8_t ErrorCode() const { return errorCode_; }
    int16_t Position() const { return position_; }
    bool SilentError() const { return silentError_; }
    bool ResultInvalid() const { return resultInvalid_; }
    long double Result() const { return result_; }

    // Called for every identifier that is not a function name; the base knows none.
    virtual bool LookupVariable(std::string_view name, long double& value);

private:
    // A function token carries its function; every other entry a number.
    struct Item {
        uint8_t state = 0;
        long double number = 0.0L;
        FormulaFunction function = FormulaFunction::Abs;
    };

    void ScanToken();
    void ScanNumber();
    void ScanName();
    void ScanOperator();
    bool Push(const Item& item);
    // False when the parse must end (no goto entry).
    bool Reduce(uint8_t production);
    long double ReductionValue(uint8_t production, const Item* right);

    std::string formula_;
    FormulaErrorCallback errorCallback_ = nullptr;
    Item current_;
    bool silentError_ = false;
    std::array<Item, kStackSize> stack_{};
    uint8_t stackTop_ = 0;
    uint8_t errorCode_ = formula_error::kNone;
    int16_t tokenLength_ = 0;
    FormulaToken token_ = FormulaToken::End;
    int16_t position_ = 1;
    bool resultInvalid_ = false;
    long double result_ = 0.0L;
};

}  // namespace vivure
