// Writes the benchmarks' result file close to 85000 bytes, for measuring the
// converter from outside: MakeBigFile OUT [formula] [changed K]. With
// "changed K" the K-th next version of it: in its largest age class one
// participant (another for each K) has swum the first discipline again.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "BigCompetition.h"

namespace {

void ChangeOneTime(vivure::Competition& competition, int k) {
    vivure::AgeClass* largest = competition.AgeClassAt(0);
    for (int a = 1; a < competition.Count(); ++a)
        if (competition.AgeClassAt(a)->Count() > largest->Count()) largest = competition.AgeClassAt(a);
    vivure::Participant& p = *largest->ParticipantAt(k % largest->Count());
    p.SetTime(1, p.Time(1) - 1 - k);
    largest->RecomputeAgeClass();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: MakeBigFile OUT [formula] [changed K]\n");
        return 2;
    }
    bool formula = false;
    int changed = -1;
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "formula") == 0) formula = true;
        if (std::strcmp(argv[i], "changed") == 0 && i + 1 < argc) changed = std::atoi(argv[++i]);
    }
    const auto competition = vivure::bench::BigCompetition(formula);
    if (changed >= 0) ChangeOneTime(*competition, changed);
    const std::vector<uint8_t> bytes = vivure::bench::FileBytes(*competition);
    std::FILE* out = std::fopen(argv[1], "wb");
    if (out == nullptr) return 1;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    return std::fclose(out) == 0 && written ? 0 : 1;
}
