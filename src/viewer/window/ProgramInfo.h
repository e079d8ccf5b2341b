#pragma once
// The program's names, version and rights notice, shown in the status line,
// the About box, the captions and on the command line.
#ifndef VIVURE_VERSION
#define VIVURE_VERSION "1.0"
#endif

namespace vivure::viewer {

constexpr const char* kApplicationTitle = "LX Dateibetrachter";
constexpr const char* kVersion = VIVURE_VERSION;
constexpr const char* kProgramName = "VIVure " VIVURE_VERSION;
constexpr const char* kRightsNotice = "Copyright \u00A9 2000 Konrad Feldmeyer";
// The window's hint and the status line's first text.
constexpr const char* kProgramHint = "VIVure " VIVURE_VERSION " - Copyright \u00A9 2000 Konrad Feldmeyer";

}  // namespace vivure::viewer
