#pragma once
// System calls that fail where a fuzz input says: the k-th call of a kind
// (or every call from the k-th on) fails with a chosen error, through the
// seams of the file streams and the saves. Reads and writes can also come
// back short, and any call can be interrupted (EINTR), which the code must
// not take for a failure where it retries.
#include <array>
#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <unistd.h>

#include "FuzzInput.h"
#include "files/SafeFolderSave.h"
#include "files/SafeSave.h"
#include "foundation/FileStream.h"

namespace vivure::fuzz {

enum class Call : uint8_t {
    kOpen,
    kRead,
    kWrite,
    kSync,
    kClose,
    kLink,
    kRename,
    kUnlink,
    kFolderSync,
    kSyncfs,
    kExchange,
    kFolderRename,
    kMkdir,
    kDatasync,
};
constexpr std::size_t kCallKinds = 14;

// What a call can meet: errors of full disks, lost writes, refused links and
// renames, file systems without exchange; and EINTR.
constexpr std::array<int, 16> kErrors = {EIO,   ENOSPC, EDQUOT, EFBIG,  EACCES,  EPERM, EROFS,  EXDEV,
                                         EINTR, EINVAL, ENOSYS, EEXIST, ENOTSUP, EBUSY, ENOENT, EMLINK};

struct CallFailure {
    bool armed = false;
    int from = 0;  // the number of the first call that fails, counted from 1
    bool persistent = false;
    bool shortened = false;  // reads and writes: a part of the bytes, no error
    int error = 0;
    int calls = 0;
    int failures = 0;
};

struct FailurePlan {
    std::array<CallFailure, kCallKinds> calls{};
    bool Any() const {
        for (const CallFailure& c : calls)
            if (c.armed) return true;
        return false;
    }
    bool AnyPersistent() const {
        for (const CallFailure& c : calls)
            if (c.armed && c.persistent) return true;
        return false;
    }
    int Failures() const {
        int n = 0;
        for (const CallFailure& c : calls) n += c.failures;
        return n;
    }
};

inline FailurePlan& ThePlan() {
    static FailurePlan plan;
    return plan;
}

// Up to `most` failures, each a kind, a call number, an error and a manner.
inline FailurePlan ReadFailurePlan(FuzzInput& in, int most) {
    FailurePlan plan;
    const int count = in.Byte() % (most + 1);
    for (int i = 0; i < count; ++i) {
        CallFailure& c = plan.calls[in.Byte() % kCallKinds];
        const uint8_t manner = in.Byte();
        c.armed = true;
        c.from = 1 + manner % 32;
        c.persistent = (manner & 0x20) != 0;
        c.shortened = (manner & 0x40) != 0;
        c.error = kErrors[in.Byte() % kErrors.size()];
        // An interruption comes once: a retry meets the call as it is.
        if (c.error == EINTR) c.persistent = false;
    }
    return plan;
}

// Whether this call fails (errno set) or comes back short.
enum class Outcome { kNormal, kFailed, kShort };
inline Outcome Next(Call kind) {
    CallFailure& c = ThePlan().calls[static_cast<std::size_t>(kind)];
    if (!c.armed) return Outcome::kNormal;
    ++c.calls;
    if (c.calls != c.from && !(c.persistent && c.calls > c.from)) return Outcome::kNormal;
    if (c.shortened && (kind == Call::kRead || kind == Call::kWrite)) return Outcome::kShort;
    ++c.failures;
    errno = c.error;
    return Outcome::kFailed;
}

// The seams of the process hold the failing calls while the object lives.
class FailingCalls {
public:
    explicit FailingCalls(const FailurePlan& plan)
        : io_(IoCallsOfFileStreams()),
          ends_(EndCallsOfFileStreams()),
          saves_(SystemCallsOfSaves()),
          moves_(MoveCallsOfFolderSaves()),
          folders_(FileCallsOfFolderSaves()) {
        ThePlan() = plan;
        IoCallsOfFileStreams() = {
            [](const char* path, int flags, mode_t mode) {
                return Next(Call::kOpen) == Outcome::kFailed ? -1 : Io().open(path, flags, mode);
            },
            [](int fd, void* bytes, std::size_t count, off_t offset) -> ssize_t {
                const Outcome o = Next(Call::kRead);
                if (o == Outcome::kFailed) return -1;
                return Io().pread(fd, bytes, o == Outcome::kShort && count > 1 ? count / 2 : count, offset);
            },
            [](int fd, const void* bytes, std::size_t count, off_t offset) -> ssize_t {
                const Outcome o = Next(Call::kWrite);
                if (o == Outcome::kFailed) return -1;
                return Io().pwrite(fd, bytes, o == Outcome::kShort && count > 1 ? count / 2 : count, offset);
            },
        };
        EndCallsOfFileStreams() = {
            [](int fd) { return Next(Call::kSync) == Outcome::kFailed ? -1 : Ends().sync(fd); },
            // Linux releases the descriptor even when close fails.
            [](int fd) {
                if (Next(Call::kClose) != Outcome::kFailed) return Ends().close(fd);
                const int error = errno;
                Ends().close(fd);
                errno = error;
                return -1;
            },
        };
        SystemCallsOfSaves() = {
            [](const char* from, const char* to) {
                return Next(Call::kLink) == Outcome::kFailed ? -1 : Saves().link(from, to);
            },
            [](const char* from, const char* to) {
                return Next(Call::kRename) == Outcome::kFailed ? -1 : Saves().rename(from, to);
            },
            [](const char* path) { return Next(Call::kUnlink) == Outcome::kFailed ? -1 : Saves().unlink(path); },
            [](int fd) { return Next(Call::kFolderSync) == Outcome::kFailed ? -1 : Saves().fsync(fd); },
            [](int fd) { return Next(Call::kSyncfs) == Outcome::kFailed ? -1 : Saves().syncfs(fd); },
        };
        MoveCallsOfFolderSaves() = {
            [](const char* from, const char* to) {
                return Next(Call::kExchange) == Outcome::kFailed ? -1 : Moves().exchange(from, to);
            },
            [](const char* from, const char* to) {
                return Next(Call::kFolderRename) == Outcome::kFailed ? -1 : Moves().rename(from, to);
            },
            [](int fd) { return Next(Call::kDatasync) == Outcome::kFailed ? -1 : Moves().syncFile(fd); },
            // The folder save's one syncfs for many files, as the batch's.
            [](int fd) { return Next(Call::kSyncfs) == Outcome::kFailed ? -1 : Moves().syncFileSystem(fd); },
        };
        FileCallsOfFolderSaves() = {
            [](const char* path, mode_t mode) {
                return Next(Call::kMkdir) == Outcome::kFailed ? -1 : Folders().mkdir(path, mode);
            },
        };
        Real() = this;
    }
    ~FailingCalls() {
        IoCallsOfFileStreams() = io_;
        EndCallsOfFileStreams() = ends_;
        SystemCallsOfSaves() = saves_;
        MoveCallsOfFolderSaves() = moves_;
        FileCallsOfFolderSaves() = folders_;
        Real() = nullptr;
    }
    FailingCalls(const FailingCalls&) = delete;
    FailingCalls& operator=(const FailingCalls&) = delete;

private:
    static FailingCalls*& Real() {
        static FailingCalls* real = nullptr;
        return real;
    }
    static const FileStreamIoCalls& Io() { return Real()->io_; }
    static const FileStreamEndCalls& Ends() { return Real()->ends_; }
    static const SaveSystemCalls& Saves() { return Real()->saves_; }
    static const FolderMoveCalls& Moves() { return Real()->moves_; }
    static const FolderFileCalls& Folders() { return Real()->folders_; }

    FileStreamIoCalls io_;
    FileStreamEndCalls ends_;
    SaveSystemCalls saves_;
    FolderMoveCalls moves_;
    FolderFileCalls folders_;
};

}  // namespace vivure::fuzz
