#pragma once
// The certificates as a PDF: one page per chosen participant, drawn from
// the template by librsvg onto cairo's PDF surface, the page size the
// template's own. The viewer's preview and printing and the converter's
// "urkunden" format all come from here.
#include <cstdint>
#include <vector>

#include "output/CertificateOptions.h"
#include "output/ExportOptions.h"

namespace vivure {

class Competition;
class Stream;

// False, after telling why through the message hook, when nobody is chosen,
// the template cannot be drawn or the libraries are missing; write errors
// show in the stream instead.
bool ExportCertificates(const Competition& competition, Stream& stream, const CertificateOptions& options,
                        const PdfDocumentInfo& info);
// The same document in memory, for a preview or a printer; empty when none could be made.
std::vector<uint8_t> CertificatesPdf(const Competition& competition, const CertificateOptions& options,
                                     const PdfDocumentInfo& info);

}  // namespace vivure
