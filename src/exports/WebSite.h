#pragma once
// The results web site of a competition: an overview page, one page per age
// class, per branch and per discipline's heats, the data files its pages
// follow while it is live, the JSON export, a style sheet and a script, all
// linked relatively, so that the folder works from any web server and from
// the disk.
#include <functional>
#include <string>

#include "output/WebSiteOptions.h"

namespace vivure {

class Competition;
class Stream;

// Writes one file of the site: its name (without folder) and what goes
// into it; false when the file could not be made.
using SiteFileWriter =
    std::function<bool(const std::string& fileName, const std::function<bool(Stream& stream)>& content)>;

// False as soon as a file could not be written. The version file
// (stand.json) comes last, so that whoever follows it finds every file it names.
// With options.SiteAddress (checked, IsSiteAddress) every page carries a QR code.
bool ExportWebSite(const Competition& competition, const SiteFileWriter& writeFile, const WebSiteOptions& options = {});

// True for a folder that holds a site written by us: its start page bears
// our generator mark, and the data file is there. Only such a folder, or an
// empty one, may be replaced by a new site.
bool IsEarlierSite(const std::string& folder);

}  // namespace vivure
