#pragma once
// The list of what the uploader put on the server, kept there beside the
// files (vivure-dateien.txt): each file's path and the hash of its content.
// It tells what a later version no longer has (and only those files are
// ever removed), and at a new start what is already there.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace vivure {

constexpr const char* kManifestName = "vivure-dateien.txt";

// remote path -> content hash; 0: sent, content not known (an upload under way)
using UploadManifest = std::map<std::string, uint64_t>;

std::vector<uint8_t> ManifestBytes(const UploadManifest& manifest);
// Lines it does not understand are left out: such a file is not ours to remove.
UploadManifest ParseManifest(const std::vector<uint8_t>& bytes);

}  // namespace vivure
