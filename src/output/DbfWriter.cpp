#include "output/DbfWriter.h"

#include <vector>

#include "foundation/Bytes.h"
#include "foundation/Stream.h"

namespace vivure {
namespace {
constexpr uint8_t kVersion = 0x03;
// Year since 1900, month, day: the table carries no real date.
constexpr uint8_t kUpdateDate[3] = {0x00, 0x01, 0x01};
constexpr uint8_t kHeaderEnd = 0x0D;
constexpr uint8_t kNotDeleted = 0x20;
constexpr std::size_t kNameRoom = 11;
constexpr std::size_t kMaxNameLength = 10;
constexpr int32_t kRecordCountOffset = 4;
}  // namespace

DbfWriter::DbfWriter() { record_[0] = kNotDeleted; }

bool DbfWriter::AddField(std::string_view name, char type, uint8_t length, uint8_t decimals) {
    if (fieldCount_ >= kMaxFields || recordLength_ + std::size_t{length} > kMaxRecordLength) return false;
    auto& descriptor = descriptors_[fieldCount_];
    descriptor.fill(0);
    const std::size_t nameLength = name.size() < kMaxNameLength ? name.size() : kMaxNameLength;
    for (std::size_t i = 0; i < nameLength; ++i) descriptor[i] = static_cast<uint8_t>(name[i]);
    descriptor[kNameRoom] = static_cast<uint8_t>(type);
    descriptor[16] = length;
    descriptor[17] = decimals;
    fieldOffsets_[fieldCount_] = recordLength_;
    ++fieldCount_;
    headerLength_ = static_cast<uint16_t>(headerLength_ + kDescriptorSize);
    recordLength_ = static_cast<uint16_t>(recordLength_ + length);
    return true;
}

void DbfWriter::Attach(Stream& stream) {
    stream_ = &stream;
    std::vector<uint8_t> header(headerLength_, 0);
    header[0] = kVersion;
    for (std::size_t i = 0; i < 3; ++i) header[1 + i] = kUpdateDate[i];
    SetInt32(header.data() + 4, static_cast<int32_t>(recordCount_));
    SetUInt16(header.data() + 8, headerLength_);
    SetUInt16(header.data() + 10, recordLength_);
    for (std::size_t f = 0; f < fieldCount_; ++f)
        for (std::size_t i = 0; i < kDescriptorSize; ++i) header[32 + f * kDescriptorSize + i] = descriptors_[f][i];
    header[headerLength_ - 1u] = kHeaderEnd;
    stream_->Write(header.data(), header.size());
}

void DbfWriter::ClearRecord() {
    record_.fill(0);
    record_[0] = kNotDeleted;
}

void DbfWriter::SetField(int index, std::string_view text) {
    if (index < 0 || static_cast<std::size_t>(index) >= fieldCount_) return;
    const std::size_t room = descriptors_[static_cast<std::size_t>(index)][16];
    const std::size_t count = text.size() < room ? text.size() : room;
    const std::size_t offset = fieldOffsets_[static_cast<std::size_t>(index)];
    for (std::size_t i = 0; i < count; ++i) record_[offset + i] = static_cast<uint8_t>(text[i]);
}

void DbfWriter::WriteRecord() {
    if (stream_ != nullptr) stream_->Write(record_.data(), recordLength_);
    ++recordCount_;
}

void DbfWriter::Finish() {
    if (stream_ == nullptr) return;
    uint8_t count[4];
    SetInt32(count, static_cast<int32_t>(recordCount_));
    stream_->Seek(kRecordCountOffset);
    stream_->Write(count, sizeof count);
}

}  // namespace vivure
