#include "files/LegacyImportCommon.h"

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

#include "files/ResultFileFormat.h"
#include "foundation/Bytes.h"
#include "foundation/Hooks.h"
#include "foundation/Stream.h"
#include "foundation/TextHelpers.h"
#include "foundation/WrapArithmetic.h"
#include "model/Competition.h"
#include "output/CellTexts.h"

namespace vivure::legacy {

namespace ll = legacy_layout;
namespace al = age_class_layout;
namespace dl = discipline_layout;

std::string RecordText(RecordBytes record, std::size_t offset, std::size_t taken) {
    if (offset >= record.size()) return {};
    std::size_t length = std::min<std::size_t>(record[offset], taken);
    length = std::min(length, record.size() - offset - 1);
    return std::string(reinterpret_cast<const char*>(record.data() + offset + 1), length);
}

int32_t RecordTime(RecordBytes record, std::size_t offset) {
    constexpr std::size_t kTimeTextCharacters = 7;
    return ParseRaceTime(RecordText(record, offset, kTimeTextCharacters));
}

int32_t RecordNumber(RecordBytes record, std::size_t offset, std::size_t room) {
    return TextToInteger(RecordText(record, offset, room));
}

int16_t RecordInt16(RecordBytes record, std::size_t offset) { return GetInt16(record.data() + offset); }
int32_t RecordInt32(RecordBytes record, std::size_t offset) { return GetInt32(record.data() + offset); }

void ImportFile(Competition& competition, Stream& stream, FileReader read) {
    stream.Seek(0);
    CheckedReader in(stream);
    read(competition, stream, in);
    if (in.EndedEarly()) ReportMessage("Die Datei endet vorzeitig; nur ein Teil des Wettkampfs wurde gelesen.");
}

int32_t Hundredths(int32_t wholePoints) { return Mul32(wholePoints, 100); }

void ClearProgramSettings(Competition& competition) {
    competition.Block().SetInt16At(competition_layout::kCarriedSetting, 0);
    competition.Block().SetByteAt(competition_layout::kCarriedFlag, 0);
}

void ApplyCompetitionHeader(Competition& competition, RecordBytes header) {
    namespace ch = ll::competition_header;
    competition.SetTitle(RecordText(header, ch::kTitle, ch::kTextRoom));
    competition.SetKind(RecordInt16(header, ch::kKind));
    competition.SetOrganiser(RecordText(header, ch::kOrganiser, ch::kTextRoom));
    competition.SetHost(RecordText(header, ch::kHost, ch::kTextRoom));
    competition.SetDateText(RecordText(header, ch::kDateText, ch::kTextRoom));
    competition.SetVenue(RecordText(header, ch::kVenue, ch::kTextRoom));
    competition.SetLanesIndex(RecordInt16(header, ch::kLanes));
    competition.SetPoolLengthIndex(RecordInt16(header, ch::kPoolLength));
    ClearProgramSettings(competition);
}

void FillParticipant(const Competition& competition, Participant& participant, RecordBytes record,
                     const ll::ParticipantFields& fields) {
    auto text = [&](const ll::TextField& field) { return RecordText(record, field.offset, field.taken); };
    auto int16At = [&](std::size_t base, int n) { return RecordInt16(record, base + 2 * static_cast<std::size_t>(n - 1)); };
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
    participant.SetFlags(RecordInt16(record, fields.flags));
    for (int n = 1; n <= 5; ++n) {
        participant.SetTime(n, RecordTime(record, fields.times + fields.timeStride * static_cast<std::size_t>(n - 1)));
        participant.SetPenalty(n, int16At(fields.penalties, n));
        participant.SetHeat(n, int16At(fields.heats, n));
        participant.SetLane(n, int16At(fields.lanes, n));
    }
    participant.SetHlwPoints(Hundredths(RecordInt16(record, fields.hlwPoints)));
    for (int n = 1; n <= 5; ++n) participant.SetPoints(n, Hundredths(int16At(fields.points, n)));
    participant.SetTotalPoints(Hundredths(RecordInt16(record, fields.totalPoints)));
    participant.SetPlace(RecordInt16(record, fields.place));
}

namespace {

AgeClassBlock BlockFromHeader(RecordBytes header) {
    namespace ah = ll::age_class_header;
    AgeClassBlock block;
    block.SetTextAt(al::kName, 30, RecordText(header, ah::kName, ah::kNameRoom));
    block.SetInt16At(al::kBirthYearFrom, RecordInt16(header, ah::kBirthYearFrom));
    block.SetInt16At(al::kBirthYearTo, RecordInt16(header, ah::kBirthYearTo));
    block.SetInt16At(al::kFlags, RecordInt16(header, ah::kFlags));
    const int16_t disciplineCount = RecordInt16(header, ah::kDisciplineCount);
    block.SetInt16At(al::kDisciplineCount, disciplineCount);
    const int used = std::clamp<int>(disciplineCount, 0, static_cast<int>(ll::kDisciplineSlots));
    for (int n = 1; n <= used; ++n) {
        const auto slot = static_cast<std::size_t>(n - 1);
        const RecordBytes legacy = header.subspan(ah::kDisciplines + ll::discipline::kSize * slot, ll::discipline::kSize);
        uint8_t* target = block.Data() + al::kDisciplines + dl::kSize * slot;
        SetText(target + dl::kName, 80, RecordText(legacy, ll::discipline::kName, ll::discipline::kNameRoom));
        SetInt16(target + dl::kKind, scoring_kind::kLinear);
        SetInt32(target + dl::kValues, Hundredths(RecordInt16(legacy, ll::discipline::kFirstValue)));
        SetInt32(target + dl::kValues + 4, Hundredths(RecordInt16(legacy, ll::discipline::kSecondValue)));
    }
    return block;
}

// How the reading of one age class after its header ended.
enum class ClassEnd {
    kComplete,  // read to its last byte
    kCut,  // a read failed, or the class cannot hold another participant
    kWrongMarker,  // the participant framing is broken
};

ClassEnd ReadAgeClassBody(const Competition& competition, CheckedReader& in, AgeClass& ageClass,
                          const Format1x& format) {
    std::array<uint8_t, ll::kRecordEntrySize> entry{};
    for (int n = 1; n <= static_cast<int>(ll::kRecordEntryCount); ++n) {
        if (!in.Bytes(entry.data(), entry.size())) return ClassEnd::kCut;
        if (n <= static_cast<int>(ll::kDisciplineSlots))
            format.fillDisciplineEntry(ageClass.Entry(n), entry);
        else
            format.fillTotalEntry(ageClass.TotalEntry(), entry);
    }
    int16_t count = 0;
    int16_t limit = 0;
    int16_t delta = 0;
    if (!in.Int16(count) || !in.Int16(limit) || !in.Int16(delta)) return ClassEnd::kCut;
    std::vector<uint8_t> record(format.participant.size);
    for (int i = 0; i < count; ++i) {
        int16_t marker = 0;
        if (!in.Int16(marker)) return ClassEnd::kCut;
        if (marker != record_marker::kParticipant) return ClassEnd::kWrongMarker;
        if (!in.Bytes(record.data(), record.size())) return ClassEnd::kCut;
        auto participant = std::make_unique<Participant>();
        FillParticipant(competition, *participant, record, format.participant);
        if (ageClass.InsertWouldOverflow(*participant)) return ClassEnd::kCut;
        ageClass.InsertParticipant(std::move(participant));
    }
    if (!in.Skip(1)) return ClassEnd::kCut;
    return ClassEnd::kComplete;
}

// False when the import ends here. A file cut short inside an age class
// keeps that class with what was read of it (its header at least); a wrong
// participant marker ends the import before the class is inserted.
bool ImportAgeClass(Competition& competition, CheckedReader& in, const Format1x& format) {
    int16_t marker = 0;
    if (!in.Int16(marker) || marker != record_marker::kAgeClass) return false;
    std::array<uint8_t, ll::age_class_header::kSize> header{};
    if (!in.Bytes(header.data(), header.size())) return false;
    auto ageClass = std::make_unique<AgeClass>(BlockFromHeader(header));
    const ClassEnd end = ReadAgeClassBody(competition, in, *ageClass, format);
    if (end == ClassEnd::kWrongMarker) return false;
    if (competition.InsertWouldOverflow(*ageClass)) return false;
    competition.Insert(std::move(ageClass));
    return end == ClassEnd::kComplete;
}

void ImportBranches(BranchCollection& branches, CheckedReader& in) {
    int16_t count = 0;
    int16_t limit = 0;
    int16_t delta = 0;
    if (!in.Int16(count) || !in.Int16(limit) || !in.Int16(delta)) return;
    branches.SetLimit(limit);
    branches.SetDelta(delta);
    for (int i = 0; i < count; ++i) {
        int16_t marker = 0;
        if (!in.Int16(marker) || marker != record_marker::kBranch) return;
        auto branch = std::make_unique<Branch>();
        if (!in.Bytes(branch->Bytes().Data(), Branch::Record::kSize)) return;
        if (branches.InsertWouldOverflow(*branch)) return;
        // A code already held comes back and is dropped here.
        branches.Insert(std::move(branch));
    }
    in.Skip(1);
}

}  // namespace

void ImportListsOf1x(Competition& competition, CheckedReader& in, const Format1x& format) {
    int16_t count = 0;
    int16_t limit = 0;
    int16_t delta = 0;
    if (!in.Int16(count) || !in.Int16(limit) || !in.Int16(delta)) return;
    for (int i = 0; i < count; ++i)
        if (!ImportAgeClass(competition, in, format)) return;
    if (!in.Skip(1)) return;
    ImportBranches(competition.Branches(), in);
}

}  // namespace vivure::legacy
