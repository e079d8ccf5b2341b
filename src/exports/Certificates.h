#pragma once
// The certificates as a PDF: one page per chosen participant, drawn from
// the template by librsvg onto cairo's PDF surface (the texts of each
// certificate set by Pango as librsvg sets them), the page size the
// template's own. The viewer's preview and printing and the converter's
// "urkunden" format all come from here.
#include <cstdint>
#include <vector>

#include "output/CertificateOptions.h"
#include "output/ExportOptions.h"

namespace vivure {

class Competition;
class Stream;

// For the tests, which set the same texts both ways: every text drawn by
// librsvg, and how many texts of each certificate Pango set.
struct CertificateDrawing {
    bool allByLibrsvg = false;
    int textsByPango = 0;
};

// False, after telling why through the message hook, when nobody is chosen,
// the template cannot be drawn or the libraries are missing; write errors
// show in the stream instead.
bool ExportCertificates(const Competition& competition, Stream& stream, const CertificateOptions& options,
                        const PdfDocumentInfo& info, CertificateDrawing* drawing = nullptr);
// The same document in memory, for a preview or a printer; empty when none could be made.
std::vector<uint8_t> CertificatesPdf(const Competition& competition, const CertificateOptions& options,
                                     const PdfDocumentInfo& info, CertificateDrawing* drawing = nullptr);

}  // namespace vivure
