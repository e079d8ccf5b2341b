#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <sys/types.h>

#include "foundation/Stream.h"

namespace vivure {

// The calls that can report trouble only at the end of a save; a test puts
// failing ones in their place to see that the save notices.
struct FileStreamEndCalls {
    int (*sync)(int fd);
    int (*close)(int fd);
};
FileStreamEndCalls& EndCallsOfFileStreams();

// The calls by which file streams, and the files saves make for them, are
// opened, read and written; a test puts failing ones in their place.
struct FileStreamIoCalls {
    int (*open)(const char* path, int flags, mode_t mode);
    ssize_t (*pread)(int fd, void* bytes, std::size_t count, off_t offset);
    ssize_t (*pwrite)(int fd, const void* bytes, std::size_t count, off_t offset);
};
FileStreamIoCalls& IoCallsOfFileStreams();

// The read and write system calls of every file stream of the process, for
// the benchmarks: on a network folder each one is a round trip.
struct FileStreamSystemCalls {
    long reads = 0;
    long writes = 0;
};
const FileStreamSystemCalls& SystemCallsOfFileStreams();

// Reads and writes go through a buffer, so that a file of the size limit is
// read with one or two system calls and written with one per buffer. The
// status rules are those of an unbuffered stream: pending bytes go to the
// file on Seek, GetSize, GetPosition, Flush, Sync and Close, and a failure
// there is the status of that operation and sets the failure flag.
class FileStream final : public Stream {
public:
    static constexpr uint16_t kCreate = 0x3C00;
    static constexpr uint16_t kOpenRead = 0x3D00;
    static constexpr std::size_t kBufferSize = 64 * 1024;
    // The open error of a file that exists but is neither a regular file nor a folder.
    static constexpr int kNotRegularFile = -1;

    // A stream whose open failed still exists; every operation on it fails with 103.
    // Only regular files are opened, and never with a wait: a FIFO or a device
    // is refused at once.
    FileStream(const std::string& fileName, uint16_t mode);
    // Takes over a file already opened for writing (a save's temporary file).
    FileStream(int fd, const std::string& fileName);
    ~FileStream() override;
    FileStream(const FileStream&) = delete;
    FileStream& operator=(const FileStream&) = delete;

    void Read(void* buffer, std::size_t count) override;
    void Seek(int32_t position) override;
    void Write(const void* buffer, std::size_t count) override;
    int32_t GetSize() override;
    int32_t GetPosition() override;

    // Hands the pending bytes to the system; sets the status.
    void Flush();
    // Waits until the file's content is on the disk; sets the status.
    void Sync();
    // Closes the file now (also done by the destructor); sets the status.
    void Close();
    const std::string& FileName() const { return fileName_; }
    // Why the open failed: 0 when it did not, else the system's error number
    // (EISDIR for a folder) or kNotRegularFile.
    int OpenError() const { return openError_; }
    long WriteCalls() const { return writeCalls_; }

private:
    void Open(int flags);
    void FailOpen(int error);
    uint8_t* Buffer();
    // 0, or the status of the failed write; the pending bytes are gone either way.
    int16_t WritePending();
    // Writes what is pending; on failure that becomes the operation's status.
    bool FlushedFirst();
    void WriteThrough(const uint8_t* bytes, std::size_t count);

    int fd_ = -1;
    bool readable_ = false;
    bool writable_ = false;
    int32_t position_ = 0;  // the value last returned by GetPosition
    int64_t offset_ = 0;    // where the next read or write begins
    std::unique_ptr<uint8_t[]> buffer_;
    // Read ahead: the file's bytes from bufferStart_ on, bufferLength_ of them.
    int64_t bufferStart_ = 0;
    std::size_t bufferLength_ = 0;
    // Written, not yet in the file: pending_ bytes that belong at offset_ - pending_.
    std::size_t pending_ = 0;
    uint64_t sizeLimit_ = UINT64_MAX;
    std::string fileName_;
    long writeCalls_ = 0;
    int openError_ = 0;
};

}  // namespace vivure
