#pragma once
// Reads from a stream and says whether the read succeeded: every reader of
// result files ends at the first failed read and uses no value it could not read.
#include <cstddef>
#include <cstdint>

namespace vivure {

class Stream;

class CheckedReader {
public:
    explicit CheckedReader(Stream& stream) : stream_(stream) {}
    bool Bytes(void* buffer, std::size_t count);
    bool Int16(int16_t& value);
    bool Int32(int32_t& value);
    // Reads and drops count bytes (a byte nobody looks at).
    bool Skip(std::size_t count);
    // True once a read ran into the end of the file.
    bool EndedEarly() const { return endedEarly_; }

private:
    Stream& stream_;
    bool endedEarly_ = false;
};

}  // namespace vivure
