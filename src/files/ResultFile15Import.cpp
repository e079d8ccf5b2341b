/*
 * Supplies what is particular to generation 1.5, namely how its record entries are decoded and
 * which participant layout applies, and leaves the walk through the lists to the shared 1.x
 * import. ReadFile15 passes the signature and the competition header first, since the lists start
 * right behind them.
 */
#include "files/LegacyImport.h"
#include "files/LegacyImportCommon.h"
#include "foundation/Stream.h"
#include "model/Competition.h"

namespace vivure {
namespace {

using legacy::StoredBytes;
namespace entry_15 = legacy_layout::record_entry_15;

// The holder text has its length byte at 20 and 21 characters up to 41; the 54 bytes from 42 to 95
// complete the 96-byte entry.
void FillDisciplineEntry15(RecordEntryRef entry, StoredBytes legacy) {
    entry.SetRecordTime(legacy::FieldTime(legacy, entry_15::kRecordValue));
    entry.SetRecordPenalty(legacy::FieldInt16(legacy, entry_15::kRecordPenalty));
    entry.SetBestTime(legacy::FieldTime(legacy, entry_15::kBestValue));
    entry.SetBestPenalty(legacy::FieldInt16(legacy, entry_15::kBestPenalty));
    legacy::FillHolder(entry.Data() + record_entry_layout::kHolder, legacy::FieldInt16(legacy, entry_15::kHolderNumber),
                       legacy, entry_15::kHolder);
}

// Uses the same offsets as a discipline entry, but the texts are numbers here instead of times,
// and the penalty fields are not read.
void FillTotalEntry15(TotalEntryRef entry, StoredBytes legacy) {
    using legacy::FieldNumber;
    entry.SetRecordTotal(
        legacy::Hundredths(FieldNumber(legacy, entry_15::kRecordValue, legacy_layout::kValueTextRoom)));
    entry.SetBestTotal(legacy::Hundredths(FieldNumber(legacy, entry_15::kBestValue, legacy_layout::kValueTextRoom)));
    legacy::FillHolder(entry.Data() + total_entry_layout::kHolder, legacy::FieldInt16(legacy, entry_15::kHolderNumber),
                       legacy, entry_15::kHolder);
}

const legacy::Format1x kFormat15{FillDisciplineEntry15, FillTotalEntry15, legacy_layout::kParticipant15};

void ReadFile15(Competition& competition, Stream&, CheckedReader& in) {
    if (!in.Skip(kSignatureSize) || !legacy::ReadCompetitionHeader(competition, in)) return;
    legacy::ImportListsOf1x(competition, in, kFormat15);
}

}  // namespace

void ImportResultFile15(Competition& competition, Stream& stream) {
    legacy::ImportFile(competition, stream, ReadFile15);
}

}  // namespace vivure
