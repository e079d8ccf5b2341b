#include <array>
#include <memory>
#include <string>

#include "files/LegacyImport.h"
#include "files/LegacyImportCommon.h"
#include "foundation/Bytes.h"
#include "foundation/Stream.h"
#include "foundation/Text.h"
#include "foundation/WrapArithmetic.h"
#include "model/Competition.h"

namespace vivure {
namespace {

namespace ll = legacy_layout;
namespace pq = legacy_layout::pqn;
namespace al = age_class_layout;
namespace dl = discipline_layout;
using legacy::RecordBytes;

// Level codes 0 .. 3; any other code adds nothing to the title.
constexpr std::array<const char*, 4> kLevelTexts = {
    "Ortsgruppenebene ", "Bezirksebene ", "Landesebene ", "Bundesebene "};

// Lanes value 5 is the eight-lane pool, whose competitions have no HLW.
constexpr int16_t kLanesWithoutHlw = 5;
constexpr int32_t kPqnTimeStep = 100;

bool IsIndividualEvent(int16_t eventCode) { return eventCode == 0 || eventCode == 2; }

std::string PqnTitle(int16_t eventCode, int16_t levelCode) {
    std::string title = IsIndividualEvent(eventCode) ? "Einzel" : "Mannschafts";
    title += (eventCode == 2 || eventCode == 3) ? "wettk\x84mpfe" : "meisterschaften";
    title = CutText(title + " auf ", 80);
    if (levelCode >= 0 && levelCode < static_cast<int16_t>(kLevelTexts.size()))
        title += kLevelTexts[static_cast<std::size_t>(levelCode)];
    return CutText(title, 80);
}

void ApplyPqnHeader(Competition& competition, RecordBytes header) {
    const int16_t eventCode = legacy::RecordInt16(header, pq::kEventCode);
    competition.SetTitle(PqnTitle(eventCode, legacy::RecordInt16(header, pq::kLevelCode)));
    competition.SetKind(IsIndividualEvent(eventCode) ? competition_kind::kIndividual : competition_kind::kTeam);
    competition.SetLanesIndex(Add16(legacy::RecordInt16(header, pq::kLanesCode), 1));
    competition.SetPoolLengthIndex(legacy::RecordInt16(header, pq::kPoolLength));
    const std::string organiser = legacy::RecordText(header, pq::kOrganiser, pq::kTextRoom);
    competition.SetVenue(legacy::RecordText(header, pq::kVenue, pq::kTextRoom));
    competition.SetOrganiser(organiser);
    competition.SetHost(organiser);
    competition.SetDateText(legacy::RecordText(header, pq::kDateText, pq::kTextRoom));
    legacy::ClearProgramSettings(competition);
}

// Position p = 1 .. 16: even positions are the female classes. Named
// disciplines keep their positions; the count is how many are named.
AgeClassBlock PqnAgeClassBlock(RecordBytes record, int position, int16_t lanesIndex) {
    AgeClassBlock block;
    block.SetTextAt(al::kName, 30, legacy::RecordText(record, pq::kAgeClassName, pq::kAgeClassNameRoom));
    block.SetInt16At(al::kBirthYearFrom, legacy::RecordInt16(record, pq::kBirthYearFrom));
    block.SetInt16At(al::kBirthYearTo, legacy::RecordInt16(record, pq::kBirthYearTo));
    int16_t flags = position % 2 == 0 ? age_class_flags::kFemale : 0;
    if (position > 1 && lanesIndex != kLanesWithoutHlw) flags = static_cast<int16_t>(flags | age_class_flags::kWithHlw);
    block.SetInt16At(al::kFlags, flags);
    int16_t named = 0;
    for (std::size_t slot = 0; slot < ll::kDisciplineSlots; ++slot) {
        const RecordBytes legacy = record.subspan(pq::kDisciplines + ll::discipline::kSize * slot, ll::discipline::kSize);
        const std::string name = legacy::RecordText(legacy, ll::discipline::kName, ll::discipline::kNameRoom);
        if (name.empty()) continue;
        uint8_t* target = block.Data() + al::kDisciplines + dl::kSize * slot;
        SetText(target + dl::kName, 80, name);
        SetInt16(target + dl::kKind, scoring_kind::kLinear);
        SetInt32(target + dl::kValues, legacy::Hundredths(legacy::RecordInt32(legacy, ll::discipline::kPqnValue)));
        SetInt32(target + dl::kValues + 4, kPqnTimeStep);
        ++named;
    }
    block.SetInt16At(al::kDisciplineCount, named);
    return block;
}

// The sibling program numbers the two "not started" codes the other way round.
int16_t SwappedPenalty(int16_t penalty) {
    if (penalty == -1) return -2;
    if (penalty == -2) return -1;
    return penalty;
}

// An age class that cannot grow would hand a participant back without a
// word; the import ends before that can happen.
bool SomeAgeClassIsFull(const Competition& competition) {
    for (int i = 0; i < competition.Count(); ++i)
        if (competition.AgeClassAt(i)->IsFull()) return true;
    return false;
}

void ReadPqnFile(Competition& competition, Stream& stream, CheckedReader& in) {
    if (!in.Skip(ll::kSignatureSize)) return;
    std::array<uint8_t, pq::kHeaderSize> header{};
    if (!in.Bytes(header.data(), header.size())) return;
    ApplyPqnHeader(competition, header);

    std::array<uint8_t, pq::kAgeClassSize> ageClassRecord{};
    for (int position = 1; position <= pq::kAgeClassPositions; ++position) {
        if (!in.Bytes(ageClassRecord.data(), ageClassRecord.size())) return;
        const AgeClassBlock block = PqnAgeClassBlock(ageClassRecord, position, competition.LanesIndex());
        if (block.TextAt(al::kName, 30).empty()) continue;
        auto ageClass = std::make_unique<AgeClass>(block);
        if (competition.InsertWouldOverflow(*ageClass)) return;
        competition.Insert(std::move(ageClass));
    }

    // Participants run to the end of the file; an incomplete last record
    // fails to read and is ignored.
    const int32_t size = stream.GetSize();
    std::array<uint8_t, pq::kParticipantSize> record{};
    while (stream.GetPosition() < size) {
        if (!in.Bytes(record.data(), record.size())) return;
        auto participant = std::make_unique<Participant>();
        legacy::FillParticipant(competition, *participant, record, ll::kParticipantPqn);
        for (int n = 1; n <= 5; ++n) participant->SetPenalty(n, SwappedPenalty(participant->Penalty(n)));
        if (SomeAgeClassIsFull(competition)) return;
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
