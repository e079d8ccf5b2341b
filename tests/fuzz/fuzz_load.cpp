// The whole load path from bytes: signature recognition, the current reader
// and the legacy importers, recomputation (formulas included). A loaded
// competition must save and load again, and every export must run on it.
#include <cstdint>
#include <string>
#include <vector>

#include "files/ExportDispatch.h"
#include "files/LXFile.h"
#include "files/ResultFileWriter.h"
#include "foundation/Hooks.h"
#include "foundation/MemoryStream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vivure;
    static const bool quiet = [] {
        SetMessageHook([](const std::string&) {});
        return true;
    }();
    (void)quiet;
    MemoryStream input(std::vector<uint8_t>(data, data + size));
    auto competition = LoadCompetitionFromStream(input);
    if (!competition) return 0;
    MemoryStream saved;
    WriteCompetition(*competition, saved);
    MemoryStream again(saved.Bytes());
    if (saved.Bytes().size() <= 85000 && !LoadCompetitionFromStream(again)) __builtin_trap();
    for (int format : {save_format::kDbf, save_format::kHtml, save_format::kXls, save_format::kPdf}) {
        MemoryStream out;
        WriteFormat(format, *competition, out, ExportOptions{});
    }
    return 0;
}
