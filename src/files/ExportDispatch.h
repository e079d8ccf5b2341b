#pragma once
// The format numbers of the save dialog and the writer each one calls.
#include <cstdint>
#include <functional>
#include <string>

#include "output/ExportOptions.h"

namespace vivure {

class Competition;
class Stream;

namespace save_format {
constexpr int kResultFile = 1;
constexpr int kDbf = 6;
constexpr int kHtml = 7;
constexpr int kXls = 9;
constexpr int kPdf = 12;
// Our own formats beside those of the save dialog's first six filters.
constexpr int kXlsx = 13;
constexpr int kCsv = 14;
constexpr int kJson = 15;
// A folder, not a file: the results web site.
constexpr int kWeb = 17;
// The print layout as a PDF, shaped by ExportOptions::Print.
constexpr int kPrint = 16;
// The certificates of the chosen participants as a PDF, shaped by
// ExportOptions::Certificates.
constexpr int kCertificates = 18;
}  // namespace save_format

bool IsKnownFormat(int format);
// True for the formats whose output is a folder of files (SaveFolderSafely).
bool IsFolderFormat(int format);
// A folder format replaces only what it wrote before, or an empty folder (or
// makes a new one): never a folder of the user's own.
bool MayReplaceFolder(int format, const std::string& folder);

// Prepares what the format needs (the medal table), then runs its writer
// over the stream. False, with nothing written, for an unknown number, and
// when the writer could not make its output. The writers do not check the
// stream; the caller looks at it.
bool WriteFormat(int format, Competition& competition, Stream& stream, const ExportOptions& options);
// The same for a folder format: the files go into the folder being made.
// target: the folder it is to replace; a web site without a version before
// it in the options is compared with the one there.
bool WriteFolderFormat(int format, Competition& competition, const std::string& folder, const std::string& target,
                       const ExportOptions& options);
// The same with each file of the folder handed to writeFile (its name and
// its content), which says whether it could take it.
using FileContent = std::function<bool(Stream& stream)>;
bool WriteFolderFormat(int format, Competition& competition, const std::string& target, const ExportOptions& options,
                       const std::function<bool(const std::string& name, const FileContent& content)>& writeFile);

}  // namespace vivure
