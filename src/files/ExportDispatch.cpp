#include "files/ExportDispatch.h"

#include <array>

#include "files/ResultFileWriter.h"
#include "model/Competition.h"
#include "model/MedalTable.h"
#include "output/DbfExport.h"
#include "output/HtmlExport.h"
#include "output/PdfReport.h"
#include "output/XlsExport.h"

namespace vivure {
namespace {

using FormatWriter = void (*)(const Competition& competition, Stream& stream, const ExportOptions& options);
using FormatPreparation = void (*)(Competition& competition);

void WriteResultFile(const Competition& c, Stream& s, const ExportOptions&) { WriteCompetition(c, s); }
void WriteDbf(const Competition& c, Stream& s, const ExportOptions&) { ExportDbf(c, s); }
void WriteXls(const Competition& c, Stream& s, const ExportOptions&) { ExportXls(c, s); }
void WriteHtml(const Competition& c, Stream& s, const ExportOptions& o) { ExportHtml(c, s, o.Html); }
void WritePdf(const Competition& c, Stream& s, const ExportOptions& o) { ExportPdf(c, s, o.Pdf); }

struct FormatEntry {
    int format;
    FormatPreparation prepare;  // may be none
    FormatWriter writer;
};

constexpr std::array<FormatEntry, 5> kWriters = {{
    {save_format::kResultFile, nullptr, &WriteResultFile},
    {save_format::kDbf, nullptr, &WriteDbf},
    {save_format::kHtml, nullptr, &WriteHtml},
    {save_format::kXls, nullptr, &WriteXls},
    {save_format::kPdf, &PrepareMedalTable, &WritePdf},
}};

const FormatEntry* EntryOfFormat(int format) {
    for (const auto& entry : kWriters)
        if (entry.format == format) return &entry;
    return nullptr;
}

}  // namespace

bool IsKnownFormat(int format) { return EntryOfFormat(format) != nullptr; }

bool WriteFormat(int format, Competition& competition, Stream& stream, const ExportOptions& options) {
    const FormatEntry* entry = EntryOfFormat(format);
    if (entry == nullptr) return false;
    if (entry->prepare != nullptr) entry->prepare(competition);
    entry->writer(competition, stream, options);
    return true;
}

}  // namespace vivure
