/*
 * Reads and writes a byte vector through one shared position. The position may lie past the end: a
 * read there gets nothing, and a write fills the gap with zeros.
 */
#include "foundation/MemoryStream.h"

#include <algorithm>
#include <cstring>

namespace vivure {

void MemoryStream::Read(void* buffer, std::size_t count) {
    // Compared first, because the unsigned difference would wrap for a position past the end.
    const std::size_t available = position_ < bytes_.size() ? bytes_.size() - position_ : 0;
    const std::size_t n = std::min(count, available);
    if (n > 0) std::memcpy(buffer, bytes_.data() + position_, n);
    // With 10 bytes and position 8, a read of 4 copies 2, moves to 10 and gives status 100.
    position_ += n;
    SetStatus(n == count ? stream_status::kOk : stream_status::kReadPastEnd);
}

void MemoryStream::Seek(int32_t position) {
    if (position < 0) {
        SetStatus(stream_status::kReadPastEnd);
        return;
    }
    position_ = static_cast<std::size_t>(position);
    SetStatus(stream_status::kOk);
}

void MemoryStream::Write(const void* buffer, std::size_t count) {
    ++writeCalls_;
    // As in a file, an empty write past the end leaves the size alone.
    if (count > 0) {
        if (position_ + count > bytes_.size()) bytes_.resize(position_ + count, 0);
        std::memcpy(bytes_.data() + position_, buffer, count);
    }
    position_ += count;
    SetStatus(stream_status::kOk);
}

int32_t MemoryStream::GetSize() {
    SetStatus(stream_status::kOk);
    // Capped, so that a larger size does not turn negative.
    return static_cast<int32_t>(std::min<std::size_t>(bytes_.size(), INT32_MAX));
}

int32_t MemoryStream::GetPosition() {
    SetStatus(stream_status::kOk);
    return static_cast<int32_t>(std::min<std::size_t>(position_, INT32_MAX));
}

}  // namespace vivure
