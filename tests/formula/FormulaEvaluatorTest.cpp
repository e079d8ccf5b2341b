// Variables, arithmetic, functions and their domains, messages and scoring.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>

#include "formula/FormulaEvaluator.h"
#include "formula/FormulaScoring.h"
#include "formula/FormulaTestHelpers.h"

namespace vivure::test {
namespace {

// Runs formulas through the evaluator and compares results exactly, with no tolerance, so a
// difference in the last bit of a long double fails. The tables use T = 5000, SP = 2, V1 = 6000,
// V2 = 10 and V3 = 0 unless a test sets its own values. A domain or arithmetic failure gives
// result 0 and the silent and invalid flags but no error code; a syntax error gives a code and, if
// a callback is set, a message. The scoring tests then check how a result becomes a 32-bit
// integer.
struct FunctionCase {
    std::string formula;
    bool fails;
    long double expected;  // when it does not fail
};

// Failing rows must still have code kNone, because a domain failure is not a syntax error. Their
// expected value is ignored, and the result must be 0.
void ExpectFunctionCases(const std::vector<FunctionCase>& cases) {
    for (const auto& c : cases) {
        SCOPED_TRACE("formula \"" + c.formula + "\"");
        const Outcome outcome = Evaluate(c.formula);
        EXPECT_EQ(outcome.code, formula_error::kNone);
        EXPECT_EQ(outcome.silent, c.fails);
        EXPECT_EQ(outcome.invalid, c.fails);
        if (c.fails) {
            EXPECT_EQ(outcome.result, 0.0L);
        } else {
            EXPECT_EQ(outcome.result, c.expected) << Hex(outcome.result) << " expected " << Hex(c.expected);
        }
    }
}

constexpr bool kFails = true;
constexpr bool kOk = false;

// Rows come in pairs around each limit. SIN and COS accept 9E18 but not 9000000000000000001, EXP
// accepts 11356 but not 11356.01, and TRUNC takes up to 1E9 in size. SQR(-1E2466) gives 1E4932,
// which still fits the extended format, while 2E2466 squared is 4E4932 and does not. NEG and POS
// are sign tests giving 1 or 0: T-V1 is -1000, so NEG(T-V1)*1000 is 1000.
TEST(FormulaEvaluator, FunctionsAndDomains) {
    ExpectFunctionCases({
        {"ABS(-2.5)", kOk, 2.5L},
        {"ABS(T-V1)", kOk, 1000.0L},
        {"ATAN(1)", kOk, std::atan(Opaque(1.0L))},
        {"ATAN(-1E4000)", kOk, std::atan(Opaque(-1E4000L))},
        {"COS(0)", kOk, 1.0L},
        {"COS(T)", kOk, std::cos(Opaque(5000.0L))},
        {"COS(9E18)", kOk, std::cos(Opaque(9E18L))},
        {"COS(-9000000000000000001)", kFails, 0},
        {"SIN(T/1000)", kOk, std::sin(Opaque(5.0L))},
        {"SIN(-9E18)", kOk, std::sin(Opaque(-9E18L))},
        {"SIN(9000000000000000001)", kFails, 0},
        {"EXP(1)", kOk, std::exp(Opaque(1.0L))},
        {"EXP(11356)", kOk, std::exp(Opaque(11356.0L))},
        {"EXP(-11356)", kOk, std::exp(Opaque(-11356.0L))},
        {"EXP(11356.01)", kFails, 0},
        {"EXP(-11357)", kFails, 0},
        {"LN(V1)", kOk, std::log(Opaque(6000.0L))},
        {"LN(V3)", kFails, 0},
        {"LN(-1)", kFails, 0},
        {"NEG(T-V1)*1000", kOk, 1000.0L},
        {"NEG(0)", kOk, 0.0L},
        {"NEG(V1-T)", kOk, 0.0L},
        {"POS(T-V1)*1000", kOk, 0.0L},
        {"POS(0)", kOk, 0.0L},
        {"POS(1E-4000)", kOk, 1.0L},
        {"SQRT(4)", kOk, 2.0L},
        {"SQRT(2)", kOk, std::sqrt(Opaque(2.0L))},
        {"SQRT(0)", kOk, 0.0L},
        {"SQRT(-1)", kFails, 0},
        {"SQR(4)", kOk, 16.0L},
        {"SQR(-1E2466)", kOk, 1E2466L * 1E2466L},
        {"SQR(2E2466)", kFails, 0},
        {"TRUNC(T/3)", kOk, 1666.0L},
        {"TRUNC(-2.7)", kOk, -2.0L},
        {"TRUNC(1E9)", kOk, 1E9L},
        {"TRUNC(1E9+1)", kFails, 0},
        {"TRUNC(-1E9-1)", kFails, 0},
    });
}

// Ties go to the even integer, so 2.5 gives 2 and 3.5 gives 4. The limit of 1E9 applies before
// rounding: 1000000000.5 fails although its even neighbour is 1E9, while 999999999.5 passes and
// rounds up to 1E9.
TEST(FormulaEvaluator, RoundGoesToEvenNeighbour) {
    ExpectFunctionCases({
        {"ROUND(T/3)", kOk, 1667.0L},
        {"ROUND(2.5)", kOk, 2.0L},
        {"ROUND(3.5)", kOk, 4.0L},
        {"ROUND(-2.5)", kOk, -2.0L},
        {"ROUND(-3.5)", kOk, -4.0L},
        {"ROUND(0.5)", kOk, 0.0L},
        {"ROUND(2.4999999999)", kOk, 2.0L},
        {"ROUND(-2.5000000001)", kOk, -3.0L},
        {"ROUND(999999999.5)", kOk, 1E9L},
        {"ROUND(-1E9)", kOk, -1E9L},
        {"ROUND(1000000000.5)", kFails, 0},
        {"ROUND(2E9)", kFails, 0},
    });
}

// A power is computed as exp(ln(base) * exponent), so a base of 0 or below fails even with a whole
// exponent, as in (0-2)^2. The EXP limit applies too: ln(10) * 4931 is about 11354 and passes.
TEST(FormulaEvaluator, FailedArithmetic) {
    const long double ten = Opaque(10.0L);
    ExpectFunctionCases({
        {"T/(V3)", kFails, 0},
        {"0/0", kFails, 0},
        {"1/1E-4000", kOk, 1.0L / 1E-4000L},
        {"1E4000*1E4000", kFails, 0},
        {"1E4932+1E4932", kFails, 0},
        {"-1E4932-1E4932", kFails, 0},
        {"1E4932/1E-1", kFails, 0},
        {"1E-4000*1E-4000", kOk, 0.0L},  // underflow is no failure
        {"10^4931", kOk, std::exp(std::log(ten) * 4931.0L)},
        {"10^4932", kFails, 0},  // ln(10) * 4932 is above 11356
        {"10^-4931", kOk, std::exp(std::log(ten) * -4931.0L)},
        {"10^-4932", kFails, 0},
        {"0^1", kFails, 0},
        {"(-8)^(1/3)", kFails, 0},
        {"(0-2)^2", kFails, 0},
        {"V1^0.5", kOk, std::exp(std::log(Opaque(6000.0L)) * 0.5L)},
        // A failed phrase goes on as 0 without a second effect.
        {"1/0*0+5", kFails, 0},
    });
}

TEST(FormulaEvaluator, VariablesAreThe32BitFields) {
    // The arguments are T, SP, then V1 to V5. Arithmetic runs in long double, so -V1 gives
    // 2147483648 where a 32-bit negation would overflow. V2, V3 and V4 hold 1, 2 and 3, so swapped
    // fields would change the 321.
    FormulaEvaluator evaluator(INT32_MAX, -1, {INT32_MIN, 1, 2, 3, INT32_MAX});
    struct Case {
        std::string formula;
        long double expected;
    } cases[] = {
        {"T", 2147483647.0L},
        {"SP", -1.0L},
        {"V1", -2147483648.0L},
        {"-V1", 2147483648.0L},
        {"V2+V3*10+V4*100", 321.0L},
        {"T*V5", 4611686014132420609.0L},  // exact in the 64-bit significand
        {"t+v1", -1.0L},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("formula \"" + c.formula + "\"");
        const Outcome outcome = Evaluate(evaluator, c.formula);
        EXPECT_EQ(outcome.code, formula_error::kNone);
        EXPECT_EQ(outcome.result, c.expected) << Hex(outcome.result);
    }
    long double value = 0;
    // Direct lookup is case-sensitive: "v1" is refused here, yet "t+v1" works above because the
    // formula is upper-cased before it is parsed.
    for (const char* unknown : {"V6", "V0", "TT", "S", "v1", "V", ""}) {
        EXPECT_FALSE(evaluator.LookupVariable(unknown, value)) << unknown;
    }
}

// A message is the text, the position and the upper-cased formula, separated by carriage returns.
// Keep the octal escapes: they end after three digits, whereas a hex escape would also swallow the
// following b, f or e.
TEST(FormulaEvaluator, MessagesAreByteExact) {
    struct Case {
        std::string formula;
        std::string message;
    } cases[] = {
        {"((((((((((((( 1)))))))))))))",
         "Stapelspeicher\201berlauf im Formelparser.\rPosition: 18\r((((((((((((( 1)))))))))))))"},
        {"(V1-T)*V6", "Ausdruck erwartet.\rPosition: 10\r(V1-T)*V6"},
        {"v1 t", "Opeartor erwartet.\rPosition: 4\rV1 T"},
        {"sqrt 2", "\231ffnende Klammer erwartet.\rPosition: 6\rSQRT 2"},
        {"(1", "Operator oder schlie\341ende Klammer erwartet.\rPosition: 3\r(1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("formula \"" + c.formula + "\"");
        MessageLog log;
        FormulaEvaluator evaluator = StandardEvaluator();
        evaluator.SetErrorCallback(ReportFormulaError);
        Evaluate(evaluator, c.formula);
        // ASSERT stops here if the log is empty, since the next line reads its first entry.
        ASSERT_EQ(log.messages.size(), 1u);
        EXPECT_EQ(log.messages[0], c.message);
    }
}

TEST(FormulaEvaluator, MessageIsCutTo255Characters) {
    MessageLog log;
    FormulaEvaluator evaluator = StandardEvaluator();
    evaluator.SetErrorCallback(ReportFormulaError);
    // The formula has 2 + 253 = 255 characters, so it is stored whole. The 31 characters in front
    // of it make the message 286 long, and the cut drops the last 31 blanks.
    const std::string formula = "V6" + std::string(253, ' ');
    Evaluate(evaluator, formula);
    ASSERT_EQ(log.messages.size(), 1u);
    const std::string full = "Ausdruck erwartet.\rPosition: 3\r" + formula;
    EXPECT_EQ(log.messages[0], full.substr(0, 255));
}

TEST(FormulaEvaluator, OnlySyntaxErrorsAreReported) {
    MessageLog log;
    for (const char* formula : {"T/(V3)", "2E", "!", "SQRT(-1)", "T+1"}) {
        FormulaEvaluator evaluator = StandardEvaluator();
        evaluator.SetErrorCallback(ReportFormulaError);
        Evaluate(evaluator, formula);
    }
    EXPECT_TRUE(log.messages.empty());
    // Without a callback the error code must still be set.
    FormulaEvaluator silent = StandardEvaluator();  // no callback set
    EXPECT_EQ(Evaluate(silent, "1+").code, formula_error::kOperandExpected);
    EXPECT_TRUE(log.messages.empty());
}

TEST(FormulaScoring, ResultIsCutTowardZeroWithin32Bits) {
    const std::array<int32_t, 5> values = {6000, 10, 0, 0, 0};
    // The power goes through ln and exp and may land just below 1024, which truncation would turn
    // into 1023. The expected value therefore takes the same route.
    const long double power = std::trunc(std::exp(std::log(Opaque(2.0L)) * 10.0L));
    struct Case {
        std::string formula;
        int32_t expected;
    } cases[] = {
        {"(V1-T)*V2", 10000},
        {"(V1-T)*V2-SP*100", 9800},
        {"123.99", 123},
        {"-123.99", -123},
        {"-5", -5},
        {"2147483647.9", INT32_MAX},
        {"-2147483648.9", INT32_MIN},
        {"2147483648", 0},
        {"-2147483649", 0},
        {"1E30", 0},
        {"T/(V3)", 0},
        {"!", 0},
        {"2^10", static_cast<int32_t>(power)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("formula \"" + c.formula + "\"");
        // 5000 is T and 2 is SP. The fraction is dropped before the range check, so 2147483647.9
        // gives INT32_MAX but 2147483648 gives 0, as failed formulas do.
        EXPECT_EQ(FormulaScoreValue(c.formula, 5000, 2, values), c.expected);
    }
}

// The same bad formula must be reported again on the second call, so an earlier report may not
// suppress a later one. No callback is set here: FormulaScoreValue does the reporting itself.
TEST(FormulaScoring, ReportsSyntaxErrorOnEveryEvaluation) {
    MessageLog log;
    const std::array<int32_t, 5> values = {6000, 10, 0, 0, 0};
    EXPECT_EQ(FormulaScoreValue("t*V6", 5000, 0, values), 0);
    EXPECT_EQ(FormulaScoreValue("t*V6", 4000, 0, values), 0);
    ASSERT_EQ(log.messages.size(), 2u);
    EXPECT_EQ(log.messages[0], "Ausdruck erwartet.\rPosition: 5\rT*V6");
    EXPECT_EQ(log.messages[1], log.messages[0]);
}

}  // namespace
}  // namespace vivure::test
