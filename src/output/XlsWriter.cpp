#include "output/XlsWriter.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "foundation/Bytes.h"
#include "foundation/Stream.h"
#include "foundation/Text.h"

namespace vivure {
namespace {
constexpr uint16_t kBof = 0x0209;
constexpr uint16_t kCodePage = 0x0042;
constexpr uint16_t kDimensions = 0x0200;
// BIFF2's LABEL id, not BIFF3's 0x0204: the exported sheets have always
// carried it and every reader takes it, so it stays.
constexpr uint16_t kLabel = 0x0004;
constexpr uint16_t kEof = 0x000A;

// BOF: version word, sheet type, build word.
constexpr std::size_t kBofSize = 6;
constexpr std::size_t kBofType = 2;
constexpr uint16_t kWorksheet = 0x0010;

// DIMENSIONS: first and last row, first and last column, a reserved word.
constexpr std::size_t kDimensionsSize = 10;
constexpr std::size_t kFirstRow = 0;
constexpr std::size_t kLastRow = 2;
constexpr std::size_t kFirstColumn = 4;
constexpr std::size_t kLastColumn = 6;

// Without it readers take the labels for Windows text.
constexpr uint16_t kDosCodePage = 850;

// The largest record: a label with a text of 255 bytes.
constexpr std::size_t kMaxLabelSize = xls_label::kText + kMaxTextLength;

// Code and length in front of the data; where the data begins.
uint8_t* PutHeader(uint8_t* record, uint16_t code, std::size_t length) {
    SetUInt16(record + xls_record::kCode, code);
    SetUInt16(record + xls_record::kLength, static_cast<uint16_t>(length));
    return record + xls_record::kHeaderSize;
}
}  // namespace

XlsWriter::XlsWriter(Stream& stream) : stream_(stream) {
    uint8_t bof[kBofSize] = {};
    SetUInt16(bof + kBofType, kWorksheet);
    WriteRecord(kBof, bof, sizeof bof);

    uint8_t codePage[2] = {};
    SetUInt16(codePage, kDosCodePage);
    WriteRecord(kCodePage, codePage, sizeof codePage);

    uint8_t dimensions[kDimensionsSize] = {};
    SetUInt16(dimensions + kFirstRow, firstRow_);
    SetUInt16(dimensions + kLastRow, lastRow_);
    SetUInt16(dimensions + kFirstColumn, firstColumn_);
    SetUInt16(dimensions + kLastColumn, lastColumn_);
    WriteRecord(kDimensions, dimensions, sizeof dimensions);
}

void XlsWriter::Finish() {
    WriteBlock();
    WriteRecord(kEof, nullptr, 0);
}

void XlsWriter::WriteLabel(uint16_t row, uint16_t column, std::string_view text) {
    const std::size_t length = text.size() < kMaxTextLength ? text.size() : kMaxTextLength;
    const std::size_t size = xls_record::kHeaderSize + xls_label::kText + length;
    if (blockUsed_ + size > block_.size()) WriteBlock();
    uint8_t* data = PutHeader(block_.data() + blockUsed_, kLabel, xls_label::kText + length);
    SetUInt16(data + xls_label::kRow, row);
    SetUInt16(data + xls_label::kColumn, column);
    std::fill_n(data + xls_label::kAttributes, xls_label::kTextLength - xls_label::kAttributes, uint8_t{0});
    data[xls_label::kTextLength] = static_cast<uint8_t>(length);
    std::memcpy(data + xls_label::kText, text.data(), length);
    blockUsed_ += size;
}

void XlsWriter::WriteBlock() {
    if (blockUsed_ > 0) stream_.Write(block_.data(), blockUsed_);
    blockUsed_ = 0;
}

// The other records are few and small: each goes out whole, with one write.
void XlsWriter::WriteRecord(uint16_t code, const uint8_t* data, std::size_t length) {
    std::array<uint8_t, xls_record::kHeaderSize + kMaxLabelSize> record;
    uint8_t* body = PutHeader(record.data(), code, length);
    if (length > 0) std::memcpy(body, data, length);
    stream_.Write(record.data(), xls_record::kHeaderSize + length);
}

}  // namespace vivure
