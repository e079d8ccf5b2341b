// The order in which a version's files go to the server: what pages link to
// first, then the pages, new ones before those the server holds (which may
// link to them), then the start page, the version file last; only files whose
// content differs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "publish/UploadPlan.h"

namespace vivure {
namespace {

VersionFile File(const std::string& remote, uint64_t hash) { return {remote, nullptr, hash}; }

std::vector<std::string> Sent(const UploadPlan& plan) {
    std::vector<std::string> names;
    for (const VersionFile* file : plan.send) names.push_back(file->remote);
    return names;
}

TEST(UploadPlan, NewPagesBeforeThePagesThatMayLinkToThem) {
    const UploadManifest onServer = {{"wk/index.html", 1},          {"wk/laeufe-50m.html", 2}, {"wk/ak-12.html", 3},
                                     {"wk/ak-12.json", 4},          {"wk/stand.json", 5},      {"wk/style.css", 6},
                                     {"wk/gliederung-og-a.html", 7}};
    const std::vector<VersionFile> version = {
        File("wk/index.html", 11),
        File("wk/laeufe-50m.html", 12),
        File("wk/ak-12.html", 3),
        File("wk/ak-12.json", 4),
        File("wk/ak-13.html", 13),
        File("wk/ak-13.json", 14),
        File("wk/gliederung-og-a.html", 17),
        File("wk/gliederung-og-b.html", 15),
        File("wk/stand.json", 16),
        File("wk/style.css", 6),
    };
    const UploadPlan plan = PlanUpload(version, onServer);
    EXPECT_TRUE(plan.newNames);
    EXPECT_EQ(Sent(plan), (std::vector<std::string>{"wk/ak-13.json", "wk/ak-13.html", "wk/gliederung-og-b.html",
                                                    "wk/laeufe-50m.html", "wk/gliederung-og-a.html", "wk/index.html",
                                                    "wk/stand.json"}));
}

}  // namespace
}  // namespace vivure
