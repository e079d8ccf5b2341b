/*
 * Holds the steps that importers of older result files share. ImportFile runs a reader from
 * position 0 and reports an early end; for 1.x files the competition header comes first, then the
 * age classes with their participants, then the branches. Headers, entries and participants are
 * read whole into a buffer and then taken apart by the Field functions. The header must come
 * before the lists, because the competition's kind decides which name fields of a participant are
 * used. Reading stops at the first failure, and age classes inserted before it stay.
 */
#include "files/LegacyImportCommon.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <vector>

#include "files/LegacyImport.h"
#include "files/ResultFileFormat.h"
#include "foundation/Bytes.h"
#include "foundation/Hooks.h"
#include "foundation/RaceTimeText.h"
#include "foundation/Stream.h"
#include "foundation/TextHelpers.h"
#include "foundation/WrapArithmetic.h"
#include "model/Competition.h"

namespace vivure::legacy {

// The length byte is limited twice, first by taken and then by what is left of the record. With a
// record of 10 bytes, offset 6, a length byte of 9 and taken 7, the first limit gives 7 and the
// second 10 - 6 - 1 = 3, so three characters come back.
std::string FieldText(StoredBytes stored, std::size_t offset, std::size_t taken) {
    // Also keeps the unsigned subtraction below from wrapping around.
    if (offset >= stored.size()) return {};
    std::size_t length = std::min<std::size_t>(stored[offset], taken);
    length = std::min(length, stored.size() - offset - 1);
    return std::string(reinterpret_cast<const char*>(stored.data() + offset + 1), length);
}

int32_t FieldTime(StoredBytes stored, std::size_t offset) {
    return ParseRaceTime(FieldText(stored, offset, kRaceTimeTextLength));
}

int32_t FieldNumber(StoredBytes stored, std::size_t offset, std::size_t room) {
    return TextToInteger(FieldText(stored, offset, room));
}

// Unlike FieldText, this does not compare the offset with the record's size: two bytes must lie
// inside the record from offset on, and four for FieldInt32.
int16_t FieldInt16(StoredBytes stored, std::size_t offset) { return GetInt16(stored.data() + offset); }
int32_t FieldInt32(StoredBytes stored, std::size_t offset) { return GetInt32(stored.data() + offset); }

void ImportFile(Competition& competition, Stream& stream, FileReader read) {
    stream.Seek(0);
    CheckedReader in(stream);
    read(competition, stream, in);
    // Readers stop with a plain return, so the CheckedReader they shared is asked here whether the
    // file ended early.
    if (in.EndedEarly()) ReportMessage(kEndedEarlyMessage);
}

// A value from a 16-bit field stays in range: the largest, 32767, becomes 3276700.
int32_t Hundredths(int32_t wholePoints) { return Mul32(wholePoints, 100); }

void ClearProgramSettings(Competition& competition) {
    competition.Block().SetInt16At(competition_layout::kCarriedSetting, 0);
    competition.Block().SetByteAt(competition_layout::kCarriedFlag, 0);
}

bool ReadCompetitionHeader(Competition& competition, CheckedReader& in) {
    using namespace competition_layout;
    // The size read is the legacy one, but the field offsets below come from the current
    // competition_layout, so moving a field there would also change how old files are read.
    std::array<uint8_t, legacy_layout::competition_header::kSize> header{};
    // Checked before the first setter, so a header cut short leaves the competition as it was.
    if (!in.Bytes(header.data(), header.size())) return false;
    const StoredBytes stored = header;
    competition.SetTitle(FieldText(stored, kTitle, kTextRoom));
    // FillParticipant later asks the competition whether it is individual, so the kind has to be
    // in place before any participant is read.
    competition.SetKind(FieldInt16(stored, kKind));
    competition.SetOrganiser(FieldText(stored, kOrganiser, kTextRoom));
    competition.SetHost(FieldText(stored, kHost, kTextRoom));
    competition.SetDateText(FieldText(stored, kDateText, kTextRoom));
    competition.SetVenue(FieldText(stored, kVenue, kTextRoom));
    competition.SetLanesIndex(FieldInt16(stored, kLanes));
    competition.SetPoolLengthIndex(FieldInt16(stored, kPoolLength));
    ClearProgramSettings(competition);
    return true;
}

void FillHolder(uint8_t* holder, int16_t number, StoredBytes entry, const legacy_layout::HolderFields& fields) {
    SetInt16(holder + holder_layout::kNumber, number);
    SetText(holder + holder_layout::kText, holder_layout::kTextRoom,
            FieldText(entry, fields.text, holder_layout::kTextRoom));
    // The remaining details are copied byte for byte, so they must have the same layout in both
    // records; restSize has to fit both the entry and the holder.
    std::memcpy(holder + holder_layout::kRest, entry.data() + fields.rest, fields.restSize);
}

void FillParticipant(const Competition& competition, Participant& participant, StoredBytes stored,
                     const legacy_layout::ParticipantFields& fields) {
    auto text = [&](const legacy_layout::TextField& field) { return FieldText(stored, field.offset, field.taken); };
    // These arrays hold one 16-bit value per discipline, hence the step of 2 bytes; the times are
    // texts and have a stride of their own.
    auto int16At = [&](std::size_t base, int n) { return FieldInt16(stored, base + 2 * DisciplineSlot(n)); };
    if (competition.IsIndividual()) {
        participant.SetName(text(fields.name));
        participant.SetFirstName(text(fields.firstName));
        participant.SetBirthDateText(text(fields.birthDate));
    } else {
        participant.SetTeamName(text(fields.teamName));
        participant.SetAddition(text(fields.addition));
    }
    participant.SetBranchCode(text(fields.branchCode));
    participant.SetAgeClassName(text(fields.ageClassName));
    participant.SetFlags(FieldInt16(stored, fields.flags));
    for (int n = 1; n <= kDisciplineSlots; ++n) {
        participant.SetTime(n, FieldTime(stored, fields.times + fields.timeStride * DisciplineSlot(n)));
        participant.SetPenalty(n, int16At(fields.penalties, n));
        participant.SetHeat(n, int16At(fields.heats, n));
        participant.SetLane(n, int16At(fields.lanes, n));
    }
    // Points are stored whole and kept in hundredths, so a stored 950 becomes 95000. Penalties,
    // heats, lanes and the place are taken over unscaled.
    participant.SetHlwPoints(Hundredths(FieldInt16(stored, fields.hlwPoints)));
    for (int n = 1; n <= kDisciplineSlots; ++n) participant.SetPoints(n, Hundredths(int16At(fields.points, n)));
    participant.SetTotalPoints(Hundredths(FieldInt16(stored, fields.totalPoints)));
    participant.SetPlace(FieldInt16(stored, fields.place));
}

namespace {

// Unqualified offsets such as kName belong to the legacy header, those with age_class_layout to
// the current block. Both are plain numbers, so mixing them up would still compile.
AgeClassBlock BlockFromHeader(StoredBytes header) {
    using namespace legacy_layout::age_class_header;
    namespace legacy_discipline = legacy_layout::discipline;
    AgeClassBlock block;
    block.SetTextAt(age_class_layout::kName, age_class_layout::kNameRoom, FieldText(header, kName, kNameRoom));
    block.SetInt16At(age_class_layout::kBirthYearFrom, FieldInt16(header, kBirthYearFrom));
    block.SetInt16At(age_class_layout::kBirthYearTo, FieldInt16(header, kBirthYearTo));
    block.SetInt16At(age_class_layout::kFlags, FieldInt16(header, kFlags));
    const int16_t disciplineCount = FieldInt16(header, kDisciplineCount);
    // The count is kept as stored, while the loop is bounded by UsedDisciplines, since subspan
    // needs every discipline record to lie inside the header.
    block.SetInt16At(age_class_layout::kDisciplineCount, disciplineCount);
    for (int n = 1; n <= UsedDisciplines(disciplineCount); ++n) {
        const StoredBytes stored = header.subspan(kDisciplines + legacy_discipline::kSize * DisciplineSlot(n),
                                                  legacy_discipline::kSize);
        DisciplineRecord discipline;
        discipline.SetName(FieldText(stored, legacy_discipline::kName, legacy_discipline::kNameRoom));
        // Only a name and two values are taken from the stored record, so the kind is set here,
        // the same for each discipline.
        discipline.SetKind(scoring_kind::kLinear);
        discipline.SetValue(1, Hundredths(FieldInt16(stored, legacy_discipline::kFirstValue)));
        discipline.SetValue(2, Hundredths(FieldInt16(stored, legacy_discipline::kSecondValue)));
        SetBlockDiscipline(block, n, discipline);
    }
    return block;
}

// How the reading of one age class after its header ended.
enum class ClassEnd {
    kComplete,     // read to its last byte
    kCut,          // a read failed, or the class cannot hold another participant
    kWrongMarker,  // the participant framing is broken
};

ClassEnd ReadAgeClassBody(const Competition& competition, CheckedReader& in, AgeClass& ageClass,
                          const Format1x& format) {
    std::array<uint8_t, legacy_layout::kRecordEntrySize> entry{};
    for (int n = 1; n <= static_cast<int>(legacy_layout::kRecordEntryCount); ++n) {
        if (!in.Bytes(entry.data(), entry.size())) return ClassEnd::kCut;
        // Entries up to kDisciplineSlots belong to the disciplines; what follows them is the
        // total.
        if (n <= kDisciplineSlots)
            format.fillDisciplineEntry(ageClass.Entry(n), entry);
        else
            format.fillTotalEntry(ageClass.TotalEntry(), entry);
    }
    int16_t count = 0;
    int16_t limit = 0;
    int16_t delta = 0;
    // limit and delta are not used for participants, but they must be read to reach the first
    // marker.
    if (!in.Int16(count) || !in.Int16(limit) || !in.Int16(delta)) return ClassEnd::kCut;
    std::vector<uint8_t> stored(format.participant.size);
    // A count of zero or less reads no participant, and the class goes on as an empty one.
    for (int i = 0; i < count; ++i) {
        int16_t marker = 0;
        if (!in.Int16(marker)) return ClassEnd::kCut;
        if (marker != record_marker::kParticipant) return ClassEnd::kWrongMarker;
        if (!in.Bytes(stored.data(), stored.size())) return ClassEnd::kCut;
        auto participant = std::make_unique<Participant>();
        FillParticipant(competition, *participant, stored, format.participant);
        // Asked while the participant is still owned here: if it does not fit, it is dropped and
        // those inserted before it stay in the class.
        if (ageClass.InsertWouldOverflow(*participant)) return ClassEnd::kCut;
        ageClass.InsertParticipant(std::move(participant));
    }
    // The closing byte counts as part of the class. If only this byte is missing, the class is
    // kept but the import ends.
    if (!in.Skip(1)) return ClassEnd::kCut;
    return ClassEnd::kComplete;
}

// False when the import ends here. A file cut short inside an age class
// keeps that class with what was read of it (its header at least); a wrong
// participant marker ends the import before the class is inserted.
bool ImportAgeClass(Competition& competition, CheckedReader& in, const Format1x& format) {
    int16_t marker = 0;
    if (!in.Int16(marker) || marker != record_marker::kAgeClass) return false;
    std::array<uint8_t, legacy_layout::age_class_header::kSize> header{};
    if (!in.Bytes(header.data(), header.size())) return false;
    auto ageClass = std::make_unique<AgeClass>(BlockFromHeader(header));
    const ClassEnd end = ReadAgeClassBody(competition, in, *ageClass, format);
    if (end == ClassEnd::kWrongMarker) return false;
    if (competition.InsertWouldOverflow(*ageClass)) return false;
    competition.Insert(std::move(ageClass));
    // A cut class has just been inserted and still gives false, because the next class could not
    // be read from this position.
    return end == ClassEnd::kComplete;
}

void ImportBranches(BranchCollection& branches, CheckedReader& in) {
    int16_t count = 0;
    int16_t limit = 0;
    int16_t delta = 0;
    if (!in.Int16(count) || !in.Int16(limit) || !in.Int16(delta)) return;
    // Here the limit and delta of the file are carried over, unlike in the other lists. The count
    // only drives the loop, as the collection can end up with fewer branches.
    branches.SetLimit(limit);
    branches.SetDelta(delta);
    for (int i = 0; i < count; ++i) {
        int16_t marker = 0;
        if (!in.Int16(marker) || marker != record_marker::kBranch) return;
        auto branch = std::make_unique<Branch>();
        // The stored bytes go straight into the record of the new branch without conversion. If
        // the read fails, the branch is discarded with its pointer.
        if (!in.Bytes(branch->Bytes().Data(), Branch::Record::kSize)) return;
        if (branches.InsertWouldOverflow(*branch)) return;
        // A code already held comes back and is dropped here.
        branches.Insert(std::move(branch));
    }
    // Nothing is read after this byte, so the result is not needed here.
    in.Skip(1);
}

}  // namespace

void ImportListsOf1x(Competition& competition, CheckedReader& in, const Format1x& format) {
    int16_t count = 0;
    int16_t limit = 0;
    int16_t delta = 0;
    if (!in.Int16(count) || !in.Int16(limit) || !in.Int16(delta)) return;
    // The branch list lies behind the last age class, so a class that does not end complete also
    // leaves the branches unread.
    for (int i = 0; i < count; ++i)
        if (!ImportAgeClass(competition, in, format)) return;
    if (!in.Skip(1)) return;
    ImportBranches(competition.Branches(), in);
}

}  // namespace vivure::legacy
