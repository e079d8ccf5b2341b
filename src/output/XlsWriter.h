#pragma once
// The few BIFF3 worksheet records the Excel export needs; every cell is a
// text cell.
#include <cstdint>
#include <string_view>

namespace vivure {

class Stream;

class XlsWriter {
public:
    // Writes BOF, CODEPAGE and DIMENSIONS.
    explicit XlsWriter(Stream& stream);
    // Writes EOF; the stream belongs to the caller.
    ~XlsWriter();
    XlsWriter(const XlsWriter&) = delete;
    XlsWriter& operator=(const XlsWriter&) = delete;

    // The text goes out as it is (code page 850), cut to 255 bytes.
    void WriteLabel(uint16_t row, uint16_t column, std::string_view text);

private:
    void WriteRecord(uint16_t code, const uint8_t* data, std::size_t length);

    Stream& stream_;
    uint16_t firstRow_ = 0;
    uint16_t lastRow_ = 100;
    uint16_t firstColumn_ = 0;
    uint16_t lastColumn_ = 100;
};

}  // namespace vivure
