// Figures for every export of a result file close to 85000 bytes: time per
// export into memory and saved to a file (as the viewer and the converter
// save), the size of what was written, and each time against the Excel
// export's; the stream writes of one export and the write system calls of
// one save. Times are the median of the rounds, so that other work on the
// machine disturbs them less.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>
#include <vector>

#include "BigCompetition.h"
#include "MedianTime.h"
#include "files/ExportDispatch.h"
#include "files/LXFile.h"
#include "foundation/FileStream.h"
#include "foundation/Hooks.h"
#include "output/PdfReport.h"

int main(int argc, char** argv) {
    using namespace vivure;
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 50;
    SetMessageHook([](const std::string& text) { std::fprintf(stderr, "message: %s\n", text.c_str()); });
    auto competition = bench::BigCompetition(false);
    ExportOptions options;
    options.Pdf = StandardPdfDocumentInfo(*competition);
    std::printf("competition: %zu bytes as a result file, %d participants; median of %d rounds\n",
                bench::FileBytes(*competition).size(), competition->TotalParticipants(), rounds);
    const auto folder = std::filesystem::temp_directory_path() / ("vivure-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);

    struct Format {
        const char* name;
        int number;
    };
    const std::vector<Format> formats = {
        {"result file", save_format::kResultFile},
        {"dBASE", save_format::kDbf},
        {"Excel", save_format::kXls},
        {"HTML", save_format::kHtml},
        {"PDF", save_format::kPdf},
        {"XLSX", save_format::kXlsx},
        {"CSV", save_format::kCsv},
        {"JSON", save_format::kJson},
    };
    struct Figures {
        double memory = 0;
        double file = 0;
        std::size_t bytes = 0;
        long writes = 0;
        long systemWrites = 0;
    };
    // One round of every format first: glibc gives a large block back to the
    // system when it is freed, until it has freed a larger one, so without
    // it the formats timed first would pay page faults for their buffers
    // and those timed after the XLSX export would not.
    for (const Format& f : formats) {
        MemoryStream out;
        WriteFormat(f.number, *competition, out, options);
    }
    std::vector<Figures> figures;
    for (const Format& f : formats) {
        Figures result;
        result.memory = bench::MedianMilliseconds(rounds, [&] {
            MemoryStream out;
            WriteFormat(f.number, *competition, out, options);
            result.bytes = out.Bytes().size();
            result.writes = out.WriteCalls();
        });
        const std::string target = (folder / (std::string("export.") + std::to_string(f.number))).string();
        const long systemWritesBefore = SystemCallsOfFileStreams().writes;
        result.file = bench::MedianMilliseconds(rounds,
                                                [&] { SaveCompetition(target, *competition, f.number, options); });
        result.systemWrites = (SystemCallsOfFileStreams().writes - systemWritesBefore) / rounds;
        figures.push_back(result);
    }
    const Figures& excel = figures[2];
    std::printf("  %-12s %10s %6s %10s %6s %10s %8s %10s\n", "", "memory ms", "xExcel", "file ms", "xExcel", "bytes",
                "writes", "sys writes");
    for (std::size_t i = 0; i < formats.size(); ++i) {
        const Figures& r = figures[i];
        std::printf("  %-12s %10.3f %6.2f %10.3f %6.2f %10zu %8ld %10ld\n", formats[i].name, r.memory,
                    r.memory / excel.memory, r.file, r.file / excel.file, r.bytes, r.writes, r.systemWrites);
    }
    std::filesystem::remove_all(folder);
    return 0;
}
