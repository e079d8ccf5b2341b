/*
 * Builds a dBASE table on a stream from field descriptions and one reused record buffer. The
 * constructor lays out the fields and writes the header at once. For each record the caller then
 * uses ClearRecord, SetField and WriteRecord in that order, and Finish at the end puts the true
 * record count into the header.
 */
#include "output/DbfWriter.h"

#include <cstring>

#include "foundation/Bytes.h"
#include "foundation/Stream.h"

namespace vivure {
namespace {
constexpr uint8_t kVersion = 0x03;
// Year since 1900, month, day: the table carries no real date.
constexpr uint8_t kUpdateDate[3] = {0x00, 0x01, 0x01};
constexpr uint8_t kHeaderEnd = 0x0D;
constexpr uint8_t kNotDeleted = 0x20;
constexpr std::size_t kMaxNameLength = dbf_descriptor::kNameRoom - 1;
}  // namespace

DbfWriter::DbfWriter(Stream& stream, const std::vector<DbfField>& fields) : stream_(stream) {
    record_[0] = kNotDeleted;
    for (const DbfField& field : fields) AddField(field);
    WriteHeader();
}

void DbfWriter::AddField(const DbfField& field) {
    // A field that does not fit is dropped without notice, and later ones move down one index;
    // SetField counts accepted fields.
    if (fieldCount_ >= kMaxFields || recordLength_ + std::size_t{field.length} > kMaxRecordLength) return;
    auto& descriptor = descriptors_[fieldCount_];
    const std::size_t nameLength = field.name.size() < kMaxNameLength ? field.name.size() : kMaxNameLength;
    for (std::size_t i = 0; i < nameLength; ++i)
        descriptor[dbf_descriptor::kName + i] = static_cast<uint8_t>(field.name[i]);
    descriptor[dbf_descriptor::kType] = static_cast<uint8_t>(field.type);
    descriptor[dbf_descriptor::kLength] = field.length;
    descriptor[dbf_descriptor::kDecimals] = field.decimals;
    // The field starts where the record ended so far, so the offset must be taken before the
    // length grows.
    fieldOffsets_[fieldCount_] = recordLength_;
    ++fieldCount_;
    headerLength_ = static_cast<uint16_t>(headerLength_ + dbf_descriptor::kSize);
    recordLength_ = static_cast<uint16_t>(recordLength_ + field.length);
}

void DbfWriter::WriteHeader() {
    std::vector<uint8_t> header(headerLength_, 0);
    header[dbf_header::kVersion] = kVersion;
    for (std::size_t i = 0; i < sizeof kUpdateDate; ++i) header[dbf_header::kUpdateDate + i] = kUpdateDate[i];
    SetInt32(header.data() + dbf_header::kRecordCount, static_cast<int32_t>(recordCount_));
    SetUInt16(header.data() + dbf_header::kHeaderLength, headerLength_);
    SetUInt16(header.data() + dbf_header::kRecordLength, recordLength_);
    for (std::size_t f = 0; f < fieldCount_; ++f)
        for (std::size_t i = 0; i < dbf_descriptor::kSize; ++i)
            header[dbf_header::kDescriptors + f * dbf_descriptor::kSize + i] = descriptors_[f][i];
    // The last header byte is the end mark after the descriptors; the records follow directly.
    header[headerLength_ - 1u] = kHeaderEnd;
    stream_.Write(header.data(), header.size());
}

// Only the record's own bytes are ever written out.
void DbfWriter::ClearRecord() {
    std::memset(record_.data(), 0, recordLength_);
    record_[0] = kNotDeleted;
}

void DbfWriter::SetField(int index, std::string_view text) {
    if (index < 0 || static_cast<std::size_t>(index) >= fieldCount_) return;
    const std::size_t room = descriptors_[static_cast<std::size_t>(index)][dbf_descriptor::kLength];
    // Longer text is cut to the field's width. Shorter text leaves the rest as it was, so without
    // ClearRecord the previous record's characters would show through.
    const std::size_t count = text.size() < room ? text.size() : room;
    const std::size_t offset = fieldOffsets_[static_cast<std::size_t>(index)];
    if (count > 0) std::memcpy(record_.data() + offset, text.data(), count);
}

void DbfWriter::WriteRecord() {
    stream_.Write(record_.data(), recordLength_);
    ++recordCount_;
}

// Overwrites the count that the header was written with. The stream is then left just behind that
// count, so a further WriteRecord would write over the header.
void DbfWriter::Finish() {
    uint8_t count[4];
    SetInt32(count, static_cast<int32_t>(recordCount_));
    stream_.Seek(static_cast<int32_t>(dbf_header::kRecordCount));
    stream_.Write(count, sizeof count);
}

}  // namespace vivure
