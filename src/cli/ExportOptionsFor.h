#pragma once
// The export options the command line asks for, for one competition.
#include "cli/ConvertOptions.h"
#include "output/ExportOptions.h"

namespace vivure {

class Competition;

ExportOptions ExportOptionsFor(const ConvertOptions& options, const Competition& competition);

}  // namespace vivure
