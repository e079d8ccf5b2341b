#pragma once
// The results of a competition as one static HTML page.
#include <string>

namespace vivure {

class Competition;
class Stream;

// Process-wide settings, written by the window (or the converter) right
// before an export; the defaults are those of the options dialog.
struct HtmlExportSettings {
    bool HtmlTableForm = true;
    bool HtmlJumpTargets = true;
    bool HtmlWithDisciplines = true;
    std::string HtmlBackgroundColour;
    std::string HtmlBackgroundImage;
};
HtmlExportSettings& HtmlSettings();

extern const char* const MakerSiteAddress;

void ExportHtml(const Competition& competition, Stream& stream);

}  // namespace vivure
