#pragma once
// The print layout: the results as the print dialog's choices shape them, an
// A4 PDF on our PDF writer. The viewer's preview and printing and the
// converter's "print" format all come from here.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "output/ExportOptions.h"
#include "output/PrintLayoutOptions.h"

namespace vivure {

class Competition;
class Stream;

// False when the QR codes of a site address could not be made: the layout is
// then written without them.
bool ExportPrintLayout(const Competition& competition, Stream& stream, const PrintLayoutOptions& options,
                       const PdfDocumentInfo& info);
// The same document in memory, for a preview or a printer.
std::vector<uint8_t> PrintLayoutPdf(const Competition& competition, const PrintLayoutOptions& options,
                                    const PdfDocumentInfo& info);

// The positions of the age classes the options print, in the competition's
// order. With all age classes those with participants; named ones or the
// one at the chosen position always.
std::vector<int> PrintedAgeClasses(const Competition& competition, const PrintLayoutOptions& options);
bool HasAgeClassNamed(const Competition& competition, std::string_view name);

// Date and time for the footer: SOURCE_DATE_EPOCH (in UTC) when it is set
// and valid, else the clock (local time).
void SetPrintTime(PrintLayoutOptions& options);
// The footer's texts for a moment (seconds since 1970), in UTC or local time.
void SetPrintTime(PrintLayoutOptions& options, int64_t seconds, bool utc);
std::optional<int64_t> SourceDateEpoch();

}  // namespace vivure
