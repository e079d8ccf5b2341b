#pragma once
// Steps the file and the folder saves share.
#include <cstddef>
#include <cstdint>
#include <string>

namespace vivure {

// The folder a path names its entry in ("." for a bare name).
std::string FolderOf(const std::string& path);
// A number for a temporary name: names need only be unlikely, the exclusive
// create and link rule out collisions.
uint64_t TemporaryNameNumber();
// Renames last only once the folder itself is on the disk; where a folder
// cannot be synced the save has still happened. fsync: the call to use (a
// test puts its own in place).
void SyncFolderWith(const std::string& folder, int (*fsync)(int fd));
// From this many files on one file system, one syncfs costs less than a
// sync of each; fewer are synced one by one, so that a single save never
// waits for what other programs have written.
constexpr std::size_t kSyncTogether = 8;
// syncfs reports the write errors of the file system since its descriptor
// was opened only from Linux 5.8 on; before, it would hide a lost write.
bool SyncfsReportsWriteErrors();

}  // namespace vivure
