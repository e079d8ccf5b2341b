/*
 * Fills a competition from a file of the sibling program. ImportPQNFile hands ReadPqnFile to the
 * shared import frame, and ReadPqnFile takes the file strictly front to back: signature, header,
 * sixteen age-class records, then participants up to the end. The header has to be applied first
 * because its lanes index decides the HLW flag of the age classes, and the classes have to be in
 * the competition before participants are sorted into them. A failed read just ends ReadPqnFile,
 * which removes nothing it has already inserted.
 */
#include <array>
#include <memory>
#include <string>

#include "files/LegacyImport.h"
#include "files/LegacyImportCommon.h"
#include "foundation/Stream.h"
#include "foundation/Text.h"
#include "foundation/WrapArithmetic.h"
#include "model/Competition.h"

namespace vivure {
namespace {

namespace pqn = legacy_layout::pqn;
using legacy::StoredBytes;

// Level codes 0 .. 3; any other code adds nothing to the title.
constexpr std::array<const char*, 4> kLevelTexts = {"Ortsgruppenebene ", "Bezirksebene ", "Landesebene ",
                                                    "Bundesebene "};

// Lanes value 5 is the eight-lane pool, whose competitions have no HLW.
constexpr int16_t kLanesWithoutHlw = 5;
// Second value for each named discipline: the stored record has one int32 where the 1.x records
// have two int16 values, so there is nothing to read for it.
constexpr int32_t kPqnTimeStep = 100;

// Any code other than 0 and 2, an unknown one included, counts as a team event.
bool IsIndividualEvent(int16_t eventCode) { return eventCode == 0 || eventCode == 2; }

// Event code 2 with level code 1 gives "Einzel", "wettkämpfe", " auf " and "Bezirksebene ". The
// longest combination has 48 characters, so the cuts to 80 leave all of them whole. The umlaut is
// written as its DOS code page byte; the escape ends there because m is no hex digit.
std::string PqnTitle(int16_t eventCode, int16_t levelCode) {
    std::string title = IsIndividualEvent(eventCode) ? "Einzel" : "Mannschafts";
    title += (eventCode == 2 || eventCode == 3) ? "wettk\x84mpfe" : "meisterschaften";
    title = CutText(title + " auf ", 80);
    // The code comes from the file as a signed number, so both ends are checked before it becomes
    // an index.
    if (levelCode >= 0 && levelCode < static_cast<int16_t>(kLevelTexts.size()))
        title += kLevelTexts[static_cast<std::size_t>(levelCode)];
    return CutText(title, 80);
}

void ApplyPqnHeader(Competition& competition, StoredBytes header) {
    using legacy::FieldInt16;
    using legacy::FieldText;
    const int16_t eventCode = FieldInt16(header, pqn::kEventCode);
    competition.SetTitle(PqnTitle(eventCode, FieldInt16(header, pqn::kLevelCode)));
    competition.SetKind(IsIndividualEvent(eventCode) ? competition_kind::kIndividual : competition_kind::kTeam);
    // The file counts from one lower than the model: stored code 4 becomes index 5, the value that
    // switches HLW off in PqnAgeClassBlock.
    competition.SetLanesIndex(Add16(FieldInt16(header, pqn::kLanesCode), 1));
    competition.SetPoolLengthIndex(FieldInt16(header, pqn::kPoolLength));
    // The header has one organiser text, which serves as both organiser and host.
    const std::string organiser = FieldText(header, pqn::kOrganiser, pqn::kTextRoom);
    competition.SetVenue(FieldText(header, pqn::kVenue, pqn::kTextRoom));
    competition.SetOrganiser(organiser);
    competition.SetHost(organiser);
    competition.SetDateText(FieldText(header, pqn::kDateText, pqn::kTextRoom));
    legacy::ClearProgramSettings(competition);
}

// Position p = 1 .. 16: even positions are the female classes. Named
// disciplines keep their positions; the count is how many are named.
AgeClassBlock PqnAgeClassBlock(StoredBytes stored, int position, int16_t lanesIndex) {
    using legacy::FieldInt16;
    using legacy::FieldText;
    namespace legacy_discipline = legacy_layout::discipline;
    AgeClassBlock block;
    block.SetTextAt(age_class_layout::kName, age_class_layout::kNameRoom,
                    FieldText(stored, pqn::kAgeClassName, pqn::kAgeClassNameRoom));
    block.SetInt16At(age_class_layout::kBirthYearFrom, FieldInt16(stored, pqn::kBirthYearFrom));
    block.SetInt16At(age_class_layout::kBirthYearTo, FieldInt16(stored, pqn::kBirthYearTo));
    int16_t flags = position % 2 == 0 ? age_class_flags::kFemale : 0;
    // Position 1 gets no HLW whatever the pool. Position 4 with lanes index 2 becomes female with
    // HLW, with lanes index 5 only female.
    if (position > 1 && lanesIndex != kLanesWithoutHlw) flags = static_cast<int16_t>(flags | age_class_flags::kWithHlw);
    block.SetInt16At(age_class_layout::kFlags, flags);
    int16_t named = 0;
    for (int n = 1; n <= kDisciplineSlots; ++n) {
        // Within the 85 bytes, the name takes its length byte and 80 characters (0 to 80) and the
        // int32 value the last four (81 to 84).
        const StoredBytes legacy = stored.subspan(pqn::kDisciplines + legacy_discipline::kSize * DisciplineSlot(n),
                                                  legacy_discipline::kSize);
        const std::string name = FieldText(legacy, legacy_discipline::kName, legacy_discipline::kNameRoom);
        // With names in slots 1 and 3 only, slot 2 stays blank and the count is 2, so the count
        // does not tell which slot is the last used.
        if (name.empty()) continue;
        DisciplineRecord discipline;
        discipline.SetName(name);
        discipline.SetKind(scoring_kind::kLinear);
        discipline.SetValue(1, legacy::Hundredths(legacy::FieldInt32(legacy, legacy_discipline::kPqnValue)));
        discipline.SetValue(2, kPqnTimeStep);
        SetBlockDiscipline(block, n, discipline);
        ++named;
    }
    block.SetInt16At(age_class_layout::kDisciplineCount, named);
    return block;
}

// The sibling program numbers the codes -1 and -2 the other way round.
int16_t SwappedPenalty(int16_t penalty) {
    if (penalty == -1) return state_code::kAbsentVoidsTotal;
    if (penalty == -2) return state_code::kDisqualified;
    return penalty;
}

// An age class that cannot grow would hand a participant back without a
// word; the import ends before that can happen.
bool SomeAgeClassIsFull(const Competition& competition) {
    // Looks at all classes, since the caller cannot tell beforehand which one a participant will
    // go to. One full class therefore ends the import even for participants of other classes.
    for (int i = 0; i < competition.Count(); ++i)
        if (competition.AgeClassAt(i)->IsFull()) return true;
    return false;
}

void ReadPqnFile(Competition& competition, Stream& stream, CheckedReader& in) {
    if (!in.Skip(kSignatureSize)) return;
    std::array<uint8_t, pqn::kHeaderSize> header{};
    if (!in.Bytes(header.data(), header.size())) return;
    ApplyPqnHeader(competition, header);

    std::array<uint8_t, pqn::kAgeClassSize> ageClassRecord{};
    for (int position = 1; position <= pqn::kAgeClassPositions; ++position) {
        if (!in.Bytes(ageClassRecord.data(), ageClassRecord.size())) return;
        const AgeClassBlock block = PqnAgeClassBlock(ageClassRecord, position, competition.LanesIndex());
        // The record has been read by now, so an unnamed position leaves a gap without shifting
        // the rest: position 4 stays female when position 3 is empty.
        if (block.TextAt(age_class_layout::kName, age_class_layout::kNameRoom).empty()) continue;
        auto ageClass = std::make_unique<AgeClass>(block);
        // Tested while the class is still owned here. Stopping at this point also means that no
        // participants are read.
        if (competition.InsertWouldOverflow(*ageClass)) return;
        competition.Insert(std::move(ageClass));
    }

    // Participants run to the end of the file; an incomplete last record
    // fails to read and is ignored.
    const int32_t size = stream.GetSize();
    std::array<uint8_t, pqn::kParticipantSize> stored{};
    while (stream.GetPosition() < size) {
        if (!in.Bytes(stored.data(), stored.size())) return;
        auto participant = std::make_unique<Participant>();
        legacy::FillParticipant(competition, *participant, stored, legacy_layout::kParticipantPqn);
        // The codes are swapped once, before the participant is handed over; after a successful
        // AddParticipant this function no longer holds it.
        for (int n = 1; n <= kDisciplineSlots; ++n) participant->SetPenalty(n, SwappedPenalty(participant->Penalty(n)));
        if (SomeAgeClassIsFull(competition)) return;
        // Null means that a class took the participant; otherwise it comes back and gets one more
        // try without the female flag, its other flags unchanged.
        participant = competition.AddParticipant(std::move(participant));
        if (!participant) continue;
        participant->SetFlags(static_cast<int16_t>(participant->Flags() & ~participant_flags::kFemale));
        // Handed back a second time, the participant is dropped.
        competition.AddParticipant(std::move(participant));
    }
}

}  // namespace

void ImportPQNFile(Competition& competition, Stream& stream) { legacy::ImportFile(competition, stream, ReadPqnFile); }

}  // namespace vivure
