#pragma once
// The scoring formula's variables (time, penalty, five parameters), the
// arithmetic of the reductions and the message of a syntax error.
#include <array>
#include <cstdint>
#include <string_view>

#include "formula/FormulaParser.h"

namespace vivure {

class FormulaEvaluator : public FormulaParser {
public:
    FormulaEvaluator(int32_t time, int32_t penalty, const std::array<int32_t, 5>& values)
        : T(time), SP(penalty), V1(values[0]), V2(values[1]), V3(values[2]), V4(values[3]), V5(values[4]) {}

    // T, SP and V1..V5, compared exactly (the formula is already upper case).
    bool LookupVariable(std::string_view name, long double& value) override;

    int32_t T;
    int32_t SP;
    int32_t V1;
    int32_t V2;
    int32_t V3;
    int32_t V4;
    int32_t V5;
};

// Builds the message of a syntax error and hands it to the message hook.
void ReportFormulaError(const FormulaParser& parser, uint8_t code);

// The reductions' arithmetic. Each returns false when the computation fails
// (the value is then 0); a non-finite sum, difference, product or quotient fails.
bool FormulaAdd(long double a, long double b, long double& value);
bool FormulaSubtract(long double a, long double b, long double& value);
bool FormulaMultiply(long double a, long double b, long double& value);
bool FormulaDivide(long double a, long double b, long double& value);
// Always through ln and exp, also for whole exponents; the base must be above 0.
bool FormulaPower(long double base, long double exponent, long double& value);
bool FormulaApply(FormulaFunction function, long double x, long double& value);

}  // namespace vivure
