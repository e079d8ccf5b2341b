#pragma once
// A dBASE III table: the header is kept in memory and written before the
// first record with a count of 0; Finish patches the count.
#include <array>
#include <cstdint>
#include <string_view>

namespace vivure {

class Stream;

class DbfWriter {
public:
    static constexpr std::size_t kMaxFields = 129;
    static constexpr std::size_t kMaxRecordLength = 4001;  // flag byte and field data

    DbfWriter();

    // Refused (false) when the table already has kMaxFields fields or the
    // record would grow beyond kMaxRecordLength; the name is cut to 10 characters.
    bool AddField(std::string_view name, char type, uint8_t length, uint8_t decimals);
    void Attach(Stream& stream);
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
    static constexpr std::size_t kDescriptorSize = 32;

    Stream* stream_ = nullptr;
    uint32_t recordCount_ = 0;
    uint16_t headerLength_ = 33;
    uint16_t recordLength_ = 1;
    std::size_t fieldCount_ = 0;
    std::array<std::array<uint8_t, kDescriptorSize>, kMaxFields> descriptors_{};
    std::array<uint16_t, kMaxFields> fieldOffsets_{};
    std::array<uint8_t, kMaxRecordLength> record_{};
};

}  // namespace vivure
