#include "files/LegacyImport.h"
#include "files/LegacyImportCommon.h"
#include "foundation/Stream.h"
#include "foundation/WrapArithmetic.h"
#include "model/Competition.h"

namespace vivure {
namespace {

using legacy::StoredBytes;
namespace entry_10 = legacy_layout::record_entry_10;

// The holder number is a number text here, not an int16.
int16_t HolderNumber(StoredBytes legacy) {
    return Wrap16(legacy::FieldNumber(legacy, entry_10::kHolderNumberText, entry_10::kHolderNumberRoom));
}

// Generation 1.0 keeps no penalties and no best with its records.
void FillDisciplineEntry10(RecordEntryRef entry, StoredBytes legacy) {
    entry.SetRecordTime(legacy::FieldTime(legacy, entry_10::kRecordValue));
    legacy::FillHolder(entry.Data() + record_entry_layout::kHolder, HolderNumber(legacy), legacy, entry_10::kHolder);
}

void FillTotalEntry10(TotalEntryRef entry, StoredBytes legacy) {
    entry.SetRecordTotal(
        legacy::Hundredths(legacy::FieldNumber(legacy, entry_10::kRecordValue, legacy_layout::kValueTextRoom)));
    legacy::FillHolder(entry.Data() + total_entry_layout::kHolder, HolderNumber(legacy), legacy, entry_10::kHolder);
}

const legacy::Format1x kFormat10{FillDisciplineEntry10, FillTotalEntry10, legacy_layout::kParticipant10};

void ReadFile10(Competition& competition, Stream& stream, CheckedReader& in) {
    if (!in.Skip(kSignatureSize)) return;
    int16_t headerLength = 0;
    if (!in.Int16(headerLength) || !legacy::ReadCompetitionHeader(competition, in)) return;
    // The lists follow the header as long as the file says it is.
    stream.Seek(static_cast<int32_t>(legacy_layout::header_length_10::kHeaderStart) + headerLength);
    if (stream.GetStatus() != stream_status::kOk) return;
    legacy::ImportListsOf1x(competition, in, kFormat10);
}

}  // namespace

void ImportResultFile10(Competition& competition, Stream& stream) {
    legacy::ImportFile(competition, stream, ReadFile10);
}

}  // namespace vivure
