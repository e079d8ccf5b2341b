#pragma once
// The newest results of the results web site: what changed between the
// published versions, newest first.
#include <cstddef>
#include <vector>

#include "output/WebSiteOptions.h"

namespace vivure {

class Competition;
struct SiteContent;

constexpr std::size_t kNewestResultCount = 10;

// Per participant and discipline a result (time or state) that is there now
// and was not, or was another, in the version before; in the competition's
// order. A participant the version before did not have brings all its results.
std::vector<NewestResult> ChangedResults(const Competition& competition, const SiteContent& content,
                                         const PublishedVersion& previous);
// The changes first, then the newest results of the versions before; at most kNewestResultCount.
std::vector<NewestResult> NewestResultsOf(std::vector<NewestResult> changes, const PublishedVersion* previous);

}  // namespace vivure
