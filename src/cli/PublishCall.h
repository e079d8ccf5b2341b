#pragma once
// A call with --watch or --upload: checked as a call (exit 2 for a wrong
// one), its names decided, then handed to the publish layer.
#include "cli/ConvertOptions.h"

namespace vivure {

// The exit status: 0 after a signal in watch mode; otherwise as the converter's.
int RunPublishing(const ConvertOptions& options);

}  // namespace vivure
