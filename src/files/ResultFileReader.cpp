#include "files/ResultFileReader.h"

#include <memory>

#include "files/CheckedReader.h"
#include "files/ResultFileFormat.h"
#include "foundation/Bytes.h"
#include "foundation/Stream.h"
#include "model/Competition.h"

namespace vivure {
namespace {

struct ListFrame {
    int16_t count = 0;
    int16_t limit = 0;
    int16_t delta = 0;
};

// The list frame: count, limit and delta. A negative count or one above the
// largest list is damage, not a list.
bool ReadFrame(CheckedReader& in, ListFrame& frame) {
    if (!in.Int16(frame.count) || !in.Int16(frame.limit) || !in.Int16(frame.delta)) return false;
    return frame.count >= 0 && frame.count <= kMaxCollectionSize;
}

// The list's duplicates flag, which the reader ignores.
bool SkipFlag(CheckedReader& in) { return in.Skip(1); }

enum class ListEnd { kComplete, kWrongMarker, kFailed };

template <class List>
void ApplyFrame(List& list, const ListFrame& frame) {
    list.SetLimit(frame.limit);
    list.SetDelta(frame.delta);
}

// Reads one age class into the competition. kWrongMarker: its participant
// list ended early, which ends only this age class.
ListEnd ReadAgeClass(CheckedReader& in, std::unique_ptr<AgeClass>& ageClass) {
    ageClass = std::make_unique<AgeClass>();
    if (!in.Bytes(ageClass->Block().Data(), AgeClassBlock::kSize)) return ListEnd::kFailed;
    ListFrame frame;
    if (!ReadFrame(in, frame)) return ListEnd::kFailed;
    ApplyFrame(*ageClass, frame);
    ageClass->SetDuplicates(true);
    for (int i = 0; i < frame.count; ++i) {
        int16_t marker = 0;
        if (!in.Int16(marker)) return ListEnd::kFailed;
        if (marker != record_marker::kParticipant) return ListEnd::kWrongMarker;
        auto participant = std::make_unique<Participant>();
        if (!in.Bytes(participant->Bytes().Data(), Participant::Record::kSize)) return ListEnd::kFailed;
        if (ageClass->InsertWouldOverflow(*participant)) return ListEnd::kFailed;
        ageClass->SortedInsert(std::move(participant));
    }
    ageClass->RecomputeAgeClass();
    if (!SkipFlag(in)) return ListEnd::kFailed;
    return ListEnd::kComplete;
}

ListEnd ReadBranches(CheckedReader& in, BranchCollection& branches) {
    branches.SetMode(branch_order::kByCode);
    ListFrame frame;
    if (!ReadFrame(in, frame)) return ListEnd::kFailed;
    ApplyFrame(branches, frame);
    for (int i = 0; i < frame.count; ++i) {
        int16_t marker = 0;
        if (!in.Int16(marker)) return ListEnd::kFailed;
        if (marker != record_marker::kBranch) return ListEnd::kWrongMarker;
        auto branch = std::make_unique<Branch>();
        if (!in.Bytes(branch->Bytes().Data(), Branch::Record::kSize)) return ListEnd::kFailed;
        if (branches.InsertWouldOverflow(*branch)) return ListEnd::kFailed;
        branches.Insert(std::move(branch));  // a code already read is dropped
    }
    if (!SkipFlag(in)) return ListEnd::kFailed;
    branches.SetDuplicates(false);
    branches.SetMode(branch_order::kByCode);
    branches.Sort();
    return ListEnd::kComplete;
}

ListEnd ReadSupplements(CheckedReader& in, SupplementaryCollection& supplements) {
    ListFrame frame;
    if (!ReadFrame(in, frame)) return ListEnd::kFailed;
    ApplyFrame(supplements, frame);
    for (int i = 0; i < frame.count; ++i) {
        int16_t marker = 0;
        if (!in.Int16(marker)) return ListEnd::kFailed;
        if (marker != record_marker::kSupplementary) return ListEnd::kWrongMarker;
        auto record = std::make_unique<SupplementaryRecord>();
        if (!in.Bytes(record->record.Data(), kSupplementaryRecordSize)) return ListEnd::kFailed;
        if (supplements.IsFull()) return ListEnd::kFailed;
        supplements.Append(std::move(record));
    }
    if (!SkipFlag(in)) return ListEnd::kFailed;
    supplements.SetDuplicates(false);
    return ListEnd::kComplete;
}

}  // namespace

bool ReadCompetition(Competition& competition, Stream& stream) {
    CheckedReader in(stream);
    Signature signature{};
    if (!in.Bytes(signature.data(), kSignatureSize)) return false;

    int32_t blockLength = 0;
    if (!in.Int32(blockLength) || blockLength < 0) return false;
    const int64_t next = int64_t{42} + blockLength;
    if (next > INT32_MAX) return false;
    competition.Block().Clear();
    const auto toRead = static_cast<std::size_t>(blockLength < kCompetitionBlockLength ? blockLength : kCompetitionBlockLength);
    if (!in.Bytes(competition.Block().Data(), toRead)) return false;
    stream.Seek(static_cast<int32_t>(next));
    if (stream.GetStatus() != 0) return false;

    competition.FreeAll();
    competition.Branches().FreeAll();
    competition.Supplements().FreeAll();

    ListFrame frame;
    if (!ReadFrame(in, frame)) return false;
    ApplyFrame(competition, frame);
    for (int i = 0; i < frame.count; ++i) {
        int16_t marker = 0;
        if (!in.Int16(marker)) return false;
        // A wrong marker ends the reading; what was read is kept.
        if (marker != record_marker::kAgeClass) return true;
        std::unique_ptr<AgeClass> ageClass;
        if (ReadAgeClass(in, ageClass) == ListEnd::kFailed) return false;
        if (competition.InsertWouldOverflow(*ageClass)) return false;
        competition.Insert(std::move(ageClass));
    }
    if (!SkipFlag(in)) return false;
    competition.SetDuplicates(false);

    if (ReadBranches(in, competition.Branches()) == ListEnd::kFailed) return false;
    if (ReadSupplements(in, competition.Supplements()) == ListEnd::kFailed) return false;
    competition.Sort();
    return true;
}

}  // namespace vivure
