// Scoring evaluates the same formulas for every participant; a repeated
// evaluation must give exactly what a fresh parse of the text gives.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "formula/FormulaEvaluator.h"
#include "formula/FormulaScoring.h"
#include "formula/FormulaTestHelpers.h"

namespace vivure::test {
namespace {

const std::vector<std::string> kFormulas = {
    "(V1-T)*V2/100",
    "1000*EXP(LN(V1/T)*1.5)+NEG(T-V1)*V2-SP*100",
    "ROUND((V1/T)^2*V2)-SP*100",
    "-T+-V1*-(SP+1)",
    "LN(T-5000)*100",  // fails for T = 5000 only
    "V1/(T-6000)",     // division by zero for T = 6000 only
    "SQRT(T-V1)+ABS(-SP)",
    "1E5000*0+T",  // a number that does not convert: always invalid
    "TRUNC(T/7)+SIN(T)*COS(SP)+ATAN(V2)+POS(T-V1)+SQR(SP)",
    "  t * ( v2 + 1 )   ",
};

struct Input {
    int32_t time;
    int32_t penalty;
};
const std::vector<Input> kInputs = {{5000, 0}, {6000, 2}, {4321, 1}, {5000, 0}, {7000, -1}, {1, 0}, {6000, 2}};
const std::array<int32_t, 5> kValues = {6000, 10, 0, 0, 0};

Outcome Fresh(const std::string& formula, Input input) {
    FormulaEvaluator evaluator(input.time, input.penalty, kValues);
    return Evaluate(evaluator, formula);
}

TEST(FormulaRepeat, RepeatedEvaluationsMatchFreshParses) {
    for (const std::string& formula : kFormulas) {
        SCOPED_TRACE("formula \"" + formula + "\"");
        FormulaEvaluator repeated(0, 0, kValues);
        repeated.SetRepeatValueSteps(true);
        repeated.SetFormula(formula);
        for (const Input input : kInputs) {
            repeated.T = input.time;
            repeated.SP = input.penalty;
            repeated.EvaluateFormula();
            const Outcome fresh = Fresh(formula, input);
            EXPECT_EQ(repeated.ErrorCode(), fresh.code);
            EXPECT_EQ(repeated.Position(), fresh.position);
            EXPECT_EQ(repeated.SilentError(), fresh.silent) << "T = " << input.time;
            EXPECT_EQ(repeated.ResultInvalid(), fresh.invalid);
            EXPECT_EQ(Hex(repeated.Result()), Hex(fresh.result)) << "T = " << input.time;

            const long double whole = std::trunc(fresh.result);
            const int32_t points = fresh.invalid ? 0 : static_cast<int32_t>(whole);
            EXPECT_EQ(FormulaScoreValue(formula, input.time, input.penalty, kValues), points);
        }
    }
}

TEST(FormulaRepeat, AFaultyFormulaIsReportedAtEveryEvaluation) {
    MessageLog log;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(FormulaScoreValue("T+*2", 5000, 0, kValues), 0);
    ASSERT_EQ(log.messages.size(), 3u);
    EXPECT_EQ(log.messages[0], "Ausdruck erwartet.\rPosition: 3\rT+*2");

    // The same text under other parameters is another formula, and a changed
    // text is scanned again.
    EXPECT_EQ(FormulaScoreValue("V1-T", 5000, 0, kValues), 1000);
    EXPECT_EQ(FormulaScoreValue("V1-T", 5000, 0, {7000, 0, 0, 0, 0}), 2000);
    EXPECT_EQ(FormulaScoreValue("V1-T+1", 5000, 0, kValues), 1001);
    EXPECT_EQ(log.messages.size(), 3u);
}

}  // namespace
}  // namespace vivure::test
