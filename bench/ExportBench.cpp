// Figures for every export of a result file close to 85000 bytes: time per
// export into memory and saved to a file (as the viewer and the converter
// save), the size of what was written, and each time against the Excel
// export's; the stream writes of one export and the write system calls of
// one save. Every round runs every format once, and times are the median of
// the rounds, the ratios the median of each round's: other work on the
// machine then disturbs all formats alike, and the figures less.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <unistd.h>
#include <vector>

#include "BigCompetition.h"
#include "Timing.h"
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
        std::vector<double> memory;
        std::vector<double> file;
        std::size_t bytes = 0;
        long writes = 0;
        long systemWrites = 0;
    };
    // A competition for each format: the PDF export prepares the medal
    // table, which the result file would then hold.
    std::vector<std::unique_ptr<Competition>> competitions;
    for (std::size_t i = 0; i < formats.size(); ++i) competitions.push_back(bench::BigCompetition(false));
    // One round of every format first: glibc gives a large block back to the
    // system when it is freed, until it has freed a larger one, so without
    // it the formats timed first would pay page faults for their buffers
    // and those timed after the XLSX export would not.
    for (std::size_t i = 0; i < formats.size(); ++i) {
        MemoryStream out;
        WriteFormat(formats[i].number, *competitions[i], out, options);
    }
    std::vector<Figures> figures(formats.size());
    for (int round = 0; round < rounds; ++round)
        for (std::size_t i = 0; i < formats.size(); ++i)
            figures[i].memory.push_back(bench::Milliseconds([&] {
                MemoryStream out;
                WriteFormat(formats[i].number, *competitions[i], out, options);
                figures[i].bytes = out.Bytes().size();
                figures[i].writes = out.WriteCalls();
            }));
    for (int round = 0; round < rounds; ++round)
        for (std::size_t i = 0; i < formats.size(); ++i) {
            const std::string target = (folder / ("export." + std::to_string(formats[i].number))).string();
            const long systemWritesBefore = SystemCallsOfFileStreams().writes;
            figures[i].file.push_back(
                bench::Milliseconds([&] { SaveCompetition(target, *competition, formats[i].number, options); }));
            figures[i].systemWrites += SystemCallsOfFileStreams().writes - systemWritesBefore;
        }
    const Figures& excel = figures[2];
    const auto toExcel = [](const std::vector<double>& times, const std::vector<double>& excelTimes) {
        std::vector<double> ratios;
        for (std::size_t r = 0; r < times.size(); ++r) ratios.push_back(times[r] / excelTimes[r]);
        return bench::Median(std::move(ratios));
    };
    std::printf("  %-12s %10s %6s %10s %6s %10s %8s %10s\n", "", "memory ms", "xExcel", "file ms", "xExcel", "bytes",
                "writes", "sys writes");
    for (std::size_t i = 0; i < formats.size(); ++i) {
        const Figures& r = figures[i];
        std::printf("  %-12s %10.3f %6.2f %10.3f %6.2f %10zu %8ld %10ld\n", formats[i].name, bench::Median(r.memory),
                    toExcel(r.memory, excel.memory), bench::Median(r.file), toExcel(r.file, excel.file), r.bytes,
                    r.writes, r.systemWrites / rounds);
    }
    std::filesystem::remove_all(folder);
    return 0;
}
