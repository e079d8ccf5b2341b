// Evaluations per second of typical scoring formulas. Each evaluation scans
// and parses the text afresh, as the scoring does for every participant.
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>

#include "formula/FormulaScoring.h"

int main() {
    const char* const formulas[] = {
        "(V1-T)*V2/100",
        "V1*SQR(V2/T)-SP*100",
        "NEG(T-V1)*V2+POS(T-V1)*(V1*2-T)",
        "1000*EXP(LN(V1/T)*1.5)",
        "ROUND((V1/T)^2*V2)-SP*100",
    };
    const std::array<int32_t, 5> values = {6000, 100000, 0, 0, 0};
    constexpr int kIterations = 400000;
    int64_t checksum = 0;
    std::printf("%-36s %14s %12s\n", "formula", "evaluations/s", "ns/eval");
    for (const char* formula : formulas) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kIterations; ++i) {
            // Varying times keep the work from being hoisted out of the loop.
            checksum += vivure::FormulaScoreValue(formula, 4000 + (i & 1023), i & 3, values);
        }
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        std::printf("%-36s %14.0f %12.1f\n", formula, kIterations / elapsed.count(),
                    elapsed.count() * 1e9 / kIterations);
    }
    std::printf("checksum %lld\n", static_cast<long long>(checksum));
    return 0;
}
