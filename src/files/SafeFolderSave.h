#pragma once
// Writes a new version of a folder (a web site) so that no failure can
// break the old one and no reader ever sees half of the new one.
#include <functional>
#include <string>
#include <sys/types.h>

namespace vivure {

class Stream;

// The content goes into a new folder beside the target. Only when every
// file of it is complete on the disk do the two folders change places, in
// one step where the system can (renameat2 with RENAME_EXCHANGE), else in
// two renames that undo each other on failure; then the old folder is
// removed. False on any failure: the target is then as it was and no
// temporary folder is left. A target that is a file or a symbolic link is
// never replaced.
// write makes the content in the folder it is given; false when it could not.
using FolderWriter = std::function<bool(const std::string& folder)>;
bool SaveFolderSafely(const std::string& target, const FolderWriter& write);

// One new file in the folder being made, complete on the disk or false.
// name must be a plain file name.
bool WriteFileInFolder(const std::string& folder, const std::string& name,
                       const std::function<bool(Stream& stream)>& content);

// The system calls that move the folders and put their files on the disk; a
// test puts failing ones in place to see the save undo the steps before them.
struct FolderMoveCalls {
    int (*exchange)(const char* from, const char* to);
    int (*rename)(const char* from, const char* to);
    int (*syncFile)(int fd);        // fdatasync, for a folder of few files
    int (*syncFileSystem)(int fd);  // syncfs, for one of many
};
FolderMoveCalls& MoveCallsOfFolderSaves();

// The call that makes the new folder (its files are opened and written as
// file streams are: IoCallsOfFileStreams).
struct FolderFileCalls {
    int (*mkdir)(const char* path, mode_t mode);
};
FolderFileCalls& FileCallsOfFolderSaves();

}  // namespace vivure
