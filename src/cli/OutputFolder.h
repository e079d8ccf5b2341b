#pragma once
// The folder of --output-dir.
#include <string>

namespace vivure {

// Makes the folder, with its parents, where it is missing; 0 when it is
// there, else the exit status after the line that says why not: 2 when the
// name is taken by something else, 1 when the system refused.
int PrepareOutputFolder(const std::string& folder);

}  // namespace vivure
