#pragma once
// The few BIFF3 worksheet records the Excel export needs; every cell is a
// text cell.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace vivure {

class Stream;

// Every record: code and data length (16 bits each), then the data.
namespace xls_record {
constexpr std::size_t kCode = 0;
constexpr std::size_t kLength = 2;
constexpr std::size_t kHeaderSize = 4;
}  // namespace xls_record

// The data of a LABEL record: row, column, three attribute bytes, the
// text's length byte, the text.
namespace xls_label {
constexpr std::size_t kRow = 0;
constexpr std::size_t kColumn = 2;
constexpr std::size_t kAttributes = 4;
constexpr std::size_t kTextLength = 7;
constexpr std::size_t kText = 8;
}  // namespace xls_label

class XlsWriter {
public:
    // Writes BOF, CODEPAGE and DIMENSIONS; the stream belongs to the caller.
    explicit XlsWriter(Stream& stream);
    XlsWriter(const XlsWriter&) = delete;
    XlsWriter& operator=(const XlsWriter&) = delete;

    // The text goes out as it is (code page 850), cut to 255 bytes. The
    // labels reach the stream in blocks: a sheet has one for every cell.
    void WriteLabel(uint16_t row, uint16_t column, std::string_view text);
    // Writes the last labels and EOF; the sheet takes no more labels.
    void Finish();

    static constexpr std::size_t kBlockSize = 8192;

private:
    void WriteRecord(uint16_t code, const uint8_t* data, std::size_t length);
    void WriteBlock();

    Stream& stream_;
    std::array<uint8_t, kBlockSize> block_;
    std::size_t blockUsed_ = 0;
    uint16_t firstRow_ = 0;
    uint16_t lastRow_ = 100;
    uint16_t firstColumn_ = 0;
    uint16_t lastColumn_ = 100;
};

}  // namespace vivure
