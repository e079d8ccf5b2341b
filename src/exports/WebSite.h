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

// False as soon as a file could not be written.
bool ExportWebSite(const Competition& competition, const SiteFileWriter& writeFile);

// True for a folder that holds a site written by us: its start page bears
// our generator mark, and the data file is there. Only such a folder, or an
// empty one, may be replaced by a new site.
bool IsEarlierSite(const std::string& folder);

}  // namespace vivure
