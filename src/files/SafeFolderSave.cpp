#include "files/SafeFolderSave.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

#include "files/FileSizeSignalHeld.h"
#include "files/SaveSteps.h"
#include "foundation/FileStream.h"

namespace vivure {
namespace {

constexpr int kNameAttempts = 100;
constexpr mode_t kPermissionBits = 07777;
// What a new folder and its files get; the umask and a default ACL apply.
constexpr mode_t kNewFolderMode = 0777;
constexpr mode_t kNewFileMode = 0666;

int ExchangeFolders(const char* from, const char* to) {
    return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_EXCHANGE);
}

std::string WithoutTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

// A new empty folder under a name nothing else holds; false (errno set)
// when the parent takes none.
bool CreateTemporaryFolder(const std::string& parent, std::string& name) {
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        char leaf[40];
        std::snprintf(leaf, sizeof leaf, ".vivure-%016llx.site",
                      static_cast<unsigned long long>(TemporaryNameNumber()));
        name = parent + "/" + leaf;
        if (::mkdir(name.c_str(), kNewFolderMode) == 0) return true;
        if (errno != EEXIST) return false;
    }
    return false;
}

void RemoveTree(const std::string& path) {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);  // links inside are removed, never followed
}

// Every file of the new folder on the disk, or false: a full disk or a
// network folder may tell of a lost write no earlier than this. One sync
// after all the writes commits them together, where a sync per file would
// wait for the disk once for each.
bool SyncFiles(const std::string& folder) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const int fd = ::open(entry.path().c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) return false;
        const bool synced = ::fdatasync(fd) == 0;
        if (::close(fd) != 0 || !synced) return false;
    }
    if (error) return false;
    SyncFolder(folder);
    return true;
}

bool IsPlainName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

// The old folder moves aside under a name of our own (rename replaces that
// empty folder), the new one takes its place; a failed second step puts the
// old one back.
bool ReplaceInTwoSteps(const std::string& parent, const std::string& fresh, const std::string& target,
                       std::string& aside) {
    FolderMoveCalls& calls = MoveCallsOfFolderSaves();
    if (!CreateTemporaryFolder(parent, aside)) return false;
    if (calls.rename(target.c_str(), aside.c_str()) != 0) {
        ::rmdir(aside.c_str());
        aside.clear();
        return false;
    }
    if (calls.rename(fresh.c_str(), target.c_str()) != 0) {
        calls.rename(aside.c_str(), target.c_str());
        aside.clear();
        return false;
    }
    return true;
}

}  // namespace

FolderMoveCalls& MoveCallsOfFolderSaves() {
    static FolderMoveCalls calls{&ExchangeFolders, &std::rename};
    return calls;
}

bool WriteFileInFolder(const std::string& folder, const std::string& name,
                       const std::function<bool(Stream& stream)>& content) {
    if (!IsPlainName(name)) return false;
    const std::string path = folder + "/" + name;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kNewFileMode);
    if (fd < 0) return false;
    FileStream stream(fd, path);
    const bool made = content(stream);
    stream.Flush();
    // The disk starts on it now; SyncFiles waits for it once every file is written.
    if (made && !stream.HasFailed()) ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
    stream.Close();
    return made && !stream.HasFailed();
}

bool SaveFolderSafely(const std::string& givenTarget, const std::function<bool(const std::string& folder)>& write) {
    const std::string target = WithoutTrailingSlashes(givenTarget);
    std::optional<mode_t> oldPermissions;
    struct stat entry {};
    if (::lstat(target.c_str(), &entry) == 0) {
        if (!S_ISDIR(entry.st_mode)) return false;
        oldPermissions = entry.st_mode & kPermissionBits;
    } else if (errno != ENOENT) {
        return false;
    }
    const std::string parent = FolderOf(target);
    const FileSizeSignalHeld held;
    std::string fresh;
    if (!CreateTemporaryFolder(parent, fresh)) return false;
    if (oldPermissions)
        ::chmod(fresh.c_str(), *oldPermissions);  // a file system without permissions refuses; no matter
    if (!write(fresh) || !SyncFiles(fresh)) {
        RemoveTree(fresh);
        return false;
    }

    FolderMoveCalls& calls = MoveCallsOfFolderSaves();
    std::string old;  // where the old site is once the new one is in place
    if (!oldPermissions) {
        if (calls.rename(fresh.c_str(), target.c_str()) != 0) {
            RemoveTree(fresh);
            return false;
        }
    } else if (calls.exchange(fresh.c_str(), target.c_str()) == 0) {
        old = fresh;
    } else if (!ReplaceInTwoSteps(parent, fresh, target, old)) {
        RemoveTree(fresh);
        return false;
    }
    SyncFolder(parent);
    if (!old.empty()) RemoveTree(old);
    return true;
}

}  // namespace vivure
