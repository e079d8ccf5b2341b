#include "output/XlsWriter.h"

#include <vector>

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

void XlsWriter::Finish() { WriteRecord(kEof, nullptr, 0); }

void XlsWriter::WriteLabel(uint16_t row, uint16_t column, std::string_view text) {
    const std::string cut = CutText(text);
    std::vector<uint8_t> data(xls_label::kText + cut.size(), 0);
    SetUInt16(data.data() + xls_label::kRow, row);
    SetUInt16(data.data() + xls_label::kColumn, column);
    data[xls_label::kTextLength] = static_cast<uint8_t>(cut.size());
    for (std::size_t i = 0; i < cut.size(); ++i) data[xls_label::kText + i] = static_cast<uint8_t>(cut[i]);
    WriteRecord(kLabel, data.data(), data.size());
}

void XlsWriter::WriteRecord(uint16_t code, const uint8_t* data, std::size_t length) {
    std::vector<uint8_t> record(xls_record::kHeaderSize + length);
    SetUInt16(record.data() + xls_record::kCode, code);
    SetUInt16(record.data() + xls_record::kLength, static_cast<uint16_t>(length));
    for (std::size_t i = 0; i < length; ++i) record[xls_record::kHeaderSize + i] = data[i];
    stream_.Write(record.data(), record.size());
}

}  // namespace vivure
