#include "files/SafeFolderSave.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "files/FileSizeSignalHeld.h"
#include "files/SaveSteps.h"
#include "foundation/FileStream.h"
#include "foundation/TemporaryPaths.h"
#include "foundation/TerminationSignals.h"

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

// A new empty folder under a name nothing else holds, remembered with the
// ending signals held, so that no signal finds it made but unknown; false
// (errno set) when the parent takes none.
bool CreateTemporaryFolder(const std::string& parent, TemporaryPath& folder) {
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        char leaf[40];
        std::snprintf(leaf, sizeof leaf, ".vivure-%016llx.site",
                      static_cast<unsigned long long>(TemporaryNameNumber()));
        TemporaryPath candidate(parent + "/" + leaf, TemporaryKind::kFolder);
        const TerminationSignalsHeld held;
        if (FileCallsOfFolderSaves().mkdir(candidate.Path().c_str(), kNewFolderMode) == 0) {
            folder = std::move(candidate);
            return true;
        }
        const int error = errno;
        candidate.Keep();  // the name is another's, or nothing was made
        if (error != EEXIST) {
            errno = error;
            return false;
        }
    }
    errno = EEXIST;
    return false;
}

// Every file of the new folder on the disk, or false: a full disk or a
// network folder may tell of a lost write no earlier than this. The
// writeback of every file begins before the first is waited for, so that
// the disk is waited for about once, not once for each file. Many files
// (a site of many pages) go out in one syncfs of the folder's file system,
// through a descriptor opened before the first of them was written, so that
// it tells of every lost write since.
bool SyncFiles(const std::string& folder, int folderBeforeWrites) {
    std::error_code error;
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) files.push_back(entry.path());
    if (error) return false;
    if (files.size() >= kSyncTogether && folderBeforeWrites >= 0 && SyncfsReportsWriteErrors()) {
        if (MoveCallsOfFolderSaves().syncFileSystem(folderBeforeWrites) != 0) return false;
    } else {
        // The disk starts on every file first, then each is waited for.
        std::vector<int> fds;
        bool synced = true;
        for (const std::string& file : files) {
            const int fd = IoCallsOfFileStreams().open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC, 0);
            if (fd < 0) {
                synced = false;
                break;
            }
            ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
            fds.push_back(fd);
        }
        for (const int fd : fds) {
            synced = synced && MoveCallsOfFolderSaves().syncFile(fd) == 0;
            synced = ::close(fd) == 0 && synced;
        }
        if (!synced) return false;
    }
    SyncFolderWith(folder, &::fsync);
    return true;
}

// A descriptor closed at the end of the save.
class FolderDescriptor {
public:
    explicit FolderDescriptor(const std::string& folder)
        : fd_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {}
    ~FolderDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    FolderDescriptor(const FolderDescriptor&) = delete;
    FolderDescriptor& operator=(const FolderDescriptor&) = delete;
    int Fd() const { return fd_; }

private:
    int fd_;
};

bool IsPlainName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

// The old folder moves aside under a name of our own (rename replaces that
// empty folder), the new one takes its place; a failed second step puts the
// old one back. While no site has the target's name, the ending signals wait.
bool ReplaceInTwoSteps(const std::string& parent, TemporaryPath& fresh, const std::string& target,
                       TemporaryPath& aside) {
    FolderMoveCalls& calls = MoveCallsOfFolderSaves();
    if (!CreateTemporaryFolder(parent, aside)) return false;
    const TerminationSignalsHeld held;
    if (calls.rename(target.c_str(), aside.Path().c_str()) != 0) return false;
    if (calls.rename(fresh.Path().c_str(), target.c_str()) != 0) {
        calls.rename(aside.Path().c_str(), target.c_str());
        aside.Keep();  // the old site again, under its own name
        return false;
    }
    fresh.Keep();
    return true;
}

}  // namespace

FolderMoveCalls& MoveCallsOfFolderSaves() {
    static FolderMoveCalls calls{&ExchangeFolders, &std::rename, &::fdatasync, &::syncfs};
    return calls;
}

FolderFileCalls& FileCallsOfFolderSaves() {
    static FolderFileCalls calls{&::mkdir};
    return calls;
}

bool WriteFileInFolder(const std::string& folder, const std::string& name,
                       const std::function<bool(Stream& stream)>& content) {
    if (!IsPlainName(name)) return false;
    const std::string path = folder + "/" + name;
    const int fd = IoCallsOfFileStreams().open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                                               kNewFileMode);
    if (fd < 0) return false;
    FileStream stream(fd, path);
    const bool made = content(stream);
    stream.Flush();
    stream.Close();
    return made && !stream.HasFailed();
}

bool SaveFolderSafely(const std::string& givenTarget, const FolderWriter& write) {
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
    TemporaryPath fresh;  // removed with all it holds unless it takes the target's place
    if (!CreateTemporaryFolder(parent, fresh)) return false;
    if (oldPermissions) ::chmod(fresh.Path().c_str(), *oldPermissions);  // refused without permissions: no matter
    const FolderDescriptor beforeWrites(fresh.Path());
    if (!write(fresh.Path()) || !SyncFiles(fresh.Path(), beforeWrites.Fd())) return false;

    FolderMoveCalls& calls = MoveCallsOfFolderSaves();
    TemporaryPath aside;  // the old site, once the new one is in place
    if (!oldPermissions) {
        const TerminationSignalsHeld signalsHeld;
        if (calls.rename(fresh.Path().c_str(), target.c_str()) != 0) return false;
        fresh.Keep();
    } else if (calls.exchange(fresh.Path().c_str(), target.c_str()) == 0) {
        aside = std::move(fresh);  // the exchange left the old site under the temporary name
    } else if (!ReplaceInTwoSteps(parent, fresh, target, aside)) {
        return false;
    }
    SyncFolderWith(parent, &::fsync);
    aside.Remove();
    return true;
}

}  // namespace vivure
