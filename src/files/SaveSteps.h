#pragma once
// Steps the file and the folder saves share.
#include <cstdint>
#include <string>

namespace vivure {

// The folder a path names its entry in ("." for a bare name).
std::string FolderOf(const std::string& path);
// A number for a temporary name nobody guesses; an exclusive create still
// rules out a collision.
uint64_t TemporaryNameNumber();
// Renames last only once the folder itself is on the disk; where a folder
// cannot be synced the save has still happened.
void SyncFolder(const std::string& folder);

}  // namespace vivure
