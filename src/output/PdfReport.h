#pragma once
// The PDF result report: title page, age-class blocks, medal table.
#include "output/ExportOptions.h"

namespace vivure {

class Competition;
class Stream;

// The fixed information every PDF export carries, with the competition's
// title as subject.
PdfDocumentInfo StandardPdfDocumentInfo(const Competition& competition);

// The medal table must be prepared first (PrepareMedalTable).
void ExportPdf(const Competition& competition, Stream& stream, const PdfDocumentInfo& info);

}  // namespace vivure
