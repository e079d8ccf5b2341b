#include "formula/FormulaScoring.h"

namespace vivure {

// Placeholder until the formula engine lands: a formula scores 0 and reports nothing.
int32_t FormulaScoreValue(std::string_view, int32_t, int32_t, const std::array<int32_t, 5>&) { return 0; }

}  // namespace vivure
