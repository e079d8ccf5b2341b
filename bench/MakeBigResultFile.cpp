// Writes a result file close to the 85000-byte limit, for the first-paint
// benchmark: MakeBigResultFile [--formula] FILE (curve scoring, or every
// discipline scored by a formula).
#include <cstdio>
#include <cstring>
#include <fstream>

#include "BigCompetition.h"

int main(int argc, char** argv) {
    const bool formula = argc == 3 && std::strcmp(argv[1], "--formula") == 0;
    if (argc != 2 && !formula) {
        std::fprintf(stderr, "usage: MakeBigResultFile [--formula] FILE\n");
        return 2;
    }
    const char* file = argv[argc - 1];
    const auto bytes = vivure::bench::FileBytes(*vivure::bench::BigCompetition(formula));
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) return 1;
    std::printf("%s: %zu bytes\n", file, bytes.size());
    return 0;
}
