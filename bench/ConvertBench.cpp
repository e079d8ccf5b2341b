// Figures for converting a result file close to 85000 bytes (.ERG to .ERG):
// time per conversion, the stream writes of one save and the read and write
// system calls of one conversion; the same for a file whose disciplines all
// use formula scoring.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "BigCompetition.h"
#include "files/LXFile.h"
#include "foundation/FileStream.h"
#include "foundation/Hooks.h"

namespace {

using namespace vivure;
using Clock = std::chrono::steady_clock;

// Writes one generated file, times loading and saving it over all rounds, then converts it once
// more so that the call counts belong to a single conversion.
void Measure(const char* label, bool formula, int rounds) {
    const auto folder = std::filesystem::temp_directory_path() / "vivure-bench";
    std::filesystem::create_directories(folder);
    const std::string input = (folder / "gross.erg").string();
    const std::string output = (folder / "kopie.erg").string();
    const std::vector<uint8_t> bytes = bench::FileBytes(*bench::BigCompetition(formula));
    {
        // The block ends the stream's life before the first load opens the same path.
        FileStream stream(input, FileStream::kCreate);
        stream.Write(bytes.data(), bytes.size());
    }
    double loadSeconds = 0;
    double saveSeconds = 0;
    for (int i = 0; i < rounds; ++i) {
        const auto start = Clock::now();
        // A new document per round makes each load start from the file again. It is destroyed
        // after both intervals have been measured, so its teardown is not timed.
        TLXFile document(nullptr, input);
        const auto loaded = Clock::now();
        SaveCompetition(output, *document.GetCompetition(), 1, ExportOptions{});
        const auto saved = Clock::now();
        loadSeconds += std::chrono::duration<double>(loaded - start).count();
        saveSeconds += std::chrono::duration<double>(saved - loaded).count();
    }
    // The counters already include the calls of the timed rounds, so only differences describe
    // this conversion. Reads are taken before the save and cover the load alone; writes span both
    // steps.
    const FileStreamSystemCalls before = SystemCallsOfFileStreams();
    TLXFile document(nullptr, input);
    const long reads = SystemCallsOfFileStreams().reads - before.reads;
    SaveCompetition(output, *document.GetCompetition(), 1, ExportOptions{});
    const long writes = SystemCallsOfFileStreams().writes - before.writes;
    // SaveCompetition does not hand out its stream, so the stream writes are counted by
    // serialising once more into one held here. Both system call differences are already taken and
    // stay unaffected.
    FileStream counting(output, FileStream::kCreate);
    WriteCompetition(*document.GetCompetition(), counting);
    std::printf("%-28s %6zu bytes, %3d age classes, %4d participants\n", label, bytes.size(),
                document.GetCompetition()->Count(), document.GetCompetition()->TotalParticipants());
    // Summed seconds become milliseconds per round: 0.5 s over 50 rounds prints as 10.000.
    std::printf("  load %8.3f ms   save %8.3f ms   conversion %8.3f ms\n", 1000 * loadSeconds / rounds,
                1000 * saveSeconds / rounds, 1000 * (loadSeconds + saveSeconds) / rounds);
    std::printf("  stream writes per save %ld   system calls per conversion: %ld read, %ld write\n",
                counting.WriteCalls(), reads, writes);
    std::filesystem::remove_all(folder);
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 50;
    SetMessageHook([](const std::string& text) { std::fprintf(stderr, "message: %s\n", text.c_str()); });
    Measure("curve scoring", false, rounds);
    Measure("formula scoring", true, rounds);
    return 0;
}
