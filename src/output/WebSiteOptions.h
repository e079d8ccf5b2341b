#pragma once
// What the results web site takes besides the competition: whether its pages
// follow the published versions and how often they ask, and what the
// version before it held, for its newest results.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vivure {

// One result that changed between two published versions; UTF-8 texts.
struct NewestResult {
    std::string participant;  // "Anna Müller", or the team's name
    std::string ageClass;     // as the site names it
    std::string page;         // the age class's page
    std::string discipline;
    std::string result;  // the time, or the state ("disq.")
    std::string points;  // empty where there are none
    std::string time;    // of the version that brought it: "2026-12-25T14:03:00Z"
};

// What a published version held, as far as the next one is compared with it.
struct PublishedVersion {
    // Per participant (by the row id the site gives it): each discipline's
    // name and result (the time or the state; empty while there is none).
    std::map<std::string, std::vector<std::pair<std::string, std::string>>> results;
    // Per age class (by its data file's stem): the hash of its data. An age
    // class of the same hash holds the same results.
    std::map<std::string, std::string> hashes;
    std::vector<NewestResult> newest;  // newest first
};

struct WebSiteOptions {
    // The pages ask for the next version every RefreshSeconds (0: never);
    // a site written once is not live.
    bool Live = false;
    int RefreshSeconds = 15;
    // The version before this one; none: the one whose files PreviousFiles
    // reads (a site's folder), where there is one.
    std::shared_ptr<const PublishedVersion> Previous;
    std::function<std::optional<std::string>(const std::string& name)> PreviousFiles;
    // Learns what this version publishes, for the next one to be compared with.
    std::function<void(std::shared_ptr<const PublishedVersion>)> Written;
    // The site's public address for the QR codes of its pages; empty: none.
    // The print layout takes its own (PrintLayoutOptions::SiteAddress).
    std::string SiteAddress;
};

}  // namespace vivure
