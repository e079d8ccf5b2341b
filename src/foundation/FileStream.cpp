#include "foundation/FileStream.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "foundation/SystemError.h"

namespace vivure {
namespace {

FileStreamSystemCalls systemCalls;

// Every failure goes through here, so that it is noted for the message about it.
int16_t StatusOfErrno(int error) {
    NoteSystemError(error);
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

// 0 for a regular file, else its open error.
int KindError(mode_t mode) {
    if (S_ISREG(mode)) return 0;
    return S_ISDIR(mode) ? EISDIR : FileStream::kNotRegularFile;
}

int32_t Clamped(int64_t value) { return value > INT32_MAX ? INT32_MAX : static_cast<int32_t>(value); }

// Writes count bytes from offset on with as many system calls as it takes;
// done tells how many reached the file. 0, or the errno of the failed call.
int WriteAll(int fd, const uint8_t* bytes, std::size_t count, int64_t offset, std::size_t& done) {
    done = 0;
    while (done < count) {
        ++systemCalls.writes;
        const ssize_t n = IoCallsOfFileStreams().pwrite(fd, bytes + done, count - done,
                                                        static_cast<off_t>(offset) + static_cast<off_t>(done));
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

// Up to count bytes from offset on, with one system call; the number read
// (0 at the end of the file), or -1 with errno set.
ssize_t ReadSome(int fd, uint8_t* bytes, std::size_t count, int64_t offset) {
    ssize_t n = 0;
    do {
        ++systemCalls.reads;
        n = IoCallsOfFileStreams().pread(fd, bytes, count, static_cast<off_t>(offset));
    } while (n < 0 && errno == EINTR);
    return n;
}

// Past the file size limit a write fails. The limit is looked at once per
// buffer, so that the write that crosses it fails itself, as unbuffered.
uint64_t FileSizeLimit() {
    rlimit limit{};
    if (::getrlimit(RLIMIT_FSIZE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return UINT64_MAX;
    return limit.rlim_cur;
}

}  // namespace

FileStreamEndCalls& EndCallsOfFileStreams() {
    static FileStreamEndCalls calls{&::fsync, &::close};
    return calls;
}

FileStreamIoCalls& IoCallsOfFileStreams() {
    static FileStreamIoCalls calls{
        [](const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); },
        &::pread,
        &::pwrite,
    };
    return calls;
}

const FileStreamSystemCalls& SystemCallsOfFileStreams() { return systemCalls; }

// The name is kept whole: a path may be far longer than a model text.
FileStream::FileStream(const std::string& fileName, uint16_t mode) : fileName_(fileName) {
    if (mode == kCreate) {
        writable_ = true;
        Open(O_WRONLY | O_CREAT | O_TRUNC);
    } else if (mode == kOpenRead) {
        readable_ = true;
        Open(O_RDONLY);
    } else {
        FailOpen(EINVAL);
    }
}

// A FIFO without a writer would block the open for good, and opening a device
// may act on it: the kind is looked at before the open, and again on what
// was opened, without waiting, in case the name changed in between.
void FileStream::Open(int flags) {
    struct stat info {};
    if (::stat(fileName_.c_str(), &info) == 0 && KindError(info.st_mode) != 0) {
        FailOpen(KindError(info.st_mode));
        return;
    }
    fd_ = IoCallsOfFileStreams().open(fileName_.c_str(), flags | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd_ < 0) {
        // ENXIO: a FIFO without a reader, put in place after the look.
        FailOpen(errno == ENXIO ? kNotRegularFile : errno);
        return;
    }
    const int error = ::fstat(fd_, &info) != 0 ? errno : KindError(info.st_mode);
    if (error != 0) {
        ::close(fd_);
        fd_ = -1;
        FailOpen(error);
        return;
    }
    const int status = ::fcntl(fd_, F_GETFL);
    if (status >= 0) ::fcntl(fd_, F_SETFL, status & ~O_NONBLOCK);
    SetStatus(stream_status::kOk);
}

void FileStream::FailOpen(int error) {
    openError_ = error;
    // A file of another kind cannot be opened as a file: no access.
    SetStatus(error == kNotRegularFile ? stream_status::kAccessDenied : StatusOfErrno(error));
}

FileStream::FileStream(int fd, const std::string& fileName) : fd_(fd), fileName_(fileName) {
    if (fd_ < 0) {
        SetStatus(stream_status::kNotOpen);
        return;
    }
    const int flags = ::fcntl(fd_, F_GETFL);
    const int access = flags < 0 ? O_WRONLY : (flags & O_ACCMODE);
    readable_ = access != O_WRONLY;
    writable_ = access != O_RDONLY;
    const off_t at = ::lseek(fd_, 0, SEEK_CUR);
    offset_ = at < 0 ? 0 : at;
    SetStatus(stream_status::kOk);
}

FileStream::~FileStream() { Close(); }

uint8_t* FileStream::Buffer() {
    if (!buffer_) buffer_ = std::make_unique_for_overwrite<uint8_t[]>(kBufferSize);
    return buffer_.get();
}

int16_t FileStream::WritePending() {
    if (pending_ == 0) return stream_status::kOk;
    const int64_t start = offset_ - static_cast<int64_t>(pending_);
    std::size_t done = 0;
    const int error = WriteAll(fd_, buffer_.get(), pending_, start, done);
    const bool whole = error == 0 && done == pending_;
    pending_ = 0;
    if (whole) return stream_status::kOk;
    // Further writes go on where the file ends, as after an unbuffered write.
    offset_ = start + static_cast<int64_t>(done);
    return error != 0 ? StatusOfErrno(error) : stream_status::kDiskFull;
}

void FileStream::WriteThrough(const uint8_t* bytes, std::size_t count) {
    std::size_t done = 0;
    const int error = WriteAll(fd_, bytes, count, offset_, done);
    offset_ += static_cast<int64_t>(done);
    if (error != 0)
        SetStatus(StatusOfErrno(error));
    else
        SetStatus(done == count ? stream_status::kOk : stream_status::kDiskFull);
}

bool FileStream::FlushedFirst() {
    const int16_t flushed = WritePending();
    if (flushed == stream_status::kOk) return true;
    SetStatus(flushed);
    return false;
}

void FileStream::Flush() { SetStatus(fd_ < 0 ? stream_status::kNotOpen : WritePending()); }

void FileStream::Sync() {
    if (fd_ < 0) {
        SetStatus(stream_status::kNotOpen);
        return;
    }
    if (!FlushedFirst()) return;
    int result = 0;
    do {
        result = EndCallsOfFileStreams().sync(fd_);
    } while (result != 0 && errno == EINTR);
    // EINVAL: a file system that cannot sync at all; that is no lost data.
    SetStatus(result == 0 || errno == EINVAL ? stream_status::kOk : StatusOfErrno(errno));
}

void FileStream::Close() {
    if (fd_ < 0) return;
    const int16_t flushed = WritePending();
    // Linux releases the descriptor even when close fails; it is never retried.
    const int result = EndCallsOfFileStreams().close(fd_);
    const int16_t closed = result == 0 ? stream_status::kOk : StatusOfErrno(errno);
    fd_ = -1;
    buffer_.reset();
    bufferLength_ = 0;
    SetStatus(flushed != stream_status::kOk ? flushed : closed);
}

void FileStream::Read(void* buffer, std::size_t count) {
    // Most reads are small and find their bytes in the buffer.
    if (count > 0 && offset_ >= bufferStart_ &&
        static_cast<int64_t>(count) <= bufferStart_ + static_cast<int64_t>(bufferLength_) - offset_) {
        std::memcpy(buffer, buffer_.get() + (offset_ - bufferStart_), count);
        offset_ += static_cast<int64_t>(count);
        SetStatus(stream_status::kOk);
        return;
    }
    if (fd_ < 0 || !readable_) {
        SetStatus(stream_status::kNotOpen);
        return;
    }
    if (!FlushedFirst()) return;
    auto* out = static_cast<uint8_t*>(buffer);
    std::size_t done = 0;
    while (done < count) {
        const int64_t bufferEnd = bufferStart_ + static_cast<int64_t>(bufferLength_);
        if (offset_ >= bufferStart_ && offset_ < bufferEnd) {
            const std::size_t n = std::min(count - done, static_cast<std::size_t>(bufferEnd - offset_));
            std::memcpy(out + done, buffer_.get() + (offset_ - bufferStart_), n);
            done += n;
            offset_ += static_cast<int64_t>(n);
            continue;
        }
        // A request as large as the buffer goes straight to the caller's memory.
        const std::size_t rest = count - done;
        const bool direct = rest >= kBufferSize;
        uint8_t* target = direct ? out + done : Buffer();
        const ssize_t n = ReadSome(fd_, target, direct ? rest : kBufferSize, offset_);
        if (n < 0) {
            SetStatus(StatusOfErrno(errno));
            return;
        }
        if (n == 0) break;
        if (direct) {
            done += static_cast<std::size_t>(n);
            offset_ += n;
        } else {
            bufferStart_ = offset_;
            bufferLength_ = static_cast<std::size_t>(n);
        }
    }
    SetStatus(done == count ? stream_status::kOk : stream_status::kReadPastEnd);
}

void FileStream::Seek(int32_t position) {
    if (fd_ < 0) {
        SetStatus(stream_status::kNotOpen);
        return;
    }
    if (position < 0) {
        SetStatus(stream_status::kReadPastEnd);
        return;
    }
    const int16_t flushed = WritePending();
    offset_ = position;
    SetStatus(flushed);
}

void FileStream::Write(const void* buffer, std::size_t count) {
    ++writeCalls_;
    // Most writes are small and find room in a buffer already begun. An
    // empty write may come without any bytes at all, which memcpy must not get.
    if (pending_ > 0 && count > 0 && count <= kBufferSize - pending_ &&
        static_cast<uint64_t>(offset_) + count <= sizeLimit_) {
        std::memcpy(buffer_.get() + pending_, buffer, count);
        pending_ += count;
        offset_ += static_cast<int64_t>(count);
        SetStatus(stream_status::kOk);
        return;
    }
    if (fd_ < 0 || !writable_) {
        SetStatus(stream_status::kNotOpen);
        return;
    }
    if (count == 0) {
        SetStatus(stream_status::kOk);
        return;
    }
    bufferLength_ = 0;  // what was read ahead may be written over now
    const auto* in = static_cast<const uint8_t*>(buffer);
    if (pending_ == 0) sizeLimit_ = FileSizeLimit();
    if (static_cast<uint64_t>(offset_) + count > sizeLimit_) {
        const int16_t flushed = WritePending();
        if (flushed != stream_status::kOk)
            SetStatus(flushed);
        else
            WriteThrough(in, count);
        return;
    }
    const std::size_t first = std::min(count, kBufferSize - pending_);
    std::memcpy(Buffer() + pending_, in, first);
    pending_ += first;
    offset_ += static_cast<int64_t>(first);
    if (first < count) {
        // The buffer is full: it goes out whole, the rest follows.
        if (!FlushedFirst()) return;
        const std::size_t rest = count - first;
        if (rest >= kBufferSize) {
            WriteThrough(in + first, rest);
            return;
        }
        std::memcpy(Buffer(), in + first, rest);
        pending_ = rest;
        offset_ += static_cast<int64_t>(rest);
    }
    SetStatus(stream_status::kOk);
}

int32_t FileStream::GetSize() {
    if (fd_ < 0) {
        SetStatus(stream_status::kNotOpen);
        return -1;
    }
    const int16_t flushed = WritePending();
    struct stat info {};
    if (::fstat(fd_, &info) != 0) {
        SetStatus(StatusOfErrno(errno));
        return -1;
    }
    SetStatus(flushed);
    return Clamped(info.st_size);
}

int32_t FileStream::GetPosition() {
    if (fd_ < 0) {
        SetStatus(stream_status::kNotOpen);
        position_ = -1;
        return -1;
    }
    SetStatus(WritePending());
    position_ = Clamped(offset_);
    return position_;
}

}  // namespace vivure
