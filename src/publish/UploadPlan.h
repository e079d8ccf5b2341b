#pragma once
// What to send in which order to bring the server from what its manifest
// says to a version: files whose content differs, the files that pages link
// to first, then the pages (those new to the server before the others), then
// the start pages, the site's version file last. What the version no longer
// has is removed later (Uploader).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "publish/UploadManifest.h"

namespace vivure {

struct VersionFile {
    std::string remote;
    std::shared_ptr<const std::vector<uint8_t>> bytes;
    uint64_t hash = 0;
};

struct UploadPlan {
    std::vector<const VersionFile*> send;  // in this order
    bool newNames = false;                 // a file the manifest does not know yet
};

UploadPlan PlanUpload(const std::vector<VersionFile>& version, const UploadManifest& onServer);

}  // namespace vivure
