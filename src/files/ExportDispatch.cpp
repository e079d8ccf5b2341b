/*
 * Turns a format number into output. A table pairs each single-file format with its writer and an
 * optional preparation, while the web site, which is a folder, is handled outside the table.
 * WriteFormat finds the entry, runs the preparation on the competition and then the writer on the
 * stream; WriteFolderFormat passes the files of a site to a callback. Each of the two refuses the
 * numbers of the other, so callers first ask IsFolderFormat which one to use.
 */
#include "files/ExportDispatch.h"

#include <array>
#include <filesystem>

#include "exports/Certificates.h"
#include "exports/CsvExport.h"
#include "exports/JsonExport.h"
#include "exports/PrintLayout.h"
#include "exports/WebSite.h"
#include "exports/XlsxExport.h"
#include "files/PreviousSite.h"
#include "files/ResultFileWriter.h"
#include "files/SafeFolderSave.h"
#include "model/Competition.h"
#include "model/MedalTable.h"
#include "output/DbfExport.h"
#include "output/HtmlExport.h"
#include "output/PdfReport.h"
#include "output/XlsExport.h"

namespace vivure {
namespace {

// False when the writer could not make its output at all; write errors
// show in the stream instead.
using FormatWriter = bool (*)(const Competition& competition, Stream& stream, const ExportOptions& options);
using FormatPreparation = void (*)(Competition& competition);

bool WriteResultFile(const Competition& c, Stream& s, const ExportOptions&) {
    WriteCompetition(c, s);
    return true;
}
bool WriteDbf(const Competition& c, Stream& s, const ExportOptions&) {
    ExportDbf(c, s);
    return true;
}
bool WriteXls(const Competition& c, Stream& s, const ExportOptions&) {
    ExportXls(c, s);
    return true;
}
bool WriteHtml(const Competition& c, Stream& s, const ExportOptions& o) {
    ExportHtml(c, s, o.Html);
    return true;
}
bool WritePdf(const Competition& c, Stream& s, const ExportOptions& o) {
    ExportPdf(c, s, o.Pdf);
    return true;
}
bool WriteXlsx(const Competition& c, Stream& s, const ExportOptions&) { return ExportXlsx(c, s); }
bool WriteCsv(const Competition& c, Stream& s, const ExportOptions&) { return ExportCsv(c, s); }
bool WriteJson(const Competition& c, Stream& s, const ExportOptions&) { return ExportJson(c, s); }
bool WritePrint(const Competition& c, Stream& s, const ExportOptions& o) {
    return ExportPrintLayout(c, s, o.Print, o.Pdf);
}

bool WriteCertificates(const Competition& c, Stream& s, const ExportOptions& o) {
    return ExportCertificates(c, s, o.Certificates, o.Pdf);
}

struct FormatEntry {
    int format;
    FormatPreparation prepare;  // may be none
    FormatWriter writer;
};

// Entries are found by number, so their order is free, but the stated size must match: one entry
// too many does not compile, and a size too large adds an entry with format 0 and a null writer,
// which would make 0 a known format.
constexpr std::array<FormatEntry, 10> kWriters = {{
    {save_format::kResultFile, nullptr, &WriteResultFile},
    {save_format::kDbf, nullptr, &WriteDbf},
    {save_format::kHtml, nullptr, &WriteHtml},
    {save_format::kXls, nullptr, &WriteXls},
    {save_format::kPdf, &PrepareMedalTable, &WritePdf},
    {save_format::kXlsx, nullptr, &WriteXlsx},
    {save_format::kCsv, nullptr, &WriteCsv},
    {save_format::kJson, nullptr, &WriteJson},
    // The medal counts come from a copy of the branches: the competition stays as it is.
    {save_format::kPrint, nullptr, &WritePrint},
    {save_format::kCertificates, nullptr, &WriteCertificates},
}};

const FormatEntry* EntryOfFormat(int format) {
    for (const auto& entry : kWriters)
        if (entry.format == format) return &entry;
    return nullptr;
}

}  // namespace

bool IsKnownFormat(int format) { return EntryOfFormat(format) != nullptr || IsFolderFormat(format); }

bool IsFolderFormat(int format) { return format == save_format::kWeb; }

bool MayReplaceFolder(int format, const std::string& folder) {
    if (format != save_format::kWeb) return false;
    std::error_code error;
    // symlink_status looks at the path itself and does not follow a link, so only a real folder
    // goes on to the checks below; a missing path passes at once.
    if (!std::filesystem::is_directory(std::filesystem::symlink_status(folder, error))) return true;
    // When the folder cannot be listed, is_empty gives false and IsEarlierSite decides alone.
    return std::filesystem::is_empty(folder, error) || IsEarlierSite(folder);
}

bool WriteFormat(int format, Competition& competition, Stream& stream, const ExportOptions& options) {
    const FormatEntry* entry = EntryOfFormat(format);
    if (entry == nullptr) return false;
    // The writer gets the competition as const, so whatever has to change in it must be done
    // before.
    if (entry->prepare != nullptr) entry->prepare(competition);
    return entry->writer(competition, stream, options);
}

bool WriteFolderFormat(int format, Competition& competition, const std::string& folder, const std::string& target,
                       const ExportOptions& options) {
    // The files go to folder; target is passed on only to find the site that was there before.
    return WriteFolderFormat(
        format, competition, target, options,
        [&](const std::string& name, const FileContent& content) { return WriteFileInFolder(folder, name, content); });
}

bool WriteFolderFormat(int format, Competition& competition, const std::string& target, const ExportOptions& options,
                       const std::function<bool(const std::string& name, const FileContent& content)>& writeFile) {
    if (format != save_format::kWeb) return false;
    WebSiteOptions web = options.Web;
    // A previous version given by the caller wins: target is looked at only when neither field is
    // set. The result goes into a copy because the options are const.
    if (!web.Previous && !web.PreviousFiles) web.PreviousFiles = PreviousSiteFiles(target);
    return ExportWebSite(competition, writeFile, web);
}

}  // namespace vivure
