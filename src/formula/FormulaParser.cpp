/*
 * Turns a formula text into tokens once and then computes its value as often as asked. SetFormula
 * must come first, because an evaluation reads the tokens it leaves in scanned_. EvaluateFormula
 * either runs the table-driven shift and reduce parse, which computes values on its stack, or
 * repeats the value steps recorded by an earlier parse that reached its end. Syntax errors set
 * errorCode_ and call the callback; failed arithmetic and unusable numbers only set silentError_.
 * Both leave an invalid result of 0.
 */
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

// Digits beyond this length start a new token, so an overlong number ends in a syntax error for
// two values side by side.
constexpr std::size_t kMaxNumberLength = 80;
constexpr int kMaxExponentDigits = 4;

// ScanName casts the index to FormulaFunction, so the order here must stay that of the
// enumeration.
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
    // Room for 80 characters, the leading 0 put before a point and the closing zero byte. The
    // caller must pass between 1 and 80 characters.
    char buffer[kMaxNumberLength + 2];
    std::size_t length = 0;
    if (digits.front() == '.') buffer[length++] = '0';
    std::memcpy(buffer + length, digits.data(), digits.size());
    length += digits.size();
    buffer[length] = '\0';
    char* end = nullptr;
    const long double converted = strtold_l(buffer, &end, ClassicLocale());
    // "1E+" stops the conversion after the 1, so end falls short and the text is refused; 1E9999
    // becomes infinite and is refused too.
    if (end != buffer + length || std::isinf(converted)) return false;
    value = converted;
    return true;
}

}  // namespace

// Value steps hold indexes into scanned_, so they must be dropped whenever the text is scanned
// anew.
void FormulaParser::SetFormula(std::string_view text) {
    formula_ = UpperCase(CutText(text, kMaxFormulaLength));
    ScanFormula();
    valueStepsKnown_ = false;
    valueSteps_.clear();
}

bool FormulaParser::LookupVariable(std::string_view, long double&) { return false; }

// A token that leaves the position where it is (end, stop, a bad character)
// repeats for ever, so the scan ends with it; every other token moves on.
void FormulaParser::ScanFormula() {
    scanned_.clear();
    // Positions count from 1, as error messages show them; indexes into formula_ are one less.
    const auto size = static_cast<int16_t>(formula_.size());
    int16_t position = 1;
    for (;;) {
        while (position <= size && formula_[static_cast<std::size_t>(position - 1)] == ' ') ++position;
        ScannedToken scanned;
        // Preset to the token's own start, so a scan function that sets no new position marks the
        // token as the last one.
        scanned.positionAfter = position;
        position_ = position;
        if (position > size) {
            scanned.token = FormulaToken::End;
        } else {
            const char c = formula_[static_cast<std::size_t>(position - 1)];
            if (c == '!')
                scanned.token = FormulaToken::Stop;
            else if (IsDigit(c) || c == '.')
                ScanNumber(scanned);
            else if (IsLetter(c))
                ScanName(scanned);
            else
                ScanOperator(scanned);
        }
        // Stored before the test below, so scanned_ is never empty and its last entry is the one
        // that repeats.
        scanned_.push_back(scanned);
        if (scanned.positionAfter == position) break;
        position = scanned.positionAfter;
    }
    position_ = 1;
}

// Makes the next scanned token the lookahead. Its number or function waits in current_ while
// reductions run, until ParseFormula shifts it. Names are looked up here, not in the scan, so that
// changed variables count in the next evaluation.
void FormulaParser::ScanToken() {
    const ScannedToken& scanned = scanned_[nextToken_];
    lastToken_ = nextToken_;
    if (nextToken_ + 1 < scanned_.size()) ++nextToken_;
    token_ = scanned.token;
    position_ = scanned.positionAfter;
    tokenLength_ = scanned.length;
    // Flagged on reading, not on scanning: a bad number behind a syntax error is never reached and
    // sets nothing.
    if (scanned.badNumber) silentError_ = true;
    if (token_ == FormulaToken::Value) current_.number = scanned.number;
    if (token_ == FormulaToken::Function) current_.function = scanned.function;
    if (scanned.isName) {
        long double value = 0.0L;
        const std::string_view name = std::string_view(formula_).substr(scanned.nameStart, scanned.nameLength);
        if (LookupVariable(name, value)) {
            token_ = FormulaToken::Value;
            current_.number = value;
            tokenLength_ = static_cast<int16_t>(scanned.nameLength);
        } else {
            // The position stays after the unknown name, where the error points.
            token_ = FormulaToken::Bad;
        }
    }
}

// Takes the longest run that looks like a number. A second point ends it: "1.2.3" gives 1.2 and
// then .3 as another value.
void FormulaParser::ScanNumber(ScannedToken& scanned) {
    const std::string_view rest = std::string_view(formula_).substr(static_cast<std::size_t>(position_ - 1));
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
    // A lone point does not move the position, so the scan ends here.
    if (n == 1 && rest[0] == '.') {
        scanned.token = FormulaToken::Bad;
        return;
    }
    // An E right after the digits is taken as an exponent even if none follows: "2EXP(1)" reads
    // "2E", which does not convert, and then the name XP.
    if (n < kMaxNumberLength && at(n) == 'E') {
        ++n;
        if (n < kMaxNumberLength && (at(n) == '+' || at(n) == '-')) ++n;
        for (int d = 0; d < kMaxExponentDigits && n < kMaxNumberLength && IsDigit(at(n)); ++d) ++n;
    }
    long double value = 0.0L;
    // The token stays a value, so the parse goes on and can still find a syntax error behind it.
    if (!ConvertNumber(rest.substr(0, n), value)) {
        scanned.badNumber = true;
        value = 0.0L;
    }
    scanned.number = value;
    scanned.token = FormulaToken::Value;
    scanned.positionAfter = static_cast<int16_t>(position_ + n);
    scanned.length = static_cast<int16_t>(n);
}

void FormulaParser::ScanName(ScannedToken& scanned) {
    const std::string_view rest = std::string_view(formula_).substr(static_cast<std::size_t>(position_ - 1));
    // A function name matches as a beginning: ABSX is ABS followed by X.
    for (std::size_t i = 0; i < kFunctionNames.size(); ++i) {
        const std::string_view name = kFunctionNames[i];
        if (rest.starts_with(name)) {
            scanned.token = FormulaToken::Function;
            scanned.function = static_cast<FormulaFunction>(i);
            scanned.positionAfter = static_cast<int16_t>(position_ + name.size());
            scanned.length = static_cast<int16_t>(name.size());
            return;
        }
    }
    std::size_t n = 0;
    while (n < rest.size() && (IsLetter(rest[n]) || IsDigit(rest[n]) || rest[n] == '_')) ++n;
    // The token kind is left open; ScanToken settles on a value or a bad token after the lookup.
    scanned.isName = true;
    scanned.nameStart = static_cast<uint8_t>(position_ - 1);
    scanned.nameLength = static_cast<uint8_t>(n);
    scanned.positionAfter = static_cast<int16_t>(position_ + n);
}

void FormulaParser::ScanOperator(ScannedToken& scanned) {
    switch (formula_[static_cast<std::size_t>(position_ - 1)]) {
        case '(': scanned.token = FormulaToken::Open; break;
        case ')': scanned.token = FormulaToken::Close; break;
        case '*': scanned.token = FormulaToken::Times; break;
        case '+': scanned.token = FormulaToken::Plus; break;
        case '-': scanned.token = FormulaToken::Minus; break;
        case '/': scanned.token = FormulaToken::Divide; break;
        case '^': scanned.token = FormulaToken::Power; break;
        // Returns without moving the position, which ends the scan at the unknown character.
        default: scanned.token = FormulaToken::Bad; return;
    }
    scanned.positionAfter = static_cast<int16_t>(position_ + 1);
    scanned.length = 1;
}

// The start entry takes one of the 15 places, so 14 nested opening brackets fit and the 15th
// fails. A function call takes two, its name and its bracket.
bool FormulaParser::Push(const Item& item) {
    if (stackTop_ >= kStackSize) return false;
    stack_[stackTop_++] = item;
    return true;
}

// right points at the entries just popped, leftmost symbol first; for a binary operator the
// operands are 0 and 2, with the operator between them. A failed operation counts on with 0.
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
    if (recording_) RecordReduction(production, right);
    return value;
}

void FormulaParser::RecordReduction(uint8_t production, const Item* right) {
    ValueStep step;
    switch (production) {
        case 1:
        case 2:
        case 4:
        case 5:
        case 7:
            step.kind = ValueStep::Kind::Binary;
            step.production = production;
            break;
        case 9: step.kind = ValueStep::Kind::Negate; break;
        case 16:
            step.kind = ValueStep::Kind::Apply;
            step.function = right[0].function;
            break;
        default: return;  // the value passes on unchanged
    }
    valueSteps_.push_back(step);
}

// Popping only lowers stackTop_, so the operands can still be read above it. For "1+2" the states
// are 0, 1, 12, 21: production 1 pops three, computes 3, and the goto from state 0 leads to state
// 1.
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
    errorCode_ = formula_error::kNone;
    silentError_ = false;
    resultInvalid_ = false;
    if (repeatValueSteps_ && valueStepsKnown_) {
        RepeatValueSteps();
        return;
    }
    // Set only for this parse; with repeating switched off no steps are kept.
    recording_ = repeatValueSteps_;
    valueSteps_.clear();
    ParseFormula();
    recording_ = false;
    // Called before the result is set, so a callback should rely only on the code, the position
    // and the formula.
    if (errorCode_ != formula_error::kNone && errorCallback_ != nullptr) errorCallback_(*this, errorCode_);
    if (silentError_ || errorCode_ != formula_error::kNone) {
        resultInvalid_ = true;
        result_ = 0.0L;
    } else {
        resultInvalid_ = false;
        result_ = stack_[stackTop_ - 1].number;
    }
}

// Works like a stack calculator. "T*2+1" with T = 5 holds 5, then 5 and 2, then 10, then 10 and 1,
// then 11. Each value here had its own entry on the parse stack, so the array cannot overflow.
void FormulaParser::RepeatValueSteps() {
    std::array<long double, kStackSize> values;
    std::size_t top = 0;
    for (const ValueStep& step : valueSteps_) {
        switch (step.kind) {
            case ValueStep::Kind::Number: {
                const ScannedToken& scanned = scanned_[step.token];
                if (scanned.badNumber) silentError_ = true;
                values[top++] = scanned.number;
                break;
            }
            case ValueStep::Kind::Name: {
                const ScannedToken& scanned = scanned_[step.token];
                long double value = 0.0L;
                // The result can be ignored: an unknown name would have been a syntax error, and
                // then no steps are kept as known.
                LookupVariable(std::string_view(formula_).substr(scanned.nameStart, scanned.nameLength), value);
                values[top++] = value;
                break;
            }
            case ValueStep::Kind::Binary: {
                // The operands are copied first, because the result overwrites the place of a.
                const long double a = values[top - 2];
                const long double b = values[top - 1];
                long double& value = values[--top - 1];
                bool ok = true;
                switch (step.production) {
                    case 1: ok = FormulaAdd(a, b, value); break;
                    case 2: ok = FormulaSubtract(a, b, value); break;
                    case 4: ok = FormulaMultiply(a, b, value); break;
                    case 5: ok = FormulaDivide(a, b, value); break;
                    default: ok = FormulaPower(a, b, value); break;
                }
                if (!ok) silentError_ = true;
                break;
            }
            case ValueStep::Kind::Negate: values[top - 1] = -values[top - 1]; break;
            case ValueStep::Kind::Apply:
                if (!FormulaApply(step.function, values[top - 1], values[top - 1])) silentError_ = true;
                break;
        }
    }
    // Leaves Position() as the recorded parse left it.
    position_ = positionAfterParse_;
    resultInvalid_ = silentError_;
    result_ = silentError_ ? 0.0L : values[0];
}

void FormulaParser::ParseFormula() {
    position_ = 1;
    nextToken_ = 0;
    stackTop_ = 0;
    // State 0 at the bottom is what the first action and the last goto start from.
    Push(Item{});
    ScanToken();
    for (;;) {
        const FormulaAction action = FormulaActionFor(stack_[stackTop_ - 1].state, token_);
        if (action.kind == FormulaActionKind::Shift) {
            // Recorded before ScanToken below moves lastToken_ on to the next token.
            if (recording_ && token_ == FormulaToken::Value) {
                ValueStep step;
                step.kind = scanned_[lastToken_].isName ? ValueStep::Kind::Name : ValueStep::Kind::Number;
                step.token = static_cast<uint16_t>(lastToken_);
                valueSteps_.push_back(step);
            }
            current_.state = action.argument;
            // Must come before ScanToken, which overwrites current_ with the next token's value.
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
            // Steps become known only here, so a parse cut short is never repeated. Silent errors
            // do not prevent it: 1/T fails for T = 0, and each repetition tests the division anew.
            if (recording_) {
                valueStepsKnown_ = true;
                positionAfterParse_ = position_;
            }
            break;
        } else if (action.kind == FormulaActionKind::Stop) {
            // A "!" where an operand may start ends the parse without a message; after a complete
            // operand the table gives an error code instead.
            silentError_ = true;
            break;
        } else {
            errorCode_ = action.argument;
            // Back to the start of the offending token: in "3 SIN(T)" SIN ends at position 6 and
            // has length 3, so the error points to 3. An unknown name has length 0.
            position_ = static_cast<int16_t>(position_ - tokenLength_);
            break;
        }
    }
}

}  // namespace vivure
