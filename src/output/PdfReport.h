#pragma once
// The PDF result report: title page, age-class blocks, medal table.
#include <string>

namespace vivure {

class Competition;
class Stream;

// Filled by the window (or the converter) before every PDF export.
struct PdfDocumentInfo {
    std::string Creator;
    std::string CreationDate;
    std::string Title;
    std::string Author;
    std::string Producer;
    std::string Keywords;
    std::string Subject;
};
PdfDocumentInfo& PdfInfo();
// The fixed information the main window fills, with the competition's title as subject.
void FillPdfDocumentInfo(const Competition& competition);

void ExportPdf(Competition& competition, Stream& stream);

}  // namespace vivure
