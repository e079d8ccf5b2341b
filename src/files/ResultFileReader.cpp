#include "files/ResultFileReader.h"

#include <memory>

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

// Every read is checked; the first failure ends the whole load, and no value
// that could not be read is used.
class Reader {
public:
    explicit Reader(Stream& stream) : stream_(stream) {}

    bool Bytes(void* buffer, std::size_t count) {
        stream_.Read(buffer, count);
        return stream_.GetStatus() == 0;
    }
    bool Int16(int16_t& value) {
        uint8_t bytes[2];
        if (!Bytes(bytes, 2)) return false;
        value = GetInt16(bytes);
        return true;
    }
    bool Int32(int32_t& value) {
        uint8_t bytes[4];
        if (!Bytes(bytes, 4)) return false;
        value = GetInt32(bytes);
        return true;
    }
    bool Flag() {
        uint8_t ignored = 0;
        return Bytes(&ignored, 1);
    }
    // A negative count or one above the largest list is damage, not a list.
    bool Frame(ListFrame& frame) {
        if (!Int16(frame.count) || !Int16(frame.limit) || !Int16(frame.delta)) return false;
        return frame.count >= 0 && frame.count <= kMaxCollectionSize;
    }
    Stream& stream() { return stream_; }

private:
    Stream& stream_;
};

enum class ListEnd { kComplete, kWrongMarker, kFailed };

template <class List>
void ApplyFrame(List& list, const ListFrame& frame) {
    list.SetLimit(frame.limit);
    list.SetDelta(frame.delta);
}

// Reads one age class into the competition. kWrongMarker: its participant
// list ended early, which ends only this age class.
ListEnd ReadAgeClass(Reader& in, std::unique_ptr<AgeClass>& ageClass) {
    ageClass = std::make_unique<AgeClass>();
    if (!in.Bytes(ageClass->Block().Data(), AgeClassBlock::kSize)) return ListEnd::kFailed;
    ListFrame frame;
    if (!in.Frame(frame)) return ListEnd::kFailed;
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
    if (!in.Flag()) return ListEnd::kFailed;
    return ListEnd::kComplete;
}

ListEnd ReadBranches(Reader& in, BranchCollection& branches) {
    branches.SetMode(branch_order::kByCode);
    ListFrame frame;
    if (!in.Frame(frame)) return ListEnd::kFailed;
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
    if (!in.Flag()) return ListEnd::kFailed;
    branches.SetDuplicates(false);
    branches.SetMode(branch_order::kByCode);
    branches.Sort();
    return ListEnd::kComplete;
}

ListEnd ReadSupplements(Reader& in, SupplementaryCollection& supplements) {
    ListFrame frame;
    if (!in.Frame(frame)) return ListEnd::kFailed;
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
    if (!in.Flag()) return ListEnd::kFailed;
    supplements.SetDuplicates(false);
    return ListEnd::kComplete;
}

}  // namespace

bool ReadCompetition(Competition& competition, Stream& stream) {
    Reader in(stream);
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
    if (!in.Frame(frame)) return false;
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
    if (!in.Flag()) return false;
    competition.SetDuplicates(false);

    if (ReadBranches(in, competition.Branches()) == ListEnd::kFailed) return false;
    if (ReadSupplements(in, competition.Supplements()) == ListEnd::kFailed) return false;
    competition.Sort();
    return true;
}

}  // namespace vivure
