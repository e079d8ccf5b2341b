#include "files/SafeSave.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <optional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "files/FileSizeSignalHeld.h"
#include "files/SaveSteps.h"
#include "foundation/FileStream.h"
#include "foundation/SystemError.h"
#include "foundation/TemporaryPaths.h"
#include "foundation/TerminationSignals.h"

namespace vivure {

SaveSystemCalls& SystemCallsOfSaves() {
    static SaveSystemCalls calls{
        [](const char* from, const char* to) { return ::linkat(AT_FDCWD, from, AT_FDCWD, to, 0); },
        &std::rename,
        &::unlink,
        &::fsync,
        &::syncfs,
    };
    return calls;
}

namespace {

SaveSystemCalls& Calls() { return SystemCallsOfSaves(); }

constexpr int kNameAttempts = 100;
constexpr mode_t kPermissionBits = 0777;
// What any new file gets; the umask and a default ACL of the folder apply.
constexpr mode_t kNewFileMode = 0666;
// A replacement stays private until it has the target's permissions.
constexpr mode_t kPrivateMode = 0600;
// Files of a round whose content waits, open, for the one sync of the round.
constexpr std::size_t kRoundSize = 256;

struct TargetState {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    std::optional<mode_t> permissions;  // of the file the target is or points to
};

// False when no file can take the target's place: a folder, a device, a
// link to either, or a path the system refuses; the reason is noted.
bool RefusedTarget(mode_t mode) {
    NoteSystemError(S_ISDIR(mode) ? EISDIR : FileStream::kNotRegularFile);
    return false;
}
bool InspectTarget(const std::string& path, TargetState& state) {
    state = TargetState{};
    struct stat entry {};
    if (::lstat(path.c_str(), &entry) != 0) {
        if (errno == ENOENT) return true;
        NoteSystemError(errno);
        return false;
    }
    state.exists = true;
    state.device = entry.st_dev;
    state.inode = entry.st_ino;
    if (S_ISREG(entry.st_mode)) {
        state.permissions = entry.st_mode & kPermissionBits;
        return true;
    }
    if (!S_ISLNK(entry.st_mode)) return RefusedTarget(entry.st_mode);
    struct stat pointed {};
    if (::stat(path.c_str(), &pointed) != 0) return true;  // a dangling link is replaced like a file
    if (!S_ISREG(pointed.st_mode)) return RefusedTarget(pointed.st_mode);
    state.permissions = pointed.st_mode & kPermissionBits;
    return true;
}

// True when the path names the very entry the target is (the same name, or a
// hard link): then there is no separate backup to keep.
bool IsTargetItself(const std::string& path, const TargetState& target) {
    struct stat entry {};
    return ::lstat(path.c_str(), &entry) == 0 && entry.st_dev == target.device && entry.st_ino == target.inode;
}

enum class EntryKind { kNone, kFolder, kOther };
EntryKind KindOf(const std::string& path) {
    struct stat entry {};
    if (::lstat(path.c_str(), &entry) != 0) return EntryKind::kNone;
    return S_ISDIR(entry.st_mode) ? EntryKind::kFolder : EntryKind::kOther;
}

std::string TemporaryName(const std::string& folder) {
    char leaf[32];
    std::snprintf(leaf, sizeof leaf, ".vivure-%016llx.tmp", static_cast<unsigned long long>(TemporaryNameNumber()));
    return folder + "/" + leaf;
}

// Makes a new entry under a name no other entry holds and remembers it, with
// the ending signals held, so that no signal finds it made but unknown. make
// returns a descriptor (or 0) on success, -1 with errno set on failure.
template <typename Make>
int MakeTemporaryEntry(const std::string& folder, TemporaryPath& made, Make make) {
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        TemporaryPath candidate(TemporaryName(folder), TemporaryKind::kFile);
        const TerminationSignalsHeld held;
        const int result = make(candidate.Path());
        if (result >= 0) {
            made = std::move(candidate);
            return result;
        }
        const int error = errno;
        candidate.Keep();  // the name is another file's, or nothing was made
        if (error != EEXIST) {
            errno = error;
            return -1;
        }
    }
    errno = EEXIST;
    return -1;
}

// A new file, never through a link; -1 (errno set) when the folder takes none.
int CreateTemporaryFile(const std::string& folder, mode_t mode, TemporaryPath& file) {
    const int fd = MakeTemporaryEntry(folder, file, [mode](const std::string& name) {
        return IoCallsOfFileStreams().open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    });
    if (fd < 0) NoteSystemError(errno);
    return fd;
}

// The errors of a file system that keeps no hard links (FAT), or refuses one
// to this file (protected hard links of another user's file).
bool MeansNoHardLinks(int error) {
    return error == EPERM || error == EXDEV || error == ENOTSUP || error == EOPNOTSUPP || error == ENOSYS ||
           error == EMLINK;
}

enum class Linked { kYes, kNoHardLinks, kFailed };

// A second name in the folder for the entry at path (a symbolic link is
// linked itself, not followed).
Linked LinkToNewName(const std::string& folder, const std::string& path, TemporaryPath& name) {
    const int result = MakeTemporaryEntry(
        folder, name, [&path](const std::string& candidate) { return Calls().link(path.c_str(), candidate.c_str()); });
    if (result >= 0) return Linked::kYes;
    if (MeansNoHardLinks(errno)) return Linked::kNoHardLinks;  // no failure: the renames do without
    NoteSystemError(errno);
    return Linked::kFailed;
}

// A failed rename is noted while errno still tells why.
int Rename(const std::string& from, const std::string& to) {
    const int result = Calls().rename(from.c_str(), to.c_str());
    if (result != 0) NoteSystemError(errno);
    return result;
}

// Some file systems (FAT) keep no permissions and refuse to set them; the
// content counts, so that is no failure.
void TakePermissions(int fd, mode_t permissions) {
    struct stat info {};
    if (::fstat(fd, &info) == 0 && (info.st_mode & kPermissionBits) != permissions) ::fchmod(fd, permissions);
}

// Where no hard link can be made: the order of renames that needs none. The
// target's name is empty between its move to the backup and the new file's
// move onto it; the ending signals are held meanwhile, so that only a kill
// (or a crash) can find it so, and then the old content is the backup and
// the new content the temporary file. A failed step undoes the ones before.
bool MoveIntoPlaceByRenames(const std::string& folder, TemporaryPath& temporary, const std::string& target,
                            const std::string& backup) {
    TemporaryPath earlierBackup;
    const bool hadBackup = KindOf(backup) != EntryKind::kNone;
    if (hadBackup) {
        // An empty place for it; a failed close leaves nothing to lose.
        const int fd = CreateTemporaryFile(folder, kPrivateMode, earlierBackup);
        if (fd < 0) return false;
        ::close(fd);
    }
    const TerminationSignalsHeld held;
    if (hadBackup) {
        // Fails for a folder of the backup's name, which is never moved.
        if (Rename(backup, earlierBackup.Path()) != 0) return false;
    }
    auto restoreEarlierBackup = [&] {
        if (hadBackup && Rename(earlierBackup.Path(), backup) == 0) earlierBackup.Keep();
    };
    if (Rename(target, backup) != 0) {
        restoreEarlierBackup();
        return false;
    }
    if (Rename(temporary.Path(), target) != 0) {
        Rename(backup, target);
        restoreEarlierBackup();
        return false;
    }
    temporary.Keep();
    if (hadBackup) {
        Calls().unlink(earlierBackup.Path().c_str());
        earlierBackup.Keep();
    }
    return true;
}

// The backup comes from a second name of the old target, which replaces the
// earlier backup in one rename; the last step is the one rename of the new
// file onto the target. The earlier backup keeps a second name of its own
// until then, so that a failed last step can bring it back.
bool MoveIntoPlace(const std::string& folder, TemporaryPath& temporary, const std::string& target,
                   const std::string& backup, const TargetState& state) {
    // An empty backup name: the old file goes without one.
    const bool withBackup = !backup.empty() && state.exists && !IsTargetItself(backup, state);
    if (!withBackup) {
        if (Rename(temporary.Path(), target) != 0) return false;
        temporary.Keep();
        return true;
    }
    const EntryKind backupKind = KindOf(backup);
    // A folder of the backup's name is never replaced, and the target is not overwritten without a backup.
    if (backupKind == EntryKind::kFolder) return false;
    TemporaryPath oldContent;
    Linked linked = LinkToNewName(folder, target, oldContent);
    TemporaryPath earlierBackup;
    if (linked == Linked::kYes && backupKind != EntryKind::kNone) {
        linked = LinkToNewName(folder, backup, earlierBackup);
        if (linked != Linked::kYes) oldContent.Remove();
    }
    if (linked == Linked::kNoHardLinks) return MoveIntoPlaceByRenames(folder, temporary, target, backup);
    if (linked == Linked::kFailed) return false;
    // An ending signal waits for the last rename: the save is then either undone or complete.
    const TerminationSignalsHeld held;
    if (Rename(oldContent.Path(), backup) != 0) return false;
    oldContent.Keep();
    if (Rename(temporary.Path(), target) != 0) {
        if (earlierBackup.Empty()) {
            Calls().unlink(backup.c_str());
        } else if (Rename(earlierBackup.Path(), backup) == 0) {
            earlierBackup.Keep();
        }
        return false;
    }
    temporary.Keep();
    if (!earlierBackup.Empty()) {
        Calls().unlink(earlierBackup.Path().c_str());
        earlierBackup.Keep();
    }
    return true;
}

void SyncFolder(const std::string& folder) { SyncFolderWith(folder, Calls().fsync); }

// Room for a round's open files beside what the process has open anyway.
std::size_t RoundSize() {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return kRoundSize;
    return std::clamp<std::size_t>(static_cast<std::size_t>(limit.rlim_cur / 2), 1, kRoundSize);
}

}  // namespace

struct SaveBatch::Entry {
    std::string target;
    std::string backup;
    std::string folder;
    dev_t device = 0;
    TemporaryPath temporary;
    std::unique_ptr<FileStream> stream;  // open until its content is on the disk
    SaveOutcome outcome;
    bool saved = false;
    int error = 0;  // the system's error of the step that failed it
};

// A descriptor of a file system, opened before the first file of a round
// on it was written, so that its syncfs tells of every write error since.
struct SaveBatch::FileSystem {
    dev_t device = 0;
    int fd = -1;
    std::size_t files = 0;
};

SaveBatch::SaveBatch() : roundSize_(RoundSize()) {}

SaveBatch::~SaveBatch() { CloseFileSystems(); }

void SaveBatch::CloseFileSystems() {
    for (const FileSystem& system : fileSystems_)
        if (system.fd >= 0) ::close(system.fd);
    fileSystems_.clear();
}

void SaveBatch::CountFileSystemOf(Entry& entry, int fd) {
    struct stat info {};
    if (::fstat(fd, &info) != 0) return;
    entry.device = info.st_dev;
    for (FileSystem& system : fileSystems_) {
        if (system.device == info.st_dev) {
            ++system.files;
            return;
        }
    }
    fileSystems_.push_back({info.st_dev, ::open(entry.folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC), 1});
}

// Where many files share a file system, one syncfs writes them all out;
// only where it reports an error does each file's own sync tell which.
std::vector<dev_t> SaveBatch::SyncFileSystems() {
    std::vector<dev_t> synced;
    for (const FileSystem& system : fileSystems_) {
        if (system.files < kSyncTogether || system.fd < 0 || !SyncfsReportsWriteErrors()) continue;
        if (Calls().syncfs(system.fd) == 0) synced.push_back(system.device);
    }
    CloseFileSystems();
    return synced;
}

void SaveBatch::Add(const std::string& target, const std::string& backup, const ContentWriter& write,
                    SaveOutcome outcome) {
    // Every failure below is this file's; its outcome comes with its error noted.
    ClearSystemError();
    auto entry = std::make_unique<Entry>();
    entry->target = target;
    entry->backup = backup;
    entry->folder = FolderOf(target);
    entry->outcome = std::move(outcome);
    TargetState state;
    // The backup must live in the target's folder, or the renames could not undo each other.
    if (!InspectTarget(target, state) || (!backup.empty() && FolderOf(backup) != entry->folder)) {
        entry->outcome(false);
        return;
    }
    bool made = false;
    {
        const FileSizeSignalHeld held;
        const int fd = CreateTemporaryFile(entry->folder, state.permissions ? kPrivateMode : kNewFileMode,
                                           entry->temporary);
        if (fd < 0) {
            entry->outcome(false);
            return;
        }
        if (state.permissions) TakePermissions(fd, *state.permissions);
        CountFileSystemOf(*entry, fd);
        entry->stream = std::make_unique<FileStream>(fd, entry->temporary.Path());
        // An exception passes through here: the entry removes the file.
        made = write(*entry->stream);
        entry->stream->Flush();
    }
    // The stream is judged only after flush, sync and close: a full disk or
    // a network folder may tell of a lost write no earlier than that.
    if (!made || entry->stream->HasFailed()) {
        entry->stream.reset();
        entry->temporary.Remove();  // a broken file is thrown away unsynced
        entry->outcome(false);
        return;
    }
    entries_.push_back(std::move(entry));
    if (entries_.size() >= roundSize_) Commit();
}

void SaveBatch::Commit() {
    std::vector<std::unique_ptr<Entry>> round;
    round.swap(entries_);
    if (round.empty()) return;
    const std::vector<dev_t> synced = SyncFileSystems();
    for (auto& entry : round) {
        ClearSystemError();
        if (std::find(synced.begin(), synced.end(), entry->device) == synced.end()) entry->stream->Sync();
        entry->stream->Close();
        entry->saved = !entry->stream->HasFailed();
        entry->stream.reset();
        if (!entry->saved) {
            entry->error = LastSystemError();
            entry->temporary.Remove();
        }
    }
    std::vector<std::string> folders;
    for (auto& entry : round) {
        if (!entry->saved) continue;
        ClearSystemError();
        TargetState state;
        entry->saved = InspectTarget(entry->target, state) &&
                       MoveIntoPlace(entry->folder, entry->temporary, entry->target, entry->backup, state);
        if (!entry->saved) {
            entry->error = LastSystemError();
            entry->temporary.Remove();
            continue;
        }
        if (std::find(folders.begin(), folders.end(), entry->folder) == folders.end()) folders.push_back(entry->folder);
    }
    for (const std::string& folder : folders) SyncFolder(folder);
    // While a file's outcome is told, its own error is the one noted.
    for (auto& entry : round) {
        ClearSystemError();
        NoteSystemError(entry->error);
        entry->outcome(entry->saved);
    }
}

bool SaveFileSafely(const std::string& target, const std::string& backup, const ContentWriter& write) {
    bool saved = false;
    SaveBatch batch;
    batch.Add(target, backup, write, [&saved](bool s) { saved = s; });
    batch.Commit();
    return saved;
}

}  // namespace vivure
