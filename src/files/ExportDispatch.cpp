#include "files/ExportDispatch.h"

#include <array>

#include "files/ResultFileWriter.h"
#include "model/Competition.h"

namespace vivure {
namespace {

void WriteResultFile(Competition& competition, Stream& stream) { WriteCompetition(competition, stream); }

struct FormatEntry {
    int format;
    FormatWriter writer;
};

constexpr std::array<FormatEntry, 1> kWriters = {{
    {save_format::kResultFile, &WriteResultFile},
}};

}  // namespace

FormatWriter WriterOfFormat(int format) {
    for (const auto& entry : kWriters)
        if (entry.format == format) return entry.writer;
    return nullptr;
}

}  // namespace vivure
