#include "publish/UploadPlan.h"

#include <algorithm>
#include <cctype>

namespace vivure {
namespace {

std::string LowerName(const std::string& remote) {
    const std::size_t slash = remote.rfind('/');
    std::string name = slash == std::string::npos ? remote : remote.substr(slash + 1);
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

// Data, PDF, style and script first; pages link to them, start pages to
// pages, and the version file tells that the whole version is there.
int SendRank(const std::string& remote) {
    const std::string name = LowerName(remote);
    if (name == "stand.json") return 3;
    if (name == "index.html" || name == "index.htm") return 2;
    const std::size_t dot = name.rfind('.');
    const std::string extension = dot == std::string::npos ? "" : name.substr(dot);
    return extension == ".html" || extension == ".htm" ? 1 : 0;
}

}  // namespace

UploadPlan PlanUpload(const std::vector<VersionFile>& version, const UploadManifest& onServer) {
    UploadPlan plan;
    for (const VersionFile& file : version) {
        const auto known = onServer.find(file.remote);
        if (known == onServer.end()) plan.newNames = true;
        if (known == onServer.end() || known->second != file.hash) plan.send.push_back(&file);
    }
    // Of the pages, the new ones first: a page the server holds may link to
    // one that comes with this version (a site's pages link to each other),
    // and nothing on the server links to a new page yet.
    const auto isNew = [&onServer](const VersionFile* file) { return onServer.count(file->remote) == 0; };
    std::stable_sort(plan.send.begin(), plan.send.end(), [&](const VersionFile* a, const VersionFile* b) {
        const int rankA = SendRank(a->remote);
        const int rankB = SendRank(b->remote);
        if (rankA != rankB) return rankA < rankB;
        return isNew(a) && !isNew(b);
    });
    return plan;
}

}  // namespace vivure
