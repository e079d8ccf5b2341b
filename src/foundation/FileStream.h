#pragma once
#include <cstdint>
#include <string>

#include "foundation/Stream.h"

namespace vivure {

// The calls that can report trouble only at the end of a save; a test puts
// failing ones in their place to see that the save notices.
struct FileStreamEndCalls {
    int (*sync)(int fd);
    int (*close)(int fd);
};
FileStreamEndCalls& EndCallsOfFileStreams();

class FileStream final : public Stream {
public:
    static constexpr uint16_t kCreate = 0x3C00;
    static constexpr uint16_t kOpenRead = 0x3D00;

    // A stream whose open failed still exists; every operation on it fails with 103.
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

    // Hands what the stream holds to the system; nothing is held back yet.
    void Flush();
    // Waits until the file's content is on the disk; sets the status.
    void Sync();
    // Closes the file now (also done by the destructor); sets the status.
    void Close();
    const std::string& FileName() const { return fileName_; }
    long WriteCalls() const { return writeCalls_; }

private:
    int fd_ = -1;
    int32_t position_ = 0;
    std::string fileName_;
    long writeCalls_ = 0;
};

}  // namespace vivure
