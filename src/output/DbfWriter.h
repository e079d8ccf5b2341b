#pragma once
// A dBASE III table: the header goes out at construction with a record
// count of 0, the records follow, Finish patches the count.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vivure {

class Stream;

// The file header; the field descriptors follow it, then the terminator.
namespace dbf_header {
constexpr std::size_t kVersion = 0;
constexpr std::size_t kUpdateDate = 1;     // year since 1900, month, day
constexpr std::size_t kRecordCount = 4;    // uint32
constexpr std::size_t kHeaderLength = 8;   // uint16
constexpr std::size_t kRecordLength = 10;  // uint16
constexpr std::size_t kDescriptors = 32;
}  // namespace dbf_header

namespace dbf_descriptor {
constexpr std::size_t kSize = 32;
constexpr std::size_t kName = 0;  // 11 bytes, zero-filled
constexpr std::size_t kNameRoom = 11;
constexpr std::size_t kType = 11;
constexpr std::size_t kLength = 16;
constexpr std::size_t kDecimals = 17;
}  // namespace dbf_descriptor

struct DbfField {
    std::string name;  // cut to 10 characters
    char type;         // 'C' character, 'N' numeric
    uint8_t length;
    uint8_t decimals;
};

class DbfWriter {
public:
    static constexpr std::size_t kMaxFields = 129;
    static constexpr std::size_t kMaxRecordLength = 4001;  // flag byte and field data

    // Adds the fields in order and writes the header. A field that would go
    // beyond kMaxFields fields or a record of kMaxRecordLength bytes is left out.
    DbfWriter(Stream& stream, const std::vector<DbfField>& fields);
    DbfWriter(const DbfWriter&) = delete;
    DbfWriter& operator=(const DbfWriter&) = delete;

    void ClearRecord();
    // The first bytes of the text, as many as the field holds; the rest of
    // the field stays zero. An index outside the fields is ignored.
    void SetField(int index, std::string_view text);
    void WriteRecord();
    // Moves the stream to the record count and writes it there.
    void Finish();

    std::size_t FieldCount() const { return fieldCount_; }
    uint16_t HeaderLength() const { return headerLength_; }
    uint16_t RecordLength() const { return recordLength_; }
    uint32_t RecordCount() const { return recordCount_; }

private:
    void AddField(const DbfField& field);
    void WriteHeader();

    Stream& stream_;
    uint32_t recordCount_ = 0;
    uint16_t headerLength_ = dbf_header::kDescriptors + 1;
    uint16_t recordLength_ = 1;
    std::size_t fieldCount_ = 0;
    std::array<std::array<uint8_t, dbf_descriptor::kSize>, kMaxFields> descriptors_{};
    std::array<uint16_t, kMaxFields> fieldOffsets_{};
    std::array<uint8_t, kMaxRecordLength> record_{};
};

}  // namespace vivure
