#pragma once
// Everything the pages and data files of one version of the results web
// site are made from, worked out once: the pages' names, the age classes'
// tables and data, the branches and heats that get pages, the newest
// results against the version before, and the version's id.
#include <ctime>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "exports/WebBranches.h"
#include "exports/WebPageFrame.h"
#include "exports/WebParticipantIds.h"
#include "exports/WebTable.h"
#include "output/WebSiteOptions.h"

namespace vivure {

class BranchCollection;
class Competition;

struct AgeClassContent {
    std::string id;  // the stem of its page and of its data file
    std::string page;
    std::string title;
    WebTable table;
    std::vector<GroupColumns> groups;  // of the table
    int counted = 0;
    int participants = 0;
    std::string data;  // the data file
    std::string hash;  // of what the data file holds
};

// The heats of one discipline (by its name) across the age classes that swim it.
struct HeatsContent {
    std::string discipline;  // UTF-8, as the site names it
    std::string page;
    std::vector<std::pair<int, int>> slots;  // age class and discipline number, in the competition's order
};

struct SiteContent {
    std::time_t time = 0;
    std::string timeText;   // "2026-12-25T14:03:00Z"
    std::string standText;  // "Stand: 25.12.2026, 14:03 Uhr"
    bool live = false;
    int refreshSeconds = 0;  // 0 where the pages do not ask
    std::unique_ptr<BranchCollection> medalTable;
    SiteBranches branches;
    ParticipantIds ids;
    std::vector<AgeClassContent> classes;
    std::vector<HeatsContent> heats;
    std::shared_ptr<PublishedVersion> published;
    std::string newestData;
    std::string version;

    SiteContent(const Competition& competition, std::unique_ptr<BranchCollection> medals, PageNamer& names);
};

std::unique_ptr<SiteContent> SiteContentOf(const Competition& competition, const WebSiteOptions& options);
// A page of this version, which follows any change of the site.
PageFrame LiveFrameOf(const SiteContent& content, std::string title);
// What a page follows that shows these age classes (by their index).
std::string FollowedClasses(const SiteContent& content, const std::vector<int>& classes);

}  // namespace vivure
