#include "model/Participant.h"

#include "foundation/Text.h"
#include "foundation/TextHelpers.h"
#include "foundation/WrapArithmetic.h"
#include "model/AgeClass.h"
#include "model/Scoring.h"

namespace vivure {

namespace pl = participant_layout;

namespace {
std::size_t Slot(int n) { return static_cast<std::size_t>(n - 1); }
}  // namespace

Participant::Participant() { record_.SetInt16At(pl::kFlags, participant_flags::kNewEntry); }

std::string Participant::Name() const { return record_.TextAt(pl::kName, pl::kTeamNameCapacity); }
std::string Participant::FirstName() const { return record_.TextAt(pl::kFirstName, 20); }
std::string Participant::BirthDateText() const { return record_.TextAt(pl::kBirthDate, 10); }
std::string Participant::Addition() const { return record_.TextAt(pl::kAddition, 21); }
std::string Participant::BranchCode() const { return record_.TextAt(pl::kBranchCode, 5); }
std::string Participant::AgeClassName() const { return record_.TextAt(pl::kAgeClassName, 30); }
void Participant::SetName(const std::string& text) { record_.SetTextAt(pl::kName, pl::kNameCapacity, text); }
void Participant::SetFirstName(const std::string& text) { record_.SetTextAt(pl::kFirstName, 20, text); }
void Participant::SetBirthDateText(const std::string& text) { record_.SetTextAt(pl::kBirthDate, 10, text); }
void Participant::SetTeamName(const std::string& text) {
    record_.SetTextAt(pl::kName, pl::kTeamNameCapacity, text);
}
void Participant::SetAddition(const std::string& text) { record_.SetTextAt(pl::kAddition, 21, text); }
void Participant::SetBranchCode(const std::string& text) { record_.SetTextAt(pl::kBranchCode, 5, text); }
void Participant::SetAgeClassName(const std::string& text) { record_.SetTextAt(pl::kAgeClassName, 30, text); }

int16_t Participant::Flags() const { return record_.Int16At(pl::kFlags); }
void Participant::SetFlags(int16_t flags) { record_.SetInt16At(pl::kFlags, flags); }

int32_t Participant::Time(int n) const { return record_.Int32At(pl::kTimes + 4 * Slot(n)); }
void Participant::SetTime(int n, int32_t v) { record_.SetInt32At(pl::kTimes + 4 * Slot(n), v); }
int16_t Participant::Penalty(int n) const { return record_.Int16At(pl::kPenalties + 2 * Slot(n)); }
void Participant::SetPenalty(int n, int16_t v) { record_.SetInt16At(pl::kPenalties + 2 * Slot(n), v); }
int16_t Participant::Heat(int n) const { return record_.Int16At(pl::kHeats + 2 * Slot(n)); }
void Participant::SetHeat(int n, int16_t v) { record_.SetInt16At(pl::kHeats + 2 * Slot(n), v); }
int16_t Participant::Lane(int n) const { return record_.Int16At(pl::kLanes + 2 * Slot(n)); }
void Participant::SetLane(int n, int16_t v) { record_.SetInt16At(pl::kLanes + 2 * Slot(n), v); }
int32_t Participant::Points(int n) const { return record_.Int32At(pl::kPoints + 4 * Slot(n)); }
void Participant::SetPoints(int n, int32_t v) { record_.SetInt32At(pl::kPoints + 4 * Slot(n), v); }

int32_t Participant::HlwPoints() const { return record_.Int32At(pl::kHlwPoints); }
void Participant::SetHlwPoints(int32_t v) { record_.SetInt32At(pl::kHlwPoints, v); }
int16_t Participant::HlwTime() const { return record_.Int16At(pl::kHlwTime); }
void Participant::SetHlwTime(int16_t v) { record_.SetInt16At(pl::kHlwTime, v); }
int16_t Participant::HlwLane() const { return record_.Int16At(pl::kHlwLane); }
void Participant::SetHlwLane(int16_t v) { record_.SetInt16At(pl::kHlwLane, v); }
int32_t Participant::TotalPoints() const { return record_.Int32At(pl::kTotalPoints); }
void Participant::SetTotalPoints(int32_t v) { record_.SetInt32At(pl::kTotalPoints, v); }
int16_t Participant::Place() const { return record_.Int16At(pl::kPlace); }
void Participant::SetPlace(int16_t v) { record_.SetInt16At(pl::kPlace, v); }

int16_t BirthYearOfParticipant(const Participant& participant) {
    const std::string text = participant.BirthDateText();
    const std::string lastTwo = text.size() > 2 ? text.substr(text.size() - 2) : text;
    return Wrap16(TextToInteger(lastTwo));
}

bool IsCompleteForMedals(const Participant& participant) {
    for (int n = 1; n <= 5; ++n)
        if (participant.Penalty(n) == -2) return false;
    return participant.HlwPoints() != -200;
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
    for (int n = 1; n <= 5; ++n) {
        const int32_t points = DisciplinePoints(participant.Time(n), participant.Penalty(n), ageClass.Discipline(n));
        participant.SetPoints(n, points);
        total = Add32(total, points);
        if (participant.Penalty(n) == -2) valid = false;
    }
    const int32_t hlw = participant.HlwPoints();
    if (hlw >= 0) total = Add32(total, hlw);
    else if (hlw == -200) valid = false;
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
