#pragma once
// The files of the results web site in a folder, for the next version to
// be compared with what that one published.
#include <functional>
#include <optional>
#include <string>

namespace vivure {

// Reads a file of the folder by its name; none where it is not there, is no
// regular file (symbolic links are not followed) or cannot be read.
std::function<std::optional<std::string>(const std::string& name)> PreviousSiteFiles(const std::string& folder);

}  // namespace vivure
