#pragma once
// What one publication made: every file of every output of an input, by its
// path below the output folder (a site's files below the site's folder),
// written once in memory. Local outputs and the upload are made from it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vivure {

struct SnapshotFile {
    std::string remote;  // "wk.pdf", "wk/index.html": "/" between folders
    std::shared_ptr<const std::vector<uint8_t>> bytes;
};

using Snapshot = std::vector<SnapshotFile>;

}  // namespace vivure
