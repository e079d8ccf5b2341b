#pragma once
// Converts an input into every output format, and only a complete version
// of it: the outputs of the last complete version stay until a newer one is
// written. One line on standard output for every publication, one on
// standard error for each version that is not published.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "publish/CompleteVersion.h"
#include "publish/PublishOptions.h"
#include "publish/PublishReport.h"

namespace vivure {

enum class PublishResult {
    kPublished,     // every output written
    kUnchanged,     // the version already published
    kNotPublished,  // no complete version now; a later notification tries again
    kWaitForClose,  // a writer holds the input open; its close is the next notification
    kSaveFailed,    // complete, but an output could not be written: try again later
};

struct Publication {
    PublishResult result = PublishResult::kNotPublished;
    std::vector<std::string> written;  // output paths written, in format order
};

class Publisher {
public:
    Publisher(const PublishOptions& options, PublishReport& report);

    Publication Publish(const PublishInput& input, bool writeSeen);

private:
    struct InputState {
        bool published = false;
        uint64_t publishedHash = 0;
        std::string lastProblem;  // the last line printed about it, so that it is said once
    };
    // Prints the line unless it was the last said about the input.
    void Problem(InputState& state, const std::string& input, const std::string& key, const std::string& line);
    void PrintPublished(const std::string& input, const std::vector<std::string>& words) const;

    const PublishOptions& options_;
    PublishReport& report_;
    std::map<std::string, InputState> states_;
};

}  // namespace vivure
