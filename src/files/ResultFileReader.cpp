#include "files/ResultFileReader.h"

#include <algorithm>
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

// The items of a list, each behind its marker; readItem reads one and says
// whether that succeeded.
template <class ReadItem>
ListEnd ReadItems(CheckedReader& in, const ListFrame& frame, int16_t itemMarker, ReadItem readItem) {
    for (int i = 0; i < frame.count; ++i) {
        int16_t marker = 0;
        if (!in.Int16(marker)) return ListEnd::kFailed;
        if (marker != itemMarker) return ListEnd::kWrongMarker;
        if (!readItem()) return ListEnd::kFailed;
    }
    return ListEnd::kComplete;
}

// Reads one age class. kWrongMarker: its participant list ended early, which
// ends only this age class.
ListEnd ReadAgeClass(CheckedReader& in, std::unique_ptr<AgeClass>& ageClass) {
    ageClass = std::make_unique<AgeClass>();
    if (!in.Bytes(ageClass->Block().Data(), AgeClassBlock::kSize)) return ListEnd::kFailed;
    ListFrame frame;
    if (!ReadFrame(in, frame)) return ListEnd::kFailed;
    ApplyFrame(*ageClass, frame);
    ageClass->SetDuplicates(true);
    const ListEnd end = ReadItems(in, frame, record_marker::kParticipant, [&] {
        auto participant = std::make_unique<Participant>();
        if (!in.Bytes(participant->Bytes().Data(), Participant::Record::kSize)) return false;
        if (ageClass->InsertWouldOverflow(*participant)) return false;
        ageClass->SortedInsert(std::move(participant));
        return true;
    });
    // A class ended by a wrong marker stays as read, not recomputed: the
    // format says so, and stored files are read that way.
    if (end != ListEnd::kComplete) return end;
    ageClass->RecomputeAgeClass();
    if (!SkipFlag(in)) return ListEnd::kFailed;
    return ListEnd::kComplete;
}

ListEnd ReadBranches(CheckedReader& in, BranchCollection& branches) {
    branches.SetMode(branch_order::kByCode);
    ListFrame frame;
    if (!ReadFrame(in, frame)) return ListEnd::kFailed;
    ApplyFrame(branches, frame);
    const ListEnd end = ReadItems(in, frame, record_marker::kBranch, [&] {
        auto branch = std::make_unique<Branch>();
        if (!in.Bytes(branch->Bytes().Data(), Branch::Record::kSize)) return false;
        if (branches.InsertWouldOverflow(*branch)) return false;
        branches.Insert(std::move(branch));  // a code already read is dropped
        return true;
    });
    if (end != ListEnd::kComplete) return end;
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
    const ListEnd end = ReadItems(in, frame, record_marker::kSupplementary, [&] {
        auto record = std::make_unique<SupplementaryRecord>();
        if (!in.Bytes(record->record.Data(), kSupplementaryRecordSize)) return false;
        if (supplements.IsFull()) return false;
        supplements.Append(std::move(record));
        return true;
    });
    if (end != ListEnd::kComplete) return end;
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
    const int64_t next = kCompetitionBlockStart + blockLength;
    if (next > INT32_MAX) return false;
    competition.Block().Clear();
    // A longer block of a later program is skipped, a shorter one leaves the rest zero.
    const std::size_t toRead = std::min(static_cast<std::size_t>(blockLength), CompetitionBlock::kSize);
    if (!in.Bytes(competition.Block().Data(), toRead)) return false;
    stream.Seek(static_cast<int32_t>(next));
    if (stream.GetStatus() != 0) return false;

    competition.FreeAll();
    competition.Branches().FreeAll();
    competition.Supplements().FreeAll();

    ListFrame frame;
    if (!ReadFrame(in, frame)) return false;
    ApplyFrame(competition, frame);
    const ListEnd end = ReadItems(in, frame, record_marker::kAgeClass, [&] {
        std::unique_ptr<AgeClass> ageClass;
        if (ReadAgeClass(in, ageClass) == ListEnd::kFailed) return false;
        if (competition.InsertWouldOverflow(*ageClass)) return false;
        competition.Insert(std::move(ageClass));
        return true;
    });
    if (end == ListEnd::kFailed) return false;
    // A wrong marker ends the reading, unsorted; what was read is kept.
    if (end == ListEnd::kWrongMarker) return true;
    if (!SkipFlag(in)) return false;
    competition.SetDuplicates(false);

    if (ReadBranches(in, competition.Branches()) == ListEnd::kFailed) return false;
    if (ReadSupplements(in, competition.Supplements()) == ListEnd::kFailed) return false;
    competition.Sort();
    return true;
}

}  // namespace vivure
