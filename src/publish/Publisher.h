#pragma once
// Converts an input into every output format, and only a complete version
// of it: the outputs of the last complete version stay until a newer one is
// written. Each output is made once into a snapshot in memory; the local
// files are saved from it and the upload is sent from it. One line on
// standard output for every publication, one on standard error for each
// version that is not published.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <sys/types.h>
#include <vector>

#include "files/RenderedOutput.h"
#include "output/WebSiteOptions.h"
#include "publish/CompleteVersion.h"
#include "publish/PublishOptions.h"
#include "publish/PublishReport.h"
#include "publish/Snapshot.h"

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
    // Every file of the version made, also of outputs whose local save failed.
    Snapshot snapshot;
};

class Publisher {
public:
    // retriesFollow: a failed output is written again later (watching), which the line says.
    Publisher(const PublishOptions& options, PublishReport& report, bool retriesFollow);

    Publication Publish(const PublishInput& input, bool writeSeen);
    // True when the input's last complete version is in every one of its outputs.
    bool UpToDate(const std::string& input) const;

private:
    struct WrittenFile {
        dev_t device = 0;
        ino_t inode = 0;
    };
    struct InputState {
        bool published = false;
        uint64_t publishedHash = 0;
        bool behind = false;  // a complete version is not yet in every output
        // The version whose saves failed: saved again from here, not made again.
        uint64_t pendingHash = 0;
        std::vector<RenderedOutput> pending;
        std::vector<bool> pendingSaved;
        Snapshot pendingSnapshot;
        std::string lastProblem;  // the last line printed about it, so that it is said once
    };
    // Prints the line unless it was the last said about the input.
    void Problem(InputState& state, const std::string& input, const std::string& key, const std::string& line);
    void PrintPublished(const std::string& input, const std::vector<std::string>& words) const;
    bool Render(const PublishInput& job, LoadedVersion& version, InputState& state, std::string& failures);
    void SaveOutputs(const PublishInput& job, InputState& state, std::vector<std::string>& words,
                     std::string& failures);
    // A file we wrote ourselves needs no backup; the first one over another's file keeps it.
    bool WroteItself(const std::string& path) const;
    void NoteWritten(const std::string& path);

    const PublishOptions& options_;
    PublishReport& report_;
    bool retriesFollow_;
    std::map<std::string, InputState> states_;
    std::map<std::string, WrittenFile> written_;  // output path -> the file we put there
    // output path -> what the site made last published, for its newest results
    std::map<std::string, std::shared_ptr<const PublishedVersion>> previousSites_;
};

}  // namespace vivure
