#pragma once
// Table-driven parser of the scoring formulas. It computes the value while it
// parses: every reduction yields the value of its phrase, so nothing is built
// or kept between evaluations.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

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

    // Cut to 255 characters, a..z turned to A..Z. The text is scanned here,
    // once; every evaluation reads the scanned tokens (names are still looked
    // up at the point of the parse where they are read).
    void SetFormula(std::string_view text);
    void SetErrorCallback(FormulaErrorCallback callback) { errorCallback_ = callback; }
    void EvaluateFormula();
    // Which reductions a parse makes depends on the text alone, so once a
    // formula parsed without an error, later evaluations may take its value
    // steps (numbers, variables, operators and functions in the order the
    // parse computed them) instead of parsing again: same values, flags and
    // position. Only for a LookupVariable that knows the same names every time.
    void SetRepeatValueSteps(bool repeat) { repeatValueSteps_ = repeat; }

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

    // What scanning the text from one position gives; the parse reads these.
    struct ScannedToken {
        FormulaToken token = FormulaToken::End;
        bool isName = false;     // an identifier, looked up when read
        bool badNumber = false;  // a number that did not convert: a silent error when read
        int16_t length = 0;      // the token length the error position is taken back by
        int16_t positionAfter = 1;
        uint8_t nameStart = 0;
        uint8_t nameLength = 0;
        long double number = 0.0L;
        FormulaFunction function = FormulaFunction::Abs;
    };

    struct ValueStep {
        enum class Kind : uint8_t { Number, Name, Binary, Negate, Apply };
        Kind kind = Kind::Number;
        uint8_t production = 0;  // Binary: which operator
        FormulaFunction function = FormulaFunction::Abs;
        uint16_t token = 0;  // Number, Name: the scanned token
    };

    void ParseFormula();
    void RecordReduction(uint8_t production, const Item* right);
    void RepeatValueSteps();
    void ScanFormula();
    void ScanToken();
    void ScanNumber(ScannedToken& scanned);
    void ScanName(ScannedToken& scanned);
    void ScanOperator(ScannedToken& scanned);
    bool Push(const Item& item);
    // False when the parse must end (no goto entry).
    bool Reduce(uint8_t production);
    long double ReductionValue(uint8_t production, const Item* right);

    std::string formula_;
    std::vector<ScannedToken> scanned_;
    std::size_t nextToken_ = 0;
    std::size_t lastToken_ = 0;
    bool repeatValueSteps_ = false;
    bool recording_ = false;
    bool valueStepsKnown_ = false;
    int16_t positionAfterParse_ = 1;
    std::vector<ValueStep> valueSteps_;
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
