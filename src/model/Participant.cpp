/*
 * Reads and writes a participant's fields in its byte record, and holds the rules for birth year,
 * points and order. ComputeParticipantPoints takes name, sex and discipline settings from the age
 * class, turns times and penalties into points and stores the total. CompareParticipants then
 * orders by that stored total, so points must be computed before sorting. Negative penalties and
 * HLW points are states, and one of them voids the whole total.
 */
#include "model/Participant.h"

#include "foundation/Text.h"
#include "foundation/TextHelpers.h"
#include "foundation/WrapArithmetic.h"
#include "model/AgeClass.h"
#include "model/Scoring.h"

namespace vivure {

Participant::Participant() { record_.SetInt16At(participant_layout::kFlags, participant_flags::kNewEntry); }

std::string_view Participant::NameView() const {
    return record_.TextViewAt(participant_layout::kName, participant_layout::kTeamNameRoom);
}
std::string_view Participant::FirstNameView() const {
    return record_.TextViewAt(participant_layout::kFirstName, participant_layout::kFirstNameRoom);
}
std::string_view Participant::BirthDateView() const {
    return record_.TextViewAt(participant_layout::kBirthDate, participant_layout::kBirthDateRoom);
}
std::string_view Participant::AdditionView() const {
    return record_.TextViewAt(participant_layout::kAddition, participant_layout::kAdditionRoom);
}
std::string_view Participant::BranchCodeView() const {
    return record_.TextViewAt(participant_layout::kBranchCode, participant_layout::kBranchCodeRoom);
}
std::string_view Participant::AgeClassNameView() const {
    return record_.TextViewAt(participant_layout::kAgeClassName, participant_layout::kAgeClassNameRoom);
}
// The room of 20 ends the name at byte 20, just before the first name at 21. NameView reads with
// the larger team room, so it serves both kinds.
void Participant::SetName(const std::string& text) {
    record_.SetTextAt(participant_layout::kName, participant_layout::kNameRoom, text);
}
void Participant::SetFirstName(const std::string& text) {
    record_.SetTextAt(participant_layout::kFirstName, participant_layout::kFirstNameRoom, text);
}
void Participant::SetBirthDateText(const std::string& text) {
    record_.SetTextAt(participant_layout::kBirthDate, participant_layout::kBirthDateRoom, text);
}
// A team name may reach byte 30 and so runs into the first-name field at 21. A record holds either
// a team name or a person's two names.
void Participant::SetTeamName(const std::string& text) {
    record_.SetTextAt(participant_layout::kName, participant_layout::kTeamNameRoom, text);
}
// Occupies bytes 31 .. 52, shared with the end of the first name and the whole birth date; setting
// it on a person overwrites those.
void Participant::SetAddition(const std::string& text) {
    record_.SetTextAt(participant_layout::kAddition, participant_layout::kAdditionRoom, text);
}
void Participant::SetBranchCode(const std::string& text) {
    record_.SetTextAt(participant_layout::kBranchCode, participant_layout::kBranchCodeRoom, text);
}
void Participant::SetAgeClassName(std::string_view text) {
    record_.SetTextAt(participant_layout::kAgeClassName, participant_layout::kAgeClassNameRoom, text);
}

// Replaces the whole flag word. To change one flag, read Flags(), alter its bit and write the
// result back.
void Participant::SetFlags(int16_t flags) { record_.SetInt16At(participant_layout::kFlags, flags); }

// Slots lie side by side, four bytes per time: discipline 3 is at 92 + 4 * 2 = 100. The penalties,
// heats and lanes below use two bytes, so penalty 3 is at 112 + 2 * 2 = 116.
void Participant::SetTime(int n, int32_t v) {
    record_.SetInt32At(participant_layout::kTimes + 4 * DisciplineSlot(n), v);
}
void Participant::SetPenalty(int n, int16_t v) {
    record_.SetInt16At(participant_layout::kPenalties + 2 * DisciplineSlot(n), v);
}
void Participant::SetHeat(int n, int16_t v) {
    record_.SetInt16At(participant_layout::kHeats + 2 * DisciplineSlot(n), v);
}
void Participant::SetLane(int n, int16_t v) {
    record_.SetInt16At(participant_layout::kLanes + 2 * DisciplineSlot(n), v);
}
void Participant::SetPoints(int n, int32_t v) {
    record_.SetInt32At(participant_layout::kPoints + 4 * DisciplineSlot(n), v);
}

void Participant::SetHlwPoints(int32_t v) { record_.SetInt32At(participant_layout::kHlwPoints, v); }
void Participant::SetHlwTime(int16_t v) { record_.SetInt16At(participant_layout::kHlwTime, v); }
void Participant::SetHlwLane(int16_t v) { record_.SetInt16At(participant_layout::kHlwLane, v); }
void Participant::SetTotalPoints(int32_t v) { record_.SetInt32At(participant_layout::kTotalPoints, v); }
void Participant::SetPlace(int16_t v) { record_.SetInt16At(participant_layout::kPlace, v); }

std::string BirthYearText(const Participant& participant) { return std::string(BirthYearView(participant)); }

// "24.12.1987" gives "87", while "7" comes back whole. The view points into the participant's
// record, so it must not outlive it or be kept across a change of the birth date.
std::string_view BirthYearView(const Participant& participant) {
    const std::string_view text = participant.BirthDateView();
    return text.size() > 2 ? text.substr(text.size() - 2) : text;
}

// The century is lost: a date ending in 2004 gives 4. Compare the result with two-digit years.
int16_t BirthYearOfParticipant(const Participant& participant) {
    return Wrap16(TextToInteger(BirthYearText(participant)));
}

// Just the code -2, or -200 in the HLW points, makes the participant incomplete. A
// disqualification (-1) or a plain absence (-3) still leaves a medal possible.
bool IsCompleteForMedals(const Participant& participant) {
    for (int n = 1; n <= kDisciplineSlots; ++n)
        if (participant.Penalty(n) == state_code::kAbsentVoidsTotal) return false;
    return participant.HlwPoints() != state_code::Hlw(state_code::kAbsentVoidsTotal);
}

void ComputeParticipantPoints(const AgeClass& ageClass, Participant& participant) {
    participant.SetAgeClassName(ageClass.NameView());
    // Works on a copy of the flags so that just the female bit follows the age class; out of
    // competition, front group and new entry survive.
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
    // A negative value is a state and must not be added to the sum: -100 leaves the total as it
    // is, -200 voids it.
    if (hlw >= 0)
        total = Add32(total, hlw);
    else if (hlw == state_code::Hlw(state_code::kAbsentVoidsTotal))
        valid = false;
    // Voiding comes after the loop, so the points of the single disciplines stay stored although
    // the total becomes 0.
    if (!valid) total = 0;
    participant.SetTotalPoints(total);
}

// A negative result puts a before b. Totals are compared rather than subtracted, which avoids
// overflow, and the higher total comes first.
int CompareParticipants(const AgeClass& ageClass, const Participant& a, const Participant& b) {
    const int16_t flags = ageClass.Flags();
    auto byTotal = [&]() {
        if (a.TotalPoints() > b.TotalPoints()) return -1;
        if (a.TotalPoints() < b.TotalPoints()) return 1;
        return 0;
    };
    // With name ordering the function returns here, so the front group has no effect; the total
    // decides between equal names.
    if ((flags & age_class_flags::kNameOrdering) != 0) {
        const int byName = CompareTexts(a.NameView(), b.NameView());
        if (byName != 0) return byName;
        return byTotal();
    }
    int result = byTotal();
    if (result == 0) result = CompareTexts(a.NameView(), b.NameView());
    // Overrides both total and name when just one of the two is in the front group: there, 300
    // points in the group come before 900 outside it. Within the same group the earlier result
    // stands.
    if ((flags & age_class_flags::kFrontGroupOrdering) != 0 && a.IsFrontGroup() != b.IsFrontGroup())
        result = a.IsFrontGroup() ? -1 : 1;
    return result;
}

}  // namespace vivure
