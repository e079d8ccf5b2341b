#pragma once
// What the results web site in a folder published last, for the next
// version to be compared with; read from the folder's own data files.
#include <memory>
#include <string>

#include "output/WebSiteOptions.h"

namespace vivure {

// None where the folder holds no site of ours; a file that cannot be read
// counts as not there. Symbolic links are not followed.
std::shared_ptr<const PublishedVersion> ReadPreviousSite(const std::string& folder);

}  // namespace vivure
