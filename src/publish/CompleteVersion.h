#pragma once
// Loads an input only as a complete version: a file that a writer still
// holds open, that changes while it is read, that does not load or that
// loads only in part is never taken for one.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/Hooks.h"
#include "model/Competition.h"

namespace vivure {

enum class VersionState {
    kComplete,
    kMissing,       // no file of that name (now)
    kBeingWritten,  // a writer holds the file open
    kChanged,       // replaced or written while it was read
    kUnreadable,    // the file cannot be opened for reading
    kNotLoaded,     // the loader reported a failure
    kEndedEarly,    // the loader read only a part of it
};

// A model message with the reason behind it (empty when none).
struct ModelMessage {
    std::string text;
    std::string detail;
};

struct LoadedVersion {
    VersionState state = VersionState::kMissing;
    std::unique_ptr<Competition> competition;  // only when complete
    uint64_t contentHash = 0;                  // of the bytes read
    std::vector<ModelMessage> messages;        // the loader's, in order
};

// writeSeen: a write was seen and no close after it; counts where the
// system cannot say whether a writer holds the file open.
LoadedVersion LoadCompleteVersion(const std::string& path, bool writeSeen);

// The stable 64-bit FNV-1a hash by which versions and uploads are compared.
uint64_t ContentHash(const std::vector<uint8_t>& bytes);

// Collects the model's messages for as long as it lives; the hook before it
// is in place again afterwards.
class CapturedMessages {
public:
    CapturedMessages();
    CapturedMessages(const CapturedMessages&) = delete;
    CapturedMessages& operator=(const CapturedMessages&) = delete;
    std::vector<ModelMessage> Take();

private:
    std::vector<ModelMessage> messages_;
    MessageHookScope scope_;
};

}  // namespace vivure
