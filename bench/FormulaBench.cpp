// Evaluations per second of typical scoring formulas: a fresh scan and parse
// of the text for every value, and scoring as a recomputation does it (the
// formula scanned once, a clean parse's value steps repeated).
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>

#include "formula/FormulaEvaluator.h"
#include "formula/FormulaScoring.h"

namespace {

const std::array<int32_t, 5> kValues = {6000, 100000, 0, 0, 0};
constexpr int kIterations = 400000;

int32_t FreshParse(const char* formula, int32_t time, int32_t penalty) {
    vivure::FormulaEvaluator evaluator(time, penalty, kValues);
    evaluator.SetFormula(formula);
    evaluator.EvaluateFormula();
    return evaluator.ResultInvalid() ? 0 : static_cast<int32_t>(evaluator.Result());
}

template <class Evaluate>
double NanosecondsPerEvaluation(const char* formula, Evaluate evaluate, int64_t& checksum) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kIterations; ++i) {
        // Times that do not repeat within a run, so that no points are remembered.
        checksum += evaluate(formula, 4000 + i, i & 3);
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    return elapsed.count() * 1e9 / kIterations;
}

}  // namespace

int main() {
    const char* const formulas[] = {
        "(V1-T)*V2/100",          "V1*SQR(V2/T)-SP*100",       "NEG(T-V1)*V2+POS(T-V1)*(V1*2-T)",
        "1000*EXP(LN(V1/T)*1.5)", "ROUND((V1/T)^2*V2)-SP*100",
    };
    int64_t checksum = 0;
    std::printf("%-36s %16s %16s\n", "formula", "fresh ns/eval", "scoring ns/eval");
    for (const char* formula : formulas) {
        const double fresh = NanosecondsPerEvaluation(formula, FreshParse, checksum);
        const auto scoring = NanosecondsPerEvaluation(
            formula, [](const char* f, int32_t t, int32_t p) { return vivure::FormulaScoreValue(f, t, p, kValues); },
            checksum);
        std::printf("%-36s %16.1f %16.1f\n", formula, fresh, scoring);
    }
    std::printf("checksum %lld\n", static_cast<long long>(checksum));
    return 0;
}
