#include "foundation/FileStream.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vivure {
namespace {
int16_t StatusOfErrno(int error) {
    switch (error) {
        case ENOENT: return stream_status::kFileNotFound;
        case ENOTDIR: return stream_status::kPathNotFound;
        case EACCES:
        case EPERM:
        case EROFS:
        case EISDIR: return stream_status::kAccessDenied;
        case ENOSPC:
        case EFBIG:
        case EDQUOT: return stream_status::kDiskFull;
        case EBADF: return stream_status::kNotOpen;
        default: return static_cast<int16_t>(error > 0 && error < 100 ? error : 5);
    }
}
// Moves count bytes with as many system calls as it takes; the number moved,
// or -1 with errno set.
template <class Call>
ssize_t TransferAll(Call call, std::size_t count) {
    std::size_t done = 0;
    while (done < count) {
        const ssize_t n = call(done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return -1;
        }
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    return static_cast<ssize_t>(done);
}

}  // namespace

FileStreamEndCalls& EndCallsOfFileStreams() {
    static FileStreamEndCalls calls{&::fsync, &::close};
    return calls;
}

// The name is kept whole: a path may be far longer than a model text.
FileStream::FileStream(const std::string& fileName, uint16_t mode) : fileName_(fileName) {
    if (mode == kCreate) {
        fd_ = ::open(fileName_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    } else if (mode == kOpenRead) {
        fd_ = ::open(fileName_.c_str(), O_RDONLY | O_CLOEXEC);
    } else {
        errno = EINVAL;
    }
    if (fd_ < 0) {
        SetStatus(StatusOfErrno(errno));
        return;
    }
    // A directory opens for reading on POSIX; it is no file.
    struct stat info {};
    if (::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd_);
        fd_ = -1;
        SetStatus(stream_status::kAccessDenied);
        return;
    }
    SetStatus(stream_status::kOk);
}

FileStream::FileStream(int fd, const std::string& fileName) : fd_(fd), fileName_(fileName) {
    SetStatus(fd_ < 0 ? stream_status::kNotOpen : stream_status::kOk);
}

FileStream::~FileStream() { Close(); }

void FileStream::Flush() { SetStatus(fd_ < 0 ? stream_status::kNotOpen : stream_status::kOk); }

void FileStream::Sync() {
    if (fd_ < 0) {
        SetStatus(stream_status::kNotOpen);
        return;
    }
    int result = 0;
    do {
        result = EndCallsOfFileStreams().sync(fd_);
    } while (result != 0 && errno == EINTR);
    // EINVAL: a file system that cannot sync at all; that is no lost data.
    SetStatus(result == 0 || errno == EINVAL ? stream_status::kOk : StatusOfErrno(errno));
}

void FileStream::Close() {
    if (fd_ < 0) return;
    // Linux releases the descriptor even when close fails; it is never retried.
    const int result = EndCallsOfFileStreams().close(fd_);
    fd_ = -1;
    SetStatus(result == 0 ? stream_status::kOk : StatusOfErrno(errno));
}

void FileStream::Read(void* buffer, std::size_t count) {
    if (fd_ < 0) {
        SetStatus(stream_status::kNotOpen);
        return;
    }
    auto* out = static_cast<uint8_t*>(buffer);
    const ssize_t done = TransferAll([&](std::size_t at) { return ::read(fd_, out + at, count - at); }, count);
    if (done < 0)
        SetStatus(StatusOfErrno(errno));
    else
        SetStatus(static_cast<std::size_t>(done) == count ? stream_status::kOk : stream_status::kReadPastEnd);
}

void FileStream::Seek(int32_t position) {
    if (fd_ < 0) {
        SetStatus(stream_status::kNotOpen);
        return;
    }
    if (position < 0 || ::lseek(fd_, position, SEEK_SET) < 0) {
        SetStatus(position < 0 ? stream_status::kReadPastEnd : StatusOfErrno(errno));
        return;
    }
    SetStatus(stream_status::kOk);
}

void FileStream::Write(const void* buffer, std::size_t count) {
    ++writeCalls_;
    if (fd_ < 0) {
        SetStatus(stream_status::kNotOpen);
        return;
    }
    const auto* in = static_cast<const uint8_t*>(buffer);
    const ssize_t done = TransferAll([&](std::size_t at) { return ::write(fd_, in + at, count - at); }, count);
    if (done < 0)
        SetStatus(StatusOfErrno(errno));
    else
        SetStatus(static_cast<std::size_t>(done) == count ? stream_status::kOk : stream_status::kDiskFull);
}

int32_t FileStream::GetSize() {
    if (fd_ < 0) {
        SetStatus(stream_status::kNotOpen);
        return -1;
    }
    struct stat info {};
    if (::fstat(fd_, &info) != 0) {
        SetStatus(StatusOfErrno(errno));
        return -1;
    }
    SetStatus(stream_status::kOk);
    return info.st_size > INT32_MAX ? INT32_MAX : static_cast<int32_t>(info.st_size);
}

int32_t FileStream::GetPosition() {
    if (fd_ < 0) {
        SetStatus(stream_status::kNotOpen);
        position_ = -1;
        return -1;
    }
    const off_t p = ::lseek(fd_, 0, SEEK_CUR);
    if (p < 0) {
        SetStatus(StatusOfErrno(errno));
        position_ = -1;
        return -1;
    }
    SetStatus(stream_status::kOk);
    position_ = p > INT32_MAX ? INT32_MAX : static_cast<int32_t>(p);
    return position_;
}

}  // namespace vivure
