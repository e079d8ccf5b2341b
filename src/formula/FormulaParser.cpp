#include "formula/FormulaParser.h"

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <locale.h>

#include "formula/FormulaEvaluator.h"
#include "foundation/Text.h"
#include "foundation/TextHelpers.h"

namespace vivure {
namespace {

constexpr std::size_t kMaxNumberLength = 80;
constexpr int kMaxExponentDigits = 4;

constexpr std::array<std::string_view, 12> kFunctionNames = {
    "ABS", "ATAN", "COS", "EXP", "LN", "NEG", "POS", "ROUND", "SIN", "SQRT", "SQR", "TRUNC",
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return c >= 'A' && c <= 'Z'; }

// The viewer's window layer sets the process locale from the environment; a
// German locale would read "," as the decimal point.
locale_t ClassicLocale() {
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}

// Nearest extended value of a complete decimal number; false when the text is
// not one or the value overflows. Underflow keeps the rounded (possibly 0) value.
bool ConvertNumber(std::string_view digits, long double& value) {
    char buffer[kMaxNumberLength + 2];
    std::size_t length = 0;
    if (digits.front() == '.') buffer[length++] = '0';
    std::memcpy(buffer + length, digits.data(), digits.size());
    length += digits.size();
    buffer[length] = '\0';
    char* end = nullptr;
    const long double converted = strtold_l(buffer, &end, ClassicLocale());
    if (end != buffer + length || std::isinf(converted)) return false;
    value = converted;
    return true;
}

}  // namespace

void FormulaParser::SetFormula(std::string_view text) { formula_ = UpperCase(CutText(text, kMaxFormulaLength)); }

bool FormulaParser::LookupVariable(std::string_view, long double&) { return false; }

void FormulaParser::ScanToken() {
    const auto size = static_cast<int16_t>(formula_.size());
    while (position_ <= size && formula_[position_ - 1] == ' ') ++position_;
    tokenLength_ = 0;
    if (position_ > size) {
        token_ = FormulaToken::End;
        return;
    }
    const char c = formula_[position_ - 1];
    if (c == '!') {
        token_ = FormulaToken::Stop;
    } else if (IsDigit(c) || c == '.') {
        ScanNumber();
    } else if (IsLetter(c)) {
        ScanName();
    } else {
        ScanOperator();
    }
}

void FormulaParser::ScanNumber() {
    const std::string_view rest = std::string_view(formula_).substr(position_ - 1);
    auto at = [&rest](std::size_t i) { return i < rest.size() ? rest[i] : '\0'; };
    std::size_t n = 0;
    bool point = false;
    while (n < kMaxNumberLength) {
        const char c = at(n);
        if (c == '.' && !point) {
            point = true;
        } else if (!IsDigit(c)) {
            break;
        }
        ++n;
    }
    if (n == 1 && rest[0] == '.') {
        token_ = FormulaToken::Bad;
        return;
    }
    if (n < kMaxNumberLength && at(n) == 'E') {
        ++n;
        if (n < kMaxNumberLength && (at(n) == '+' || at(n) == '-')) ++n;
        for (int d = 0; d < kMaxExponentDigits && n < kMaxNumberLength && IsDigit(at(n)); ++d) ++n;
    }
    long double value = 0.0L;
    if (!ConvertNumber(rest.substr(0, n), value)) {
        silentError_ = true;
        value = 0.0L;
    }
    current_.number = value;
    token_ = FormulaToken::Value;
    position_ = static_cast<int16_t>(position_ + n);
    tokenLength_ = static_cast<int16_t>(n);
}

void FormulaParser::ScanName() {
    const std::string_view rest = std::string_view(formula_).substr(position_ - 1);
    // A function name matches as a beginning: ABSX is ABS followed by X.
    for (std::size_t i = 0; i < kFunctionNames.size(); ++i) {
        const std::string_view name = kFunctionNames[i];
        if (rest.starts_with(name)) {
            token_ = FormulaToken::Function;
            current_.function = static_cast<FormulaFunction>(i);
            position_ = static_cast<int16_t>(position_ + name.size());
            tokenLength_ = static_cast<int16_t>(name.size());
            return;
        }
    }
    std::size_t n = 0;
    while (n < rest.size() && (IsLetter(rest[n]) || IsDigit(rest[n]) || rest[n] == '_')) ++n;
    position_ = static_cast<int16_t>(position_ + n);
    long double value = 0.0L;
    if (LookupVariable(rest.substr(0, n), value)) {
        token_ = FormulaToken::Value;
        current_.number = value;
        tokenLength_ = static_cast<int16_t>(n);
    } else {
        // The position stays after the unknown name, where the error points.
        token_ = FormulaToken::Bad;
    }
}

void FormulaParser::ScanOperator() {
    switch (formula_[position_ - 1]) {
        case '(': token_ = FormulaToken::Open; break;
        case ')': token_ = FormulaToken::Close; break;
        case '*': token_ = FormulaToken::Times; break;
        case '+': token_ = FormulaToken::Plus; break;
        case '-': token_ = FormulaToken::Minus; break;
        case '/': token_ = FormulaToken::Divide; break;
        case '^': token_ = FormulaToken::Power; break;
        default: token_ = FormulaToken::Bad; return;
    }
    ++position_;
    tokenLength_ = 1;
}

bool FormulaParser::Push(const Item& item) {
    if (stackTop_ >= kStackSize) return false;
    stack_[stackTop_++] = item;
    return true;
}

long double FormulaParser::ReductionValue(uint8_t production, const Item* right) {
    long double value = 0.0L;
    bool ok = true;
    switch (production) {
        case 1: ok = FormulaAdd(right[0].number, right[2].number, value); break;
        case 2: ok = FormulaSubtract(right[0].number, right[2].number, value); break;
        case 4: ok = FormulaMultiply(right[0].number, right[2].number, value); break;
        case 5: ok = FormulaDivide(right[0].number, right[2].number, value); break;
        case 7: ok = FormulaPower(right[0].number, right[2].number, value); break;
        case 9: value = -right[1].number; break;
        case 14: value = right[1].number; break;
        case 16: ok = FormulaApply(right[0].function, right[2].number, value); break;
        default: value = right[0].number; break;  // 3, 6, 8, 10, 12, 15
    }
    if (!ok) silentError_ = true;
    return value;
}

bool FormulaParser::Reduce(uint8_t production) {
    const FormulaProduction rule = FormulaProductionFor(production);
    stackTop_ = static_cast<uint8_t>(stackTop_ - rule.length);
    const long double value = ReductionValue(production, &stack_[stackTop_]);
    uint8_t next = 0;
    if (!FormulaGoto(rule.left, stack_[stackTop_ - 1].state, next)) return false;
    // Pushed in place: at least one entry was popped, so it cannot overflow.
    // The token's item keeps its value; a value or function token never
    // follows a reduction without a syntax error.
    Item& pushed = stack_[stackTop_++];
    pushed.state = next;
    pushed.number = value;
    return true;
}

void FormulaParser::EvaluateFormula() {
    position_ = 1;
    stackTop_ = 0;
    errorCode_ = formula_error::kNone;
    silentError_ = false;
    resultInvalid_ = false;
    Push(Item{});
    ScanToken();
    for (;;) {
        const FormulaAction action = FormulaActionFor(stack_[stackTop_ - 1].state, token_);
        if (action.kind == FormulaActionKind::Shift) {
            current_.state = action.argument;
            const bool pushed = Push(current_);
            ScanToken();
            if (!pushed) {
                // The position is left after the token read by the failed shift.
                errorCode_ = formula_error::kStackOverflow;
                break;
            }
        } else if (action.kind == FormulaActionKind::Reduce) {
            if (!Reduce(action.argument)) {
                silentError_ = true;
                break;
            }
        } else if (action.kind == FormulaActionKind::Accept) {
            break;
        } else if (action.kind == FormulaActionKind::Stop) {
            silentError_ = true;
            break;
        } else {
            errorCode_ = action.argument;
            position_ = static_cast<int16_t>(position_ - tokenLength_);
            break;
        }
    }
    if (errorCode_ != formula_error::kNone && errorCallback_ != nullptr) errorCallback_(*this, errorCode_);
    if (silentError_ || errorCode_ != formula_error::kNone) {
        resultInvalid_ = true;
        result_ = 0.0L;
    } else {
        resultInvalid_ = false;
        result_ = stack_[stackTop_ - 1].number;
    }
}

}  // namespace vivure
