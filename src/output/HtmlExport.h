#pragma once
// The results of a competition as one static HTML page.
#include <string>
#include <vector>

#include "output/ExportOptions.h"

namespace vivure {

class Competition;
class Stream;

extern const char* const MakerSiteAddress;

// The page colours by the names the options list offers, in its order (code page 850).
std::vector<std::string> BackgroundColourNames();

void ExportHtml(const Competition& competition, Stream& stream, const HtmlExportSettings& settings);

}  // namespace vivure
