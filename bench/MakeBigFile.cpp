// Writes the benchmarks' result file close to 85000 bytes, for measuring the
// converter from outside: MakeBigFile OUT [formula].
#include <cstdio>
#include <cstring>

#include "BigCompetition.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: MakeBigFile OUT [formula]\n");
        return 2;
    }
    const bool formula = argc > 2 && std::strcmp(argv[2], "formula") == 0;
    const std::vector<uint8_t> bytes = vivure::bench::FileBytes(*vivure::bench::BigCompetition(formula));
    std::FILE* out = std::fopen(argv[1], "wb");
    if (out == nullptr) return 1;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    return std::fclose(out) == 0 && written ? 0 : 1;
}
