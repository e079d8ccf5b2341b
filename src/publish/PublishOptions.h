#pragma once
// What a publishing call asks for, with every name already decided: the
// inputs, the outputs of each, the export options, the watching and the
// upload address.
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "output/ExportOptions.h"

namespace vivure {

class Competition;

struct PublishOutput {
    std::string path;
    int format = 0;    // save format number
    std::string word;  // as the call names the format, for the publication line
};

struct PublishInput {
    std::string path;
    std::vector<PublishOutput> outputs;  // in the order of the formats asked for
};

struct PublishOptions {
    std::vector<PublishInput> inputs;
    std::function<ExportOptions(const Competition&)> exportOptionsFor;
    std::chrono::milliseconds settle{300};
    // Where the written files are sent (empty: nowhere); the credentials from
    // the netrc file (empty: ~/.netrc).
    std::string uploadUrl;
    std::string netrcFile;
};

}  // namespace vivure
