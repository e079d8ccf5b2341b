#pragma once
// Formula scoring of a discipline: evaluates the formula for one time and
// penalty. Syntax errors are reported through the message hook each time.
#include <array>
#include <cstdint>
#include <string_view>

namespace vivure {

// The formula's result cut toward zero; 0 for an invalid result or one
// outside the 32-bit range. No penalty is subtracted here.
int32_t FormulaScoreValue(std::string_view formula, int32_t time, int32_t penalty,
                          const std::array<int32_t, 5>& values);

// Forgets the formulas scanned and the points known (of this thread), so that
// a test's or fuzz input's scores never depend on what was scored before.
void ForgetScoredFormulas();

}  // namespace vivure
