#include "files/ExportDispatch.h"

#include <array>

#include "files/ResultFileWriter.h"
#include "model/Competition.h"
#include "output/DbfExport.h"
#include "output/XlsExport.h"

namespace vivure {
namespace {

void WriteResultFile(Competition& competition, Stream& stream) { WriteCompetition(competition, stream); }
void WriteDbf(Competition& competition, Stream& stream) { ExportDbf(competition, stream); }
void WriteXls(Competition& competition, Stream& stream) { ExportXls(competition, stream); }

struct FormatEntry {
    int format;
    FormatWriter writer;
};

constexpr std::array<FormatEntry, 3> kWriters = {{
    {save_format::kResultFile, &WriteResultFile},
    {save_format::kDbf, &WriteDbf},
    {save_format::kXls, &WriteXls},
}};

}  // namespace

FormatWriter WriterOfFormat(int format) {
    for (const auto& entry : kWriters)
        if (entry.format == format) return entry.writer;
    return nullptr;
}

}  // namespace vivure
