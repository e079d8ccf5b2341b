#pragma once
// One starter of an age class: a person, or a team in a team competition;
// both share the same 180-byte record.
#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/Bytes.h"
#include "model/Discipline.h"

namespace vivure {

class AgeClass;

namespace participant_layout {
constexpr std::size_t kSize = 180;
constexpr std::size_t kName = 0;  // individual: text[20]; team: text[30]
constexpr std::size_t kNameRoom = 20;
constexpr std::size_t kTeamNameRoom = 30;
constexpr std::size_t kFirstName = 21;  // text[20]
constexpr std::size_t kFirstNameRoom = 20;
constexpr std::size_t kBirthDate = 42;  // text[10]
constexpr std::size_t kBirthDateRoom = 10;
constexpr std::size_t kAddition = 31;  // team: text[21]
constexpr std::size_t kAdditionRoom = 21;
constexpr std::size_t kBranchCode = 53;  // text[5]
constexpr std::size_t kBranchCodeRoom = 5;
constexpr std::size_t kAgeClassName = 59;  // text[30]
constexpr std::size_t kAgeClassNameRoom = 30;
constexpr std::size_t kFlags = 90;
// One value per discipline slot each:
constexpr std::size_t kTimes = 92;       // int32
constexpr std::size_t kPenalties = 112;  // int16
constexpr std::size_t kHeats = 122;      // int16
constexpr std::size_t kLanes = 132;      // int16
constexpr std::size_t kHlwPoints = 142;
constexpr std::size_t kHlwTime = 146;
constexpr std::size_t kHlwLane = 148;
constexpr std::size_t kSpare = 150;
constexpr std::size_t kPoints = 154;  // int32 per discipline slot
constexpr std::size_t kTotalPoints = 174;
constexpr std::size_t kPlace = 178;
}  // namespace participant_layout

// A negative penalty is a state, not a number; the HLW points hold the same
// codes times kHlwFactor.
namespace state_code {
constexpr int16_t kDisqualified = -1;      // "disq."
constexpr int16_t kAbsentVoidsTotal = -2;  // "n.a.", and the total becomes 0
constexpr int16_t kAbsent = -3;            // "n.a."
constexpr int16_t kNotReached = -4;        // "n.er."
constexpr int32_t kHlwFactor = 100;
constexpr int32_t Hlw(int16_t code) { return int32_t{code} * kHlwFactor; }
}  // namespace state_code

namespace participant_flags {
constexpr int16_t kFemale = 1;
constexpr int16_t kOutOfCompetition = 2;
constexpr int16_t kFrontGroup = 4;
constexpr int16_t kNewEntry = 8;
}  // namespace participant_flags

class Participant {
public:
    using Record = ByteRecord<participant_layout::kSize>;

    // All fields zero, new-entry flag set.
    Participant();

    Record& Bytes() { return record_; }
    const Record& Bytes() const { return record_; }

    // The first text of the record: the name, or in a team competition the
    // team name; read with the team name's room, which covers both.
    std::string Name() const { return std::string(NameView()); }
    std::string FirstName() const { return std::string(FirstNameView()); }
    std::string BirthDateText() const { return std::string(BirthDateView()); }
    std::string TeamName() const { return Name(); }
    std::string Addition() const { return std::string(AdditionView()); }
    std::string BranchCode() const { return std::string(BranchCodeView()); }
    std::string AgeClassName() const { return std::string(AgeClassNameView()); }
    // The same texts in the record itself, for comparing and writing without
    // a copy; valid until the participant changes.
    std::string_view NameView() const;
    std::string_view FirstNameView() const;
    std::string_view BirthDateView() const;
    std::string_view AdditionView() const;
    std::string_view BranchCodeView() const;
    std::string_view AgeClassNameView() const;
    void SetName(const std::string& text);  // individual: cut to 20
    void SetFirstName(const std::string& text);
    void SetBirthDateText(const std::string& text);
    void SetTeamName(const std::string& text);  // cut to 30
    void SetAddition(const std::string& text);
    void SetBranchCode(const std::string& text);
    void SetAgeClassName(std::string_view text);

    int16_t Flags() const { return record_.Int16At(participant_layout::kFlags); }
    void SetFlags(int16_t flags);
    bool IsFemale() const { return (Flags() & participant_flags::kFemale) != 0; }
    bool IsOutOfCompetition() const { return (Flags() & participant_flags::kOutOfCompetition) != 0; }
    bool IsFrontGroup() const { return (Flags() & participant_flags::kFrontGroup) != 0; }

    // Discipline numbers 1 .. kDisciplineSlots; any other throws std::out_of_range.
    int32_t Time(int n) const { return record_.Int32At(participant_layout::kTimes + 4 * DisciplineSlot(n)); }
    void SetTime(int n, int32_t value);
    int16_t Penalty(int n) const { return record_.Int16At(participant_layout::kPenalties + 2 * DisciplineSlot(n)); }
    void SetPenalty(int n, int16_t value);
    int16_t Heat(int n) const { return record_.Int16At(participant_layout::kHeats + 2 * DisciplineSlot(n)); }
    void SetHeat(int n, int16_t value);
    int16_t Lane(int n) const { return record_.Int16At(participant_layout::kLanes + 2 * DisciplineSlot(n)); }
    void SetLane(int n, int16_t value);
    int32_t Points(int n) const { return record_.Int32At(participant_layout::kPoints + 4 * DisciplineSlot(n)); }
    void SetPoints(int n, int32_t value);

    int32_t HlwPoints() const { return record_.Int32At(participant_layout::kHlwPoints); }
    void SetHlwPoints(int32_t value);
    int16_t HlwTime() const { return record_.Int16At(participant_layout::kHlwTime); }
    void SetHlwTime(int16_t value);
    int16_t HlwLane() const { return record_.Int16At(participant_layout::kHlwLane); }
    void SetHlwLane(int16_t value);
    int32_t TotalPoints() const { return record_.Int32At(participant_layout::kTotalPoints); }
    void SetTotalPoints(int32_t value);
    int16_t Place() const { return record_.Int16At(participant_layout::kPlace); }
    void SetPlace(int16_t value);

private:
    Record record_;
};

// The last two characters of the birth date text (the whole text when
// shorter): the two-digit birth year every view shows.
std::string BirthYearText(const Participant& participant);
std::string_view BirthYearView(const Participant& participant);
// The number in BirthYearText; 0 when it is not a number.
int16_t BirthYearOfParticipant(const Participant& participant);
// False when a discipline or the HLW carries the code that voids the total.
bool IsCompleteForMedals(const Participant& participant);
// Fills points, total, age-class name and female flag from the age class.
void ComputeParticipantPoints(const AgeClass& ageClass, Participant& participant);
int CompareParticipants(const AgeClass& ageClass, const Participant& a, const Participant& b);

}  // namespace vivure
