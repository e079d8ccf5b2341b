#pragma once
// The converter that publishes: with --watch it converts every input once,
// then again whenever one changes, until SIGINT or SIGTERM; with --upload it
// sends what it wrote to a web space.
#include "cli/ConvertOptions.h"

namespace vivure {

// The exit status: 0 after a signal in watch mode; otherwise as the converter's.
int RunPublishing(const ConvertOptions& options);

}  // namespace vivure
