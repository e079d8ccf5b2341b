#pragma once
// The results of a competition as one static HTML page.
#include "output/ExportOptions.h"

namespace vivure {

class Competition;
class Stream;

extern const char* const MakerSiteAddress;

void ExportHtml(const Competition& competition, Stream& stream, const HtmlExportSettings& settings);

}  // namespace vivure
