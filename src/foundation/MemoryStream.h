#pragma once
// A stream over bytes in memory, with the file stream's status rules; the
// fuzz targets and tests load and save through it without touching disk.
#include <cstdint>
#include <vector>

#include "foundation/Stream.h"

namespace vivure {

class MemoryStream final : public Stream {
public:
    MemoryStream() = default;
    explicit MemoryStream(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}

    void Read(void* buffer, std::size_t count) override;
    void Seek(int32_t position) override;
    void Write(const void* buffer, std::size_t count) override;
    int32_t GetSize() override;
    int32_t GetPosition() override;

    const std::vector<uint8_t>& Bytes() const { return bytes_; }
    long WriteCalls() const { return writeCalls_; }

private:
    std::vector<uint8_t> bytes_;
    std::size_t position_ = 0;
    long writeCalls_ = 0;
};

}  // namespace vivure
