/*
 * Wraps a Stream so that each read reports success, with the numbers built on Bytes, which checks
 * the stream's status after reading.
 */
#include "files/CheckedReader.h"

#include <vector>

#include "foundation/Bytes.h"
#include "foundation/Stream.h"

namespace vivure {

bool CheckedReader::Bytes(void* buffer, std::size_t count) {
    stream_.Read(buffer, count);
    if (stream_.GetStatus() == stream_status::kReadPastEnd) endedEarly_ = true;
    return stream_.GetStatus() == stream_status::kOk;
}

// On failure value keeps what it held before.
bool CheckedReader::Int16(int16_t& value) {
    uint8_t bytes[2] = {0, 0};
    if (!Bytes(bytes, 2)) return false;
    value = GetInt16(bytes);
    return true;
}

bool CheckedReader::Int32(int32_t& value) {
    uint8_t bytes[4] = {0, 0, 0, 0};
    if (!Bytes(bytes, 4)) return false;
    value = GetInt32(bytes);
    return true;
}

// Reads into a throwaway buffer, so skipping past the end fails like any other read.
bool CheckedReader::Skip(std::size_t count) {
    std::vector<uint8_t> ignored(count);
    return Bytes(ignored.data(), count);
}

}  // namespace vivure
