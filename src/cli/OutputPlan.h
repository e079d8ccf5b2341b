#pragma once
// Every output of a call, named before anything is written: one per format
// and input. Two outputs of one name, or an output that would be its input,
// make a wrong call.
#include <vector>

#include "cli/ConvertOptions.h"
#include "publish/PublishOptions.h"

namespace vivure {

struct OutputPlan {
    int status = 0;  // 0, or 2 after the line that names the wrong call
    std::vector<PublishInput> inputs;
};

// notOntoInput: an output that is the input itself is refused too (a
// watcher would convert its own output again and again).
OutputPlan PlanOutputs(const ConvertOptions& options, bool notOntoInput);

}  // namespace vivure
