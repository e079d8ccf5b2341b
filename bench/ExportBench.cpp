// Figures for every export of a result file close to 85000 bytes: time per
// export into memory and the size of what was written.
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "BigCompetition.h"
#include "files/ExportDispatch.h"
#include "foundation/Hooks.h"
#include "output/PdfReport.h"

int main(int argc, char** argv) {
    using namespace vivure;
    using Clock = std::chrono::steady_clock;
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 50;
    SetMessageHook([](const std::string& text) { std::fprintf(stderr, "message: %s\n", text.c_str()); });
    auto competition = bench::BigCompetition(false);
    ExportOptions options;
    options.Pdf = StandardPdfDocumentInfo(*competition);
    std::printf("competition: %zu bytes as a result file, %d participants\n", bench::FileBytes(*competition).size(),
                competition->TotalParticipants());
    struct Format {
        const char* name;
        int number;
    };
    for (const Format f :
         {Format{"result file", save_format::kResultFile}, Format{"dBASE", save_format::kDbf},
          Format{"Excel", save_format::kXls}, Format{"HTML", save_format::kHtml}, Format{"PDF", save_format::kPdf}}) {
        std::size_t bytes = 0;
        long writes = 0;
        const auto start = Clock::now();
        for (int i = 0; i < rounds; ++i) {
            MemoryStream out;
            WriteFormat(f.number, *competition, out, options);
            bytes = out.Bytes().size();
            writes = out.WriteCalls();
        }
        const double ms = 1000 * std::chrono::duration<double>(Clock::now() - start).count() / rounds;
        std::printf("  %-12s %8.3f ms per export   %8zu bytes   %6ld write calls\n", f.name, ms, bytes, writes);
    }
    return 0;
}
