#include "formula/FormulaScoring.h"

#include <cmath>

#include "formula/FormulaEvaluator.h"

namespace vivure {

int32_t FormulaScoreValue(std::string_view formula, int32_t time, int32_t penalty,
                          const std::array<int32_t, 5>& values) {
    FormulaEvaluator evaluator(time, penalty, values);
    evaluator.SetFormula(formula);
    evaluator.SetErrorCallback(ReportFormulaError);
    evaluator.EvaluateFormula();
    if (evaluator.ResultInvalid()) return 0;
    const long double whole = std::trunc(evaluator.Result());
    // Points are 32-bit; anything beyond cannot be cut to points.
    if (!(whole >= -2147483648.0L && whole <= 2147483647.0L)) return 0;
    return static_cast<int32_t>(whole);
}

}  // namespace vivure
