/*
 * Gives the formula parser its variable values, its guarded long double arithmetic and the text of
 * its syntax errors. While a formula is parsed or its recorded steps are repeated, names go
 * through LookupVariable, and operators and functions through the Formula calls below. A failed
 * computation sets the value to 0 and returns false; the parser then carries on and marks the
 * result invalid without a message. Syntax errors take another path, through ReportFormulaError to
 * the message hook.
 */
#include "formula/FormulaEvaluator.h"

#include <cmath>
#include <string>

#include "foundation/Hooks.h"
#include "foundation/Text.h"
#include "foundation/TextHelpers.h"

namespace vivure {
namespace {

// Beyond these bounds e^x leaves the extended range.
constexpr long double kExpLimit = 11356.0L;
constexpr long double kWholeLimit = 1e9L;
constexpr long double kTrigLimit = 9e18L;
// The square of 1e2466 is 1e4932, still below the extended maximum of about 1.19e4932, so SQR
// needs no check of its result.
constexpr long double kSquareLimit = 1e2466L;

bool Finite(long double result, long double& value) {
    if (!std::isfinite(result)) {
        value = 0.0L;
        return false;
    }
    value = result;
    return true;
}

bool Fail(long double& value) {
    value = 0.0L;
    return false;
}

// A NaN fails both comparisons and so counts as outside.
bool Within(long double x, long double limit) { return x >= -limit && x <= limit; }

// Halves go to the even neighbour, independent of the rounding mode.
long double RoundHalfEven(long double x) {
    // 2.5 has whole 2 and stays 2, 3.5 goes from 3 to 4, and -2.5 has whole -3, which is odd, and
    // goes to -2.
    long double whole = std::floor(x);
    const long double fraction = x - whole;  // exact for |x| <= 1e9
    if (fraction > 0.5L || (fraction == 0.5L && std::fmod(whole, 2.0L) != 0.0L)) whole += 1.0L;
    return whole;
}

// Code page 850: 0x81 is u-umlaut, 0x99 O-umlaut, 0xE1 sharp s.
std::string_view ErrorText(uint8_t code) {
    switch (code) {
        // Octal escapes end after three digits; a hexadecimal one would take the following b as a
        // further digit.
        case formula_error::kStackOverflow: return "Stapelspeicher\201berlauf im Formelparser.";
        case formula_error::kOperandExpected: return "Ausdruck erwartet.";
        // Misspelt, but the users know the message as it is: keep it.
        case formula_error::kOperatorExpected: return "Opeartor erwartet.";
        case formula_error::kOpenExpected: return "\231ffnende Klammer erwartet.";
        case formula_error::kOperatorOrCloseExpected: return "Operator oder schlie\341ende Klammer erwartet.";
        default: return "";
    }
}

}  // namespace

bool FormulaEvaluator::LookupVariable(std::string_view name, long double& value) {
    int32_t field;
    if (name == "T")
        field = T;
    else if (name == "SP")
        field = SP;
    else if (name == "V1")
        field = V1;
    else if (name == "V2")
        field = V2;
    else if (name == "V3")
        field = V3;
    else if (name == "V4")
        field = V4;
    else if (name == "V5")
        field = V5;
    else
        return false;
    value = static_cast<long double>(field);
    return true;
}

// The parser has already moved its position back to the start of a known token: "T T" reports a
// missing operator at position 3, the second T.
void ReportFormulaError(const FormulaParser& parser, uint8_t code) {
    std::string message(ErrorText(code));
    message += '\r';
    message += "Position: ";
    message += IntegerText(parser.Position());
    message += '\r';
    message += parser.Formula();
    ReportMessage(CutText(message));
}

bool FormulaAdd(long double a, long double b, long double& value) { return Finite(a + b, value); }
bool FormulaSubtract(long double a, long double b, long double& value) { return Finite(a - b, value); }
bool FormulaMultiply(long double a, long double b, long double& value) { return Finite(a * b, value); }

bool FormulaDivide(long double a, long double b, long double& value) {
    if (b == 0.0L) return Fail(value);
    return Finite(a / b, value);
}

bool FormulaPower(long double base, long double exponent, long double& value) {
    // Negated so that a NaN fails too. 0^2 and (-2)^2 also fail, since ln needs a base above 0.
    if (!(base > 0.0L)) return Fail(value);
    // Tested before exp: 10^5000 gives about 11513, above the limit, and fails instead of becoming
    // infinite.
    const long double x = std::log(base) * exponent;
    if (!Within(x, kExpLimit)) return Fail(value);
    value = std::exp(x);
    return true;
}

bool FormulaApply(FormulaFunction function, long double x, long double& value) {
    switch (function) {
        case FormulaFunction::Abs: value = std::fabs(x); return true;
        case FormulaFunction::Atan: value = std::atan(x); return true;
        case FormulaFunction::Cos:
            if (!Within(x, kTrigLimit)) return Fail(value);
            value = std::cos(x);
            return true;
        case FormulaFunction::Exp:
            if (!Within(x, kExpLimit)) return Fail(value);
            value = std::exp(x);
            return true;
        case FormulaFunction::Ln:
            if (!(x > 0.0L)) return Fail(value);
            value = std::log(x);
            return true;
        // NEG and POS are tests that give 1 or 0: POS(T-60)*(T-60) is 10 for T = 70 and 0 for T =
        // 50.
        case FormulaFunction::Neg: value = x < 0.0L ? 1.0L : 0.0L; return true;
        case FormulaFunction::Pos: value = x > 0.0L ? 1.0L : 0.0L; return true;
        case FormulaFunction::Round:
            if (!Within(x, kWholeLimit)) return Fail(value);
            value = RoundHalfEven(x);
            return true;
        case FormulaFunction::Sin:
            if (!Within(x, kTrigLimit)) return Fail(value);
            value = std::sin(x);
            return true;
        case FormulaFunction::Sqrt:
            if (!(x >= 0.0L)) return Fail(value);
            value = std::sqrt(x);
            return true;
        case FormulaFunction::Sqr:
            if (!Within(x, kSquareLimit)) return Fail(value);
            value = x * x;
            return true;
        case FormulaFunction::Trunc:
            if (!Within(x, kWholeLimit)) return Fail(value);
            value = std::trunc(x);
            return true;
    }
    // Reached only by a function value outside the enumeration.
    return Fail(value);
}

}  // namespace vivure
