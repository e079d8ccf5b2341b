// Arbitrary formula texts and variable values through the formula engine,
// with the scores' cache forgotten before each input.
// An input of at least 28 bytes starts with T, SP and V1..V5 (32-bit, little
// endian); a shorter one is a formula alone, evaluated with fixed values.
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "formula/FormulaEvaluator.h"
#include "formula/FormulaScoring.h"
#include "foundation/Hooks.h"

namespace {

constexpr size_t kHeaderSize = 7 * 4;

int32_t ReadInt32(const uint8_t* data) {
    const uint32_t bits = uint32_t{data[0]} | uint32_t{data[1]} << 8 | uint32_t{data[2]} << 16 |
                          uint32_t{data[3]} << 24;
    return static_cast<int32_t>(bits);
}

void Check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::array<int32_t, 7> fields = {5000, 2, 6000, 10, 0, 0, 0};
    if (size >= kHeaderSize) {
        for (size_t i = 0; i < fields.size(); ++i) fields[i] = ReadInt32(data + 4 * i);
        data += kHeaderSize;
        size -= kHeaderSize;
    }
    const std::string formula(reinterpret_cast<const char*>(data), size < 255 ? size : 255);
    const std::array<int32_t, 5> values = {fields[2], fields[3], fields[4], fields[5], fields[6]};

    // Points scored for an input before must not answer for this one.
    vivure::ForgetScoredFormulas();
    int messages = 0;
    vivure::SetMessageHook([&messages](const std::string& text) {
        Check(text.size() <= 255);
        ++messages;
    });
    const int32_t score = vivure::FormulaScoreValue(formula, fields[0], fields[1], values);

    vivure::FormulaEvaluator evaluator(fields[0], fields[1], values);
    evaluator.SetFormula(formula);
    evaluator.SetErrorCallback(vivure::ReportFormulaError);
    evaluator.EvaluateFormula();
    vivure::SetMessageHook(nullptr);

    const uint8_t code = evaluator.ErrorCode();
    namespace error = vivure::formula_error;
    Check(code == error::kNone || code == error::kStackOverflow ||
          (code >= error::kOperandExpected && code <= error::kOperatorOrCloseExpected));
    Check(messages == (code != error::kNone ? 2 : 0));
    Check(evaluator.Position() >= 1 && evaluator.Position() <= static_cast<int>(evaluator.Formula().size()) + 1);
    if (evaluator.ResultInvalid()) {
        Check(evaluator.Result() == 0.0L && score == 0);
    } else {
        Check(std::isfinite(evaluator.Result()));
        const long double whole = std::trunc(evaluator.Result());
        if (whole >= -2147483648.0L && whole <= 2147483647.0L)
            Check(score == static_cast<int32_t>(whole));
        else
            Check(score == 0);
    }

    // A repeating evaluator must agree with fresh parses for other times too.
    vivure::SetMessageHook([](const std::string&) {});
    vivure::FormulaEvaluator repeated(fields[0], fields[1], values);
    repeated.SetRepeatValueSteps(true);
    repeated.SetFormula(formula);
    for (const int32_t time : {fields[0], fields[0] / 2, 6000, fields[0]}) {
        repeated.T = time;
        repeated.EvaluateFormula();
        vivure::FormulaEvaluator fresh(time, fields[1], values);
        fresh.SetFormula(formula);
        fresh.EvaluateFormula();
        Check(repeated.ErrorCode() == fresh.ErrorCode() && repeated.Position() == fresh.Position());
        Check(repeated.SilentError() == fresh.SilentError() && repeated.ResultInvalid() == fresh.ResultInvalid());
        const long double a = repeated.Result();
        const long double b = fresh.Result();
        Check(std::memcmp(&a, &b, 10) == 0);  // the 80 bits of the extended value
    }
    vivure::SetMessageHook(nullptr);
    return 0;
}
