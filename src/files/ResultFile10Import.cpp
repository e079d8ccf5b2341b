#include <array>
#include <cstring>

#include "files/LegacyImport.h"
#include "files/LegacyImportCommon.h"
#include "foundation/Bytes.h"
#include "foundation/Stream.h"
#include "foundation/WrapArithmetic.h"
#include "model/Competition.h"

namespace vivure {
namespace {

namespace ll = legacy_layout;
namespace le = legacy_layout::record_entry_10;
namespace re = record_entry_layout;
namespace te = total_entry_layout;
using legacy::RecordBytes;

// The holder number is a number text here, not an int16.
int16_t HolderNumber(RecordBytes legacy) {
    return Wrap16(legacy::RecordNumber(legacy, le::kHolderNumberText, le::kHolderNumberRoom));
}

// Generation 1.0 keeps no penalties and no best with its records.
void FillDisciplineEntry10(RecordEntryRef entry, RecordBytes legacy) {
    uint8_t* target = entry.Data();
    SetInt32(target + re::kRecordTime, legacy::RecordTime(legacy, le::kRecordValue));
    SetInt16(target + re::kHolderNumber, HolderNumber(legacy));
    SetText(target + re::kHolderText, ll::kHolderTextRoom,
            legacy::RecordText(legacy, le::kHolderText, ll::kHolderTextRoom));
    std::memcpy(target + ll::target_entry::kHolderBytes, legacy.data() + le::kHolderBytes, ll::kHolderBytesSize);
}

void FillTotalEntry10(TotalEntryRef entry, RecordBytes legacy) {
    uint8_t* target = entry.Data();
    SetInt32(target + te::kRecordTotal,
             legacy::Hundredths(legacy::RecordNumber(legacy, le::kRecordValue, ll::kValueTextRoom)));
    SetInt16(target + te::kHolderNumber, HolderNumber(legacy));
    SetText(target + te::kHolderText, ll::kHolderTextRoom,
            legacy::RecordText(legacy, le::kHolderText, ll::kHolderTextRoom));
    std::memcpy(target + ll::target_total::kHolderBytes, legacy.data() + le::kHolderBytes, ll::kHolderBytesSize);
}

const legacy::Format1x kFormat10{FillDisciplineEntry10, FillTotalEntry10, ll::kParticipant10};

void ReadFile10(Competition& competition, Stream& stream, CheckedReader& in) {
    namespace hl = ll::header_length_10;
    if (!in.Skip(ll::kSignatureSize)) return;
    int16_t headerLength = 0;
    if (!in.Int16(headerLength)) return;
    std::array<uint8_t, ll::competition_header::kSize> header{};
    if (!in.Bytes(header.data(), header.size())) return;
    legacy::ApplyCompetitionHeader(competition, header);
    // The lists follow the header as long as the file says it is.
    stream.Seek(static_cast<int32_t>(hl::kHeaderStart) + headerLength);
    if (stream.GetStatus() != stream_status::kOk) return;
    legacy::ImportListsOf1x(competition, in, kFormat10);
}

}  // namespace

void ImportResultFile10(Competition& competition, Stream& stream) { legacy::ImportFile(competition, stream, ReadFile10); }

}  // namespace vivure
