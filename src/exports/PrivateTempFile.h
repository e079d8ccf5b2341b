#pragma once
// A file of our own in the system's temporary folder (mkstemp: created
// exclusively, readable by us alone), removed on destruction. For a library
// that can only write to a named file; the bytes are read back from here.
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/TemporaryPaths.h"
#include "foundation/TerminationSignals.h"

namespace vivure {

class PrivateTempFile {
public:
    PrivateTempFile();
    ~PrivateTempFile();
    PrivateTempFile(const PrivateTempFile&) = delete;
    PrivateTempFile& operator=(const PrivateTempFile&) = delete;

    bool IsOpen() const { return fd_ >= 0; }
    const std::string& Path() const { return path_; }
    const std::string& Folder() const { return folder_; }
    // Everything the file holds now; false when it cannot be read.
    bool ReadAll(std::vector<uint8_t>& bytes) const;

private:
    // The library makes scratch files of its own beside this one and removes
    // each at once; no ending signal may fall between, so they wait for the
    // end of the file's short life.
    TerminationSignalsHeld held_;
    int fd_ = -1;
    std::string folder_;
    std::string path_;
    int slot_ = -1;  // of the temporary paths an ending signal removes
};

}  // namespace vivure
