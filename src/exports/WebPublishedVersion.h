#pragma once
// What a published version of the results web site held, as far as the
// next version is compared with it: worked out from the tables of this
// version, or read back from the data files of a site.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "output/WebSiteOptions.h"

namespace vivure {

struct WebTable;

// Adds every row's results: per discipline its name and the time or state.
void AddPublishedResults(PublishedVersion& version, const WebTable& table);

// One file of a site by its name, or none where it has none or cannot be read.
using SiteFileReader = std::function<std::optional<std::string>(const std::string& name)>;
// Whether an age class's data file (by its id and the hash the version file
// gives it) is to be read: one of the same hash as now holds nothing new.
using DataFileWanted = std::function<bool(const std::string& id, const std::string& hash)>;
// None where the site has no version file we made; a data file that is
// missing or damaged counts as an age class without results.
std::shared_ptr<PublishedVersion> ReadPublishedVersion(const SiteFileReader& read, const DataFileWanted& wanted = {});

}  // namespace vivure
