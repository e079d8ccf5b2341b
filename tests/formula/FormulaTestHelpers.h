#pragma once
// Shared by the formula tests: evaluation with the standard variable set,
// exact printing of extended values, a message capture.
#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "formula/FormulaEvaluator.h"
#include "foundation/Hooks.h"

namespace vivure::test {

// T = 5000, SP = 2, V1 = 6000, V2 = 10, V3..V5 = 0.
inline FormulaEvaluator StandardEvaluator() { return FormulaEvaluator(5000, 2, {6000, 10, 0, 0, 0}); }

struct Outcome {
    uint8_t code;
    int16_t position;
    bool silent;
    bool invalid;
    long double result;
};

inline Outcome Evaluate(FormulaParser& parser, std::string_view formula) {
    parser.SetFormula(formula);
    parser.EvaluateFormula();
    return {parser.ErrorCode(), parser.Position(), parser.SilentError(), parser.ResultInvalid(), parser.Result()};
}

inline Outcome Evaluate(std::string_view formula) {
    FormulaEvaluator evaluator = StandardEvaluator();
    return Evaluate(evaluator, formula);
}

// Keeps the compiler from folding library calls, so that expectations come
// from the same mathematical library as the engine.
inline long double Opaque(long double x) {
    volatile long double v = x;
    return v;
}

inline std::string Hex(long double x) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%La", x);
    return buffer;
}

class MessageLog {
public:
    MessageLog() {
        SetMessageHook([this](const std::string& text) { messages.push_back(text); });
    }
    ~MessageLog() { SetMessageHook(nullptr); }
    MessageLog(const MessageLog&) = delete;
    MessageLog& operator=(const MessageLog&) = delete;

    std::vector<std::string> messages;
};

}  // namespace vivure::test
