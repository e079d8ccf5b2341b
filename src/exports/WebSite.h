#pragma once
// The results web site of a competition: an overview page, one page per age
// class, the JSON export, a style sheet and a script, all linked relatively,
// so that the folder works from any web server and from the disk.
#include <functional>
#include <string>

namespace vivure {

class Competition;
class Stream;

// Writes one file of the site: its name (without folder) and what goes
// into it; false when the file could not be made.
using SiteFileWriter =
    std::function<bool(const std::string& fileName, const std::function<bool(Stream& stream)>& content)>;

// False as soon as a file could not be written. siteAddress: the site's
// public address (checked, IsSiteAddress) for its QR codes, or empty.
bool ExportWebSite(const Competition& competition, const SiteFileWriter& writeFile,
                   const std::string& siteAddress = {});

}  // namespace vivure
