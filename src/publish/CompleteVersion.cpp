#include "publish/CompleteVersion.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "files/LXFile.h"
#include "files/LegacyImport.h"
#include "foundation/Hooks.h"
#include "foundation/MemoryStream.h"
#include "foundation/TextHelpers.h"

namespace vivure {
namespace {

// Enough to tell a file past the loader's limit; it refuses it by its size.
constexpr std::size_t kLongestRead = static_cast<std::size_t>(kAvailableMemory) * 4;

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
           a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

// A read lease is granted only while no one has the file open for writing,
// and while it is held nobody can open it so. False where the file system
// or our rights give no leases: then only writeSeen can tell.
enum class Lease { kHeld, kRefused, kUnavailable };
Lease TakeReadLease(int fd) {
    // A writer that opens the file breaks the lease with SIGIO, whose default
    // action would end the program: it is ignored, in every mode, and a broken
    // lease is seen after the read.
    static const bool ignored = [] {
        struct sigaction current {};
        if (::sigaction(SIGIO, nullptr, &current) == 0 && current.sa_handler == SIG_DFL) std::signal(SIGIO, SIG_IGN);
        return true;
    }();
    (void)ignored;
    if (::fcntl(fd, F_SETLEASE, F_RDLCK) == 0) return Lease::kHeld;
    return errno == EAGAIN ? Lease::kRefused : Lease::kUnavailable;
}

bool ReadAll(int fd, std::vector<uint8_t>& bytes) {
    bytes.resize(kLongestRead);
    std::size_t length = 0;
    while (length < bytes.size()) {
        const ssize_t got = ::pread(fd, bytes.data() + length, bytes.size() - length, static_cast<off_t>(length));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) break;
        length += static_cast<std::size_t>(got);
    }
    bytes.resize(length);
    return true;
}

}  // namespace

uint64_t ContentHash(const std::vector<uint8_t>& bytes) {
    uint64_t hash = 14695981039346656037ULL;
    for (const uint8_t byte : bytes) hash = (hash ^ byte) * 1099511628211ULL;
    return hash;
}

CapturedMessages::CapturedMessages()
    : scope_([this](const std::string& text, const std::string& detail) {
          messages_.push_back({text, detail});
      }) {}
std::vector<ModelMessage> CapturedMessages::Take() { return std::move(messages_); }

LoadedVersion LoadCompleteVersion(const std::string& path, bool writeSeen) {
    LoadedVersion version;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        version.state = errno == ENOENT || errno == ENOTDIR ? VersionState::kMissing : VersionState::kUnreadable;
        return version;
    }
    struct stat before {};
    if (::fstat(fd, &before) != 0 || !S_ISREG(before.st_mode)) {
        ::close(fd);
        version.state = VersionState::kUnreadable;
        return version;
    }
    const Lease lease = TakeReadLease(fd);
    if (lease == Lease::kRefused || (lease == Lease::kUnavailable && writeSeen)) {
        ::close(fd);
        version.state = VersionState::kBeingWritten;
        return version;
    }
    std::vector<uint8_t> bytes;
    const bool read = ReadAll(fd, bytes);
    struct stat after {};
    const bool statted = ::fstat(fd, &after) == 0;
    // A writer opened the file while it was read: its version is on its way.
    const bool broken = lease == Lease::kHeld && ::fcntl(fd, F_GETLEASE) != F_RDLCK;
    if (lease == Lease::kHeld) ::fcntl(fd, F_SETLEASE, F_UNLCK);
    if (broken) {
        ::close(fd);
        version.state = VersionState::kBeingWritten;
        return version;
    }
    ::close(fd);
    if (!read) {
        version.state = VersionState::kUnreadable;
        return version;
    }
    // The name must still lead to the file read, unchanged: otherwise a newer
    // version is on its way and its own notification follows.
    struct stat now {};
    if (!statted || !SameFile(before, after) || ::stat(path.c_str(), &now) != 0 || !SameFile(before, now) ||
        static_cast<off_t>(bytes.size()) != std::min<off_t>(before.st_size, static_cast<off_t>(kLongestRead))) {
        version.state = VersionState::kChanged;
        return version;
    }
    version.contentHash = ContentHash(bytes);
    {
        CapturedMessages captured;
        MemoryStream stream(std::move(bytes));
        version.competition = LoadCompetitionFromStream(stream);
        version.messages = captured.Take();
    }
    const bool endedEarly = std::any_of(version.messages.begin(), version.messages.end(),
                                        [](const ModelMessage& message) { return message.text == kEndedEarlyMessage; });
    if (!version.competition) {
        version.state = VersionState::kNotLoaded;
    } else if (endedEarly) {
        version.state = VersionState::kEndedEarly;
        version.competition.reset();
    } else {
        version.state = VersionState::kComplete;
    }
    return version;
}

}  // namespace vivure
