#include <array>
#include <cstring>

#include "files/LegacyImport.h"
#include "files/LegacyImportCommon.h"
#include "foundation/Bytes.h"
#include "foundation/Stream.h"
#include "model/Competition.h"

namespace vivure {
namespace {

namespace ll = legacy_layout;
namespace le = legacy_layout::record_entry_15;
namespace re = record_entry_layout;
namespace te = total_entry_layout;
using legacy::RecordBytes;

void FillDisciplineEntry15(RecordEntryRef entry, RecordBytes legacy) {
    uint8_t* target = entry.Data();
    SetInt32(target + re::kRecordTime, legacy::RecordTime(legacy, le::kRecordValue));
    SetInt16(target + re::kRecordPenalty, legacy::RecordInt16(legacy, le::kRecordPenalty));
    SetInt32(target + re::kBestTime, legacy::RecordTime(legacy, le::kBestValue));
    SetInt16(target + re::kBestPenalty, legacy::RecordInt16(legacy, le::kBestPenalty));
    SetInt16(target + re::kHolderNumber, legacy::RecordInt16(legacy, le::kHolderNumber));
    SetText(target + re::kHolderText, ll::kHolderTextRoom,
            legacy::RecordText(legacy, le::kHolderText, ll::kHolderTextRoom));
    std::memcpy(target + ll::target_entry::kHolderBytes, legacy.data() + le::kHolderBytes, ll::kHolderBytesSize);
    target[ll::target_entry::kHolderLastByte] = legacy[le::kHolderLastByte];
}

void FillTotalEntry15(TotalEntryRef entry, RecordBytes legacy) {
    uint8_t* target = entry.Data();
    SetInt32(target + te::kRecordTotal,
             legacy::Hundredths(legacy::RecordNumber(legacy, le::kRecordValue, ll::kValueTextRoom)));
    SetInt32(target + te::kBestTotal,
             legacy::Hundredths(legacy::RecordNumber(legacy, le::kBestValue, ll::kValueTextRoom)));
    SetInt16(target + te::kHolderNumber, legacy::RecordInt16(legacy, le::kHolderNumber));
    SetText(target + te::kHolderText, ll::kHolderTextRoom,
            legacy::RecordText(legacy, le::kHolderText, ll::kHolderTextRoom));
    std::memcpy(target + ll::target_total::kHolderBytes, legacy.data() + le::kHolderBytes, ll::kHolderBytesSize);
    target[ll::target_total::kHolderLastByte] = legacy[le::kHolderLastByte];
}

const legacy::Format1x kFormat15{FillDisciplineEntry15, FillTotalEntry15, ll::kParticipant15};

void ReadFile15(Competition& competition, Stream&, CheckedReader& in) {
    if (!in.Skip(ll::kSignatureSize)) return;
    std::array<uint8_t, ll::competition_header::kSize> header{};
    if (!in.Bytes(header.data(), header.size())) return;
    legacy::ApplyCompetitionHeader(competition, header);
    legacy::ImportListsOf1x(competition, in, kFormat15);
}

}  // namespace

void ImportResultFile15(Competition& competition, Stream& stream) { legacy::ImportFile(competition, stream, ReadFile15); }

}  // namespace vivure
