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
constexpr uint16_t kLabel = 0x0004;
constexpr uint16_t kEof = 0x000A;

constexpr uint16_t kWorksheet = 0x0010;
// Without it readers take the labels for Windows text.
constexpr uint16_t kDosCodePage = 850;
}  // namespace

XlsWriter::XlsWriter(Stream& stream) : stream_(stream) {
    uint8_t bof[6] = {};
    SetUInt16(bof + 2, kWorksheet);
    WriteRecord(kBof, bof, sizeof bof);

    uint8_t codePage[2] = {};
    SetUInt16(codePage, kDosCodePage);
    WriteRecord(kCodePage, codePage, sizeof codePage);

    uint8_t dimensions[10] = {};
    SetUInt16(dimensions + 0, firstRow_);
    SetUInt16(dimensions + 2, lastRow_);
    SetUInt16(dimensions + 4, firstColumn_);
    SetUInt16(dimensions + 6, lastColumn_);
    WriteRecord(kDimensions, dimensions, sizeof dimensions);
}

XlsWriter::~XlsWriter() { WriteRecord(kEof, nullptr, 0); }

void XlsWriter::WriteLabel(uint16_t row, uint16_t column, std::string_view text) {
    const std::string cut = CutText(text);
    // Row, column, three attribute bytes, length byte, text.
    std::vector<uint8_t> data(8 + cut.size(), 0);
    SetUInt16(data.data() + 0, row);
    SetUInt16(data.data() + 2, column);
    data[7] = static_cast<uint8_t>(cut.size());
    for (std::size_t i = 0; i < cut.size(); ++i) data[8 + i] = static_cast<uint8_t>(cut[i]);
    WriteRecord(kLabel, data.data(), data.size());
}

void XlsWriter::WriteRecord(uint16_t code, const uint8_t* data, std::size_t length) {
    std::vector<uint8_t> record(4 + length);
    SetUInt16(record.data() + 0, code);
    SetUInt16(record.data() + 2, static_cast<uint16_t>(length));
    for (std::size_t i = 0; i < length; ++i) record[4 + i] = data[i];
    stream_.Write(record.data(), record.size());
}

}  // namespace vivure
