#include "files/SafeSave.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

#include "files/FileSizeSignalHeld.h"
#include "files/SaveSteps.h"
#include "foundation/FileStream.h"

namespace vivure {

RenameCall& RenameCallOfSaves() {
    static RenameCall call = &std::rename;
    return call;
}

namespace {

constexpr int kNameAttempts = 100;
constexpr mode_t kPermissionBits = 0777;
// What any new file gets; the umask and a default ACL of the folder apply.
constexpr mode_t kNewFileMode = 0666;
// A replacement stays private until it has the target's permissions.
constexpr mode_t kPrivateMode = 0600;

struct TargetState {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    std::optional<mode_t> permissions;  // of the file the target is or points to
};

// False when no file can take the target's place: a folder, a device, a
// link to either, or a path the system refuses.
bool InspectTarget(const std::string& path, TargetState& state) {
    struct stat entry {};
    if (::lstat(path.c_str(), &entry) != 0) return errno == ENOENT;
    state.exists = true;
    state.device = entry.st_dev;
    state.inode = entry.st_ino;
    if (S_ISREG(entry.st_mode)) {
        state.permissions = entry.st_mode & kPermissionBits;
        return true;
    }
    if (!S_ISLNK(entry.st_mode)) return false;
    struct stat pointed {};
    if (::stat(path.c_str(), &pointed) != 0) return true;  // a dangling link is replaced like a file
    if (!S_ISREG(pointed.st_mode)) return false;
    state.permissions = pointed.st_mode & kPermissionBits;
    return true;
}

// True when the path names the very entry the target is (the same name, or a
// hard link): then there is no separate backup to keep.
bool IsTargetItself(const std::string& path, const TargetState& target) {
    struct stat entry {};
    return ::lstat(path.c_str(), &entry) == 0 && entry.st_dev == target.device && entry.st_ino == target.inode;
}

bool Exists(const std::string& path) {
    struct stat entry {};
    return ::lstat(path.c_str(), &entry) == 0;
}

// A new file under a name no other file holds, never through a link; -1
// (errno set) when the folder takes no new file.
int CreateTemporaryFile(const std::string& folder, mode_t mode, std::string& name) {
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        char leaf[32];
        std::snprintf(leaf, sizeof leaf, ".vivure-%016llx.tmp", static_cast<unsigned long long>(TemporaryNameNumber()));
        name = folder + "/" + leaf;
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// Some file systems (FAT) keep no permissions and refuse to set them; the
// content counts, so that is no failure.
void TakePermissions(int fd, mode_t permissions) {
    struct stat info {};
    if (::fstat(fd, &info) == 0 && (info.st_mode & kPermissionBits) != permissions) ::fchmod(fd, permissions);
}

// The stream is judged only after flush, sync and close: a full disk or a
// network folder may tell of a lost write no earlier than that.
bool WriteTemporaryFile(int fd, const std::string& name, const std::optional<mode_t>& permissions,
                        const std::function<bool(Stream&)>& write) {
    if (permissions) TakePermissions(fd, *permissions);
    FileStream stream(fd, name);
    const bool made = write(stream);
    stream.Flush();
    if (made && !stream.HasFailed()) stream.Sync();  // a broken file is thrown away unsynced
    stream.Close();
    return made && !stream.HasFailed();
}

int Rename(const char* from, const char* to) { return RenameCallOfSaves()(from, to); }

// Renames inside one folder, each done whole or not at all; a failed step
// undoes the ones before it. The earlier backup waits under a name of our
// own until the new backup is in place.
bool MoveIntoPlace(const std::string& folder, const std::string& temporary, const std::string& target,
                   const std::string& backup, const TargetState& state) {
    const bool withBackup = state.exists && !IsTargetItself(backup, state);
    std::string earlierBackup;
    if (withBackup && Exists(backup)) {
        const int fd = CreateTemporaryFile(folder, kPrivateMode, earlierBackup);
        if (fd < 0) return false;
        ::close(fd);
        // Fails for a folder of the backup's name, which is never moved.
        if (Rename(backup.c_str(), earlierBackup.c_str()) != 0) {
            ::unlink(earlierBackup.c_str());
            return false;
        }
    }
    auto restoreEarlierBackup = [&] {
        if (!earlierBackup.empty()) Rename(earlierBackup.c_str(), backup.c_str());
    };
    if (withBackup && Rename(target.c_str(), backup.c_str()) != 0) {
        restoreEarlierBackup();
        return false;
    }
    if (Rename(temporary.c_str(), target.c_str()) != 0) {
        if (withBackup) Rename(backup.c_str(), target.c_str());
        restoreEarlierBackup();
        return false;
    }
    if (!earlierBackup.empty()) ::unlink(earlierBackup.c_str());
    return true;
}

}  // namespace

bool SaveFileSafely(const std::string& target, const std::string& backup,
                    const std::function<bool(Stream& stream)>& write) {
    TargetState state;
    if (!InspectTarget(target, state)) return false;
    const std::string folder = FolderOf(target);
    // The backup must live in the target's folder, or the renames could not undo each other.
    if (FolderOf(backup) != folder) return false;
    const FileSizeSignalHeld held;
    std::string temporary;
    const int fd = CreateTemporaryFile(folder, state.permissions ? kPrivateMode : kNewFileMode, temporary);
    if (fd < 0) return false;
    if (!WriteTemporaryFile(fd, temporary, state.permissions, write) ||
        !MoveIntoPlace(folder, temporary, target, backup, state)) {
        ::unlink(temporary.c_str());
        return false;
    }
    SyncFolder(folder);
    return true;
}

}  // namespace vivure
