/*
 * Writes a competition as one forward stream: signature, length and competition block, then the
 * lists of age classes, branches and supplements. Each list is a frame, its items behind their
 * markers, and a closing flag byte. ReadCompetition expects exactly this order, so a change here
 * needs its counterpart there.
 */
#include "files/ResultFileWriter.h"

#include "files/ResultFileFormat.h"
#include "foundation/Bytes.h"
#include "foundation/Stream.h"
#include "model/Competition.h"

namespace vivure {
namespace {

void WriteInt16(Stream& stream, int16_t value) {
    uint8_t bytes[2];
    SetInt16(bytes, value);
    stream.Write(bytes, 2);
}

void WriteInt32(Stream& stream, int32_t value) {
    uint8_t bytes[4];
    SetInt32(bytes, value);
    stream.Write(bytes, 4);
}

void WriteFlag(Stream& stream, bool flag) {
    const uint8_t byte = flag ? 1 : 0;
    stream.Write(&byte, 1);
}

// The reader takes the count as the number of items to expect, so exactly Count() marked items
// must follow. An empty list still takes seven bytes, six for the frame and one for the flag.
template <class List>
void WriteFrame(Stream& stream, const List& list) {
    WriteInt16(stream, list.Count());
    WriteInt16(stream, list.Limit());
    WriteInt16(stream, list.Delta());
}

// The participant list is nested: it lies complete, flag included, before the marker of the next
// age class.
void WriteAgeClass(Stream& stream, const AgeClass& ageClass) {
    stream.Write(ageClass.Block().Data(), AgeClassBlock::kSize);
    WriteFrame(stream, ageClass);
    for (int i = 0; i < ageClass.Count(); ++i) {
        WriteInt16(stream, record_marker::kParticipant);
        stream.Write(ageClass.ParticipantAt(i)->Bytes().Data(), Participant::Record::kSize);
    }
    // The participant list keeps equal items, and says so.
    WriteFlag(stream, true);
}

}  // namespace

void WriteCompetition(const Competition& competition, Stream& stream) {
    stream.Write(kCurrentSignature.data(), kSignatureSize);
    // The reader finds the first list frame at 42 plus this length, so it must match the bytes
    // written next.
    WriteInt32(stream, static_cast<int32_t>(CompetitionBlock::kSize));
    stream.Write(competition.Block().Data(), CompetitionBlock::kSize);

    WriteFrame(stream, competition);
    for (int i = 0; i < competition.Count(); ++i) {
        WriteInt16(stream, record_marker::kAgeClass);
        WriteAgeClass(stream, *competition.AgeClassAt(i));
    }
    // The reader skips this byte without looking at its value, but leaving it out would shift
    // everything behind it.
    WriteFlag(stream, false);

    const BranchCollection& branches = competition.Branches();
    WriteFrame(stream, branches);
    for (int i = 0; i < branches.Count(); ++i) {
        WriteInt16(stream, record_marker::kBranch);
        stream.Write(branches.BranchAt(i)->Bytes().Data(), Branch::Record::kSize);
    }
    WriteFlag(stream, false);

    const SupplementaryCollection& supplements = competition.Supplements();
    WriteFrame(stream, supplements);
    for (int i = 0; i < supplements.Count(); ++i) {
        WriteInt16(stream, record_marker::kSupplementary);
        stream.Write(supplements.At(i)->record.Data(), kSupplementaryRecordSize);
    }
    WriteFlag(stream, false);
}

}  // namespace vivure
