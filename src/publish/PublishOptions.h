#pragma once
// What a publishing call asks for, with every name already decided: the
// inputs, the outputs of each, the export options, the watching and the
// upload address.
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "output/ExportOptions.h"
#include "publish/CurlSession.h"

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
    // How long the publication in progress may take after the first ending signal.
    std::chrono::seconds stopTimeout{30};
    // Where the written files are sent (empty: nowhere), and how.
    std::string uploadUrl;
    UploadSecurity security;
};

}  // namespace vivure
