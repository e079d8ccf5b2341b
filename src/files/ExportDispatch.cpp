#include "files/ExportDispatch.h"

#include <array>

#include "files/ResultFileWriter.h"
#include "model/Competition.h"
#include "output/DbfExport.h"
#include "output/HtmlExport.h"
#include "output/PdfReport.h"
#include "output/XlsExport.h"

namespace vivure {
namespace {

void WriteResultFile(Competition& competition, Stream& stream) { WriteCompetition(competition, stream); }
void WriteDbf(Competition& competition, Stream& stream) { ExportDbf(competition, stream); }
void WriteXls(Competition& competition, Stream& stream) { ExportXls(competition, stream); }
void WriteHtml(Competition& competition, Stream& stream) { ExportHtml(competition, stream); }

struct FormatEntry {
    int format;
    FormatWriter writer;
};

constexpr std::array<FormatEntry, 5> kWriters = {{
    {save_format::kResultFile, &WriteResultFile},
    {save_format::kDbf, &WriteDbf},
    {save_format::kHtml, &WriteHtml},
    {save_format::kXls, &WriteXls},
    {save_format::kPdf, &ExportPdf},
}};

}  // namespace

FormatWriter WriterOfFormat(int format) {
    for (const auto& entry : kWriters)
        if (entry.format == format) return entry.writer;
    return nullptr;
}

}  // namespace vivure
