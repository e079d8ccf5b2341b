#pragma once
// The record-oriented binary stream every file goes through. Nothing is
// thrown; the status describes the last operation.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vivure {

namespace stream_status {
constexpr int16_t kOk = 0;
constexpr int16_t kFileNotFound = 2;
constexpr int16_t kPathNotFound = 3;
constexpr int16_t kAccessDenied = 5;
constexpr int16_t kReadPastEnd = 100;
constexpr int16_t kDiskFull = 101;
constexpr int16_t kNotOpen = 103;
}  // namespace stream_status

class Stream {
public:
    virtual ~Stream() = default;
    // Reads exactly count bytes; on a short read the bytes that were there
    // land at the start of the buffer and the status becomes 100.
    virtual void Read(void* buffer, std::size_t count) = 0;
    virtual void Seek(int32_t position) = 0;
    virtual void Write(const void* buffer, std::size_t count) = 0;
    virtual int32_t GetSize() = 0;
    virtual int32_t GetPosition() = 0;

    int16_t GetStatus() const { return status_; }
    // Sticky: true once any operation failed since the stream was opened. The
    // status alone would let a failed write in the middle of a save pass.
    bool HasFailed() const { return failed_; }

protected:
    void SetStatus(int16_t status) {
        status_ = status;
        if (status != 0) failed_ = true;
    }

private:
    int16_t status_ = 0;
    bool failed_ = false;
};

// The characters of the text, however many, then CR LF, as three writes.
void WriteLine(Stream& stream, std::string_view text);

}  // namespace vivure
