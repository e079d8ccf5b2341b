#include "model/Participant.h"

#include "foundation/Text.h"
#include "foundation/TextHelpers.h"
#include "foundation/WrapArithmetic.h"
#include "model/AgeClass.h"
#include "model/Scoring.h"

namespace vivure {

Participant::Participant() { record_.SetInt16At(participant_layout::kFlags, participant_flags::kNewEntry); }

std::string Participant::Name() const {
    return record_.TextAt(participant_layout::kName, participant_layout::kTeamNameRoom);
}
std::string Participant::FirstName() const {
    return record_.TextAt(participant_layout::kFirstName, participant_layout::kFirstNameRoom);
}
std::string Participant::BirthDateText() const {
    return record_.TextAt(participant_layout::kBirthDate, participant_layout::kBirthDateRoom);
}
std::string Participant::Addition() const {
    return record_.TextAt(participant_layout::kAddition, participant_layout::kAdditionRoom);
}
std::string Participant::BranchCode() const {
    return record_.TextAt(participant_layout::kBranchCode, participant_layout::kBranchCodeRoom);
}
std::string Participant::AgeClassName() const {
    return record_.TextAt(participant_layout::kAgeClassName, participant_layout::kAgeClassNameRoom);
}
void Participant::SetName(const std::string& text) {
    record_.SetTextAt(participant_layout::kName, participant_layout::kNameRoom, text);
}
void Participant::SetFirstName(const std::string& text) {
    record_.SetTextAt(participant_layout::kFirstName, participant_layout::kFirstNameRoom, text);
}
void Participant::SetBirthDateText(const std::string& text) {
    record_.SetTextAt(participant_layout::kBirthDate, participant_layout::kBirthDateRoom, text);
}
void Participant::SetTeamName(const std::string& text) {
    record_.SetTextAt(participant_layout::kName, participant_layout::kTeamNameRoom, text);
}
void Participant::SetAddition(const std::string& text) {
    record_.SetTextAt(participant_layout::kAddition, participant_layout::kAdditionRoom, text);
}
void Participant::SetBranchCode(const std::string& text) {
    record_.SetTextAt(participant_layout::kBranchCode, participant_layout::kBranchCodeRoom, text);
}
void Participant::SetAgeClassName(const std::string& text) {
    record_.SetTextAt(participant_layout::kAgeClassName, participant_layout::kAgeClassNameRoom, text);
}

int16_t Participant::Flags() const { return record_.Int16At(participant_layout::kFlags); }
void Participant::SetFlags(int16_t flags) { record_.SetInt16At(participant_layout::kFlags, flags); }

int32_t Participant::Time(int n) const { return record_.Int32At(participant_layout::kTimes + 4 * DisciplineSlot(n)); }
void Participant::SetTime(int n, int32_t v) {
    record_.SetInt32At(participant_layout::kTimes + 4 * DisciplineSlot(n), v);
}
int16_t Participant::Penalty(int n) const {
    return record_.Int16At(participant_layout::kPenalties + 2 * DisciplineSlot(n));
}
void Participant::SetPenalty(int n, int16_t v) {
    record_.SetInt16At(participant_layout::kPenalties + 2 * DisciplineSlot(n), v);
}
int16_t Participant::Heat(int n) const { return record_.Int16At(participant_layout::kHeats + 2 * DisciplineSlot(n)); }
void Participant::SetHeat(int n, int16_t v) {
    record_.SetInt16At(participant_layout::kHeats + 2 * DisciplineSlot(n), v);
}
int16_t Participant::Lane(int n) const { return record_.Int16At(participant_layout::kLanes + 2 * DisciplineSlot(n)); }
void Participant::SetLane(int n, int16_t v) {
    record_.SetInt16At(participant_layout::kLanes + 2 * DisciplineSlot(n), v);
}
int32_t Participant::Points(int n) const {
    return record_.Int32At(participant_layout::kPoints + 4 * DisciplineSlot(n));
}
void Participant::SetPoints(int n, int32_t v) {
    record_.SetInt32At(participant_layout::kPoints + 4 * DisciplineSlot(n), v);
}

int32_t Participant::HlwPoints() const { return record_.Int32At(participant_layout::kHlwPoints); }
void Participant::SetHlwPoints(int32_t v) { record_.SetInt32At(participant_layout::kHlwPoints, v); }
int16_t Participant::HlwTime() const { return record_.Int16At(participant_layout::kHlwTime); }
void Participant::SetHlwTime(int16_t v) { record_.SetInt16At(participant_layout::kHlwTime, v); }
int16_t Participant::HlwLane() const { return record_.Int16At(participant_layout::kHlwLane); }
void Participant::SetHlwLane(int16_t v) { record_.SetInt16At(participant_layout::kHlwLane, v); }
int32_t Participant::TotalPoints() const { return record_.Int32At(participant_layout::kTotalPoints); }
void Participant::SetTotalPoints(int32_t v) { record_.SetInt32At(participant_layout::kTotalPoints, v); }
int16_t Participant::Place() const { return record_.Int16At(participant_layout::kPlace); }
void Participant::SetPlace(int16_t v) { record_.SetInt16At(participant_layout::kPlace, v); }

std::string BirthYearText(const Participant& participant) {
    const std::string text = participant.BirthDateText();
    return text.size() > 2 ? text.substr(text.size() - 2) : text;
}

int16_t BirthYearOfParticipant(const Participant& participant) {
    return Wrap16(TextToInteger(BirthYearText(participant)));
}

bool IsCompleteForMedals(const Participant& participant) {
    for (int n = 1; n <= kDisciplineSlots; ++n)
        if (participant.Penalty(n) == state_code::kAbsentVoidsTotal) return false;
    return participant.HlwPoints() != state_code::Hlw(state_code::kAbsentVoidsTotal);
}

void ComputeParticipantPoints(const AgeClass& ageClass, Participant& participant) {
    participant.SetAgeClassName(ageClass.Name());
    int16_t flags = participant.Flags();
    if (ageClass.IsFemale())
        flags = static_cast<int16_t>(flags | participant_flags::kFemale);
    else
        flags = static_cast<int16_t>(flags & ~participant_flags::kFemale);
    participant.SetFlags(flags);

    int32_t total = 0;
    bool valid = true;
    // All five slots, whatever the age class uses.
    for (int n = 1; n <= kDisciplineSlots; ++n) {
        const int32_t points = DisciplinePoints(participant.Time(n), participant.Penalty(n), ageClass.Discipline(n));
        participant.SetPoints(n, points);
        total = Add32(total, points);
        if (participant.Penalty(n) == state_code::kAbsentVoidsTotal) valid = false;
    }
    const int32_t hlw = participant.HlwPoints();
    if (hlw >= 0)
        total = Add32(total, hlw);
    else if (hlw == state_code::Hlw(state_code::kAbsentVoidsTotal))
        valid = false;
    if (!valid) total = 0;
    participant.SetTotalPoints(total);
}

int CompareParticipants(const AgeClass& ageClass, const Participant& a, const Participant& b) {
    const int16_t flags = ageClass.Flags();
    auto byTotal = [&]() {
        if (a.TotalPoints() > b.TotalPoints()) return -1;
        if (a.TotalPoints() < b.TotalPoints()) return 1;
        return 0;
    };
    if ((flags & age_class_flags::kNameOrdering) != 0) {
        const int byName = CompareTexts(a.Name(), b.Name());
        if (byName != 0) return byName;
        return byTotal();
    }
    int result = byTotal();
    if (result == 0) result = CompareTexts(a.Name(), b.Name());
    if ((flags & age_class_flags::kFrontGroupOrdering) != 0 && a.IsFrontGroup() != b.IsFrontGroup())
        result = a.IsFrontGroup() ? -1 : 1;
    return result;
}

}  // namespace vivure
