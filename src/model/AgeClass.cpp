/*
 * Keeps a ranking group's settings as raw bytes in block_ and its participants as a sorted
 * collection, and derives points, places and bests from both. Replacing the block or applying a
 * preset ends in RecomputeAgeClass, which computes the points of every participant before
 * AssignPlaces ranks them. Insert does the same for the newcomer alone. SetFlags and
 * ShiftAgeClassYears write into the block without recomputing anything.
 */
#include "model/AgeClass.h"

#include <algorithm>

#include "foundation/Text.h"
#include "foundation/WrapArithmetic.h"
#include "model/Scoring.h"

namespace vivure {

AgeClass::AgeClass() : SortedCollection<Participant>(15, 5) {
    ClearRecordEntries(*this);
    SetDuplicates(true);
}

AgeClass::AgeClass(const AgeClassBlock& block) : AgeClass() { ReplaceAgeClassBlock(block); }

std::string AgeClass::Name() const { return block_.TextAt(age_class_layout::kName, age_class_layout::kNameRoom); }
std::string_view AgeClass::NameView() const {
    return block_.TextViewAt(age_class_layout::kName, age_class_layout::kNameRoom);
}
int16_t AgeClass::BirthYearFrom() const { return block_.Int16At(age_class_layout::kBirthYearFrom); }
int16_t AgeClass::BirthYearTo() const { return block_.Int16At(age_class_layout::kBirthYearTo); }
void AgeClass::SetFlags(int16_t flags) { block_.SetInt16At(age_class_layout::kFlags, flags); }
int16_t AgeClass::DisciplineCount() const { return block_.Int16At(age_class_layout::kDisciplineCount); }
int AgeClass::UsedDisciplineCount() const { return UsedDisciplines(DisciplineCount()); }

// The returned object wraps a pointer into block_, so it must not outlive this age class.
TotalEntryRef AgeClass::TotalEntry() { return TotalEntryRef(block_.Data() + age_class_layout::kTotalEntry); }
TotalEntryView AgeClass::TotalEntry() const { return TotalEntryView(block_.Data() + age_class_layout::kTotalEntry); }

void AgeClass::SetAgeClassPreset(const std::string& name, int16_t birthYearFrom, int16_t birthYearTo, int16_t flags,
                                 int16_t disciplineCount, const DisciplineRecords& disciplines) {
    // Works on a copy of the present block, so bytes not set here, such as the record entries,
    // carry over, and the recomputation runs once, with all settings in place.
    AgeClassBlock block = block_;
    block.SetTextAt(age_class_layout::kName, age_class_layout::kNameRoom, name);
    block.SetInt16At(age_class_layout::kBirthYearFrom, birthYearFrom);
    block.SetInt16At(age_class_layout::kBirthYearTo, birthYearTo);
    block.SetInt16At(age_class_layout::kFlags, flags);
    block.SetInt16At(age_class_layout::kDisciplineCount, disciplineCount);
    for (int n = 1; n <= kDisciplineSlots; ++n) SetBlockDiscipline(block, n, disciplines[DisciplineSlot(n)]);
    ReplaceAgeClassBlock(block);
}

void AgeClass::ReplaceAgeClassBlock(const AgeClassBlock& block) {
    block_ = block;
    RecomputeAgeClass();
}

// The participant must not be null, since it is dereferenced at once. Its points come before the
// places because AssignPlaces compares totals. Whatever SortedInsert hands back goes on to the
// caller.
std::unique_ptr<Participant> AgeClass::Insert(std::unique_ptr<Participant> participant) {
    ComputeParticipantPoints(*this, *participant);
    std::unique_ptr<Participant> rest = SortedInsert(std::move(participant));
    AssignPlaces();
    return rest;
}

void AgeClass::RecomputeAgeClass() {
    for (int i = 0; i < Count(); ++i) ComputeParticipantPoints(*this, *RawAt(i));
    // Every participant's points have just been computed, so the bests can build on them; the
    // public AssignPlaces has no such guarantee and passes kTimes.
    AssignPlaces(BestsFrom::kCurrentPoints);
}

void AgeClass::AssignPlaces() { AssignPlaces(BestsFrom::kTimes); }

void AgeClass::AssignPlaces(BestsFrom bestsFrom) {
    const int16_t flags = Flags();
    const auto ordering = static_cast<int16_t>(age_class_flags::kFrontGroupOrdering | age_class_flags::kNameOrdering);
    // Places follow the order without the two display orderings, so their bits are cleared for the
    // first sort: flags 7 become 3. The saved flags and a second sort bring the display order back
    // afterwards.
    SetFlags(static_cast<int16_t>(flags & ~ordering));
    Sort();
    int16_t next = 1;
    int16_t last = 1;
    int32_t lastTotal = 0;
    int16_t position = 1;
    for (int i = 0; i < Count(); ++i) {
        Participant& p = *RawAt(i);
        int16_t place = next;
        // Equal totals share a place and the following places are skipped: 900, 800, 800, 700 give
        // 1, 2, 2, 4. Starting with last = 1 keeps a leading total of 0 at place 1.
        if (p.TotalPoints() == lastTotal) place = last;
        p.SetPlace(place);
        lastTotal = p.TotalPoints();
        last = place;
        next = Add16(next, 1);
        // Someone out of competition uses up no place and shows the position in the list instead.
        // With 900, 800 (out) and 700, the places are 1, 2 and 2.
        if (p.IsOutOfCompetition()) {
            next = Sub16(next, 1);
            p.SetPlace(position);
        }
        position = Add16(position, 1);
    }
    SetFlags(flags);
    Sort();
    ComputeBests(*this, bestsFrom);
}

int AgeClass::Compare(const Participant& a, const Participant& b) const { return CompareParticipants(*this, a, b); }

bool AgeClass::ParticipantBelongsTo(const Participant& participant) const {
    return participant.AgeClassName() == Name() && participant.IsFemale() == IsFemale();
}

// Moves both years by a - b, wrapping at 16 bits: 1997 and 1990 turn 1978 into 1985.
void AgeClass::ShiftAgeClassYears(int16_t a, int16_t b) {
    const int16_t difference = Sub16(a, b);
    block_.SetInt16At(age_class_layout::kBirthYearFrom, Add16(BirthYearFrom(), difference));
    block_.SetInt16At(age_class_layout::kBirthYearTo, Add16(BirthYearTo(), difference));
}

int UsedDisciplines(int16_t disciplineCount) { return std::clamp<int>(disciplineCount, 0, kDisciplineSlots); }

void SetBlockDiscipline(AgeClassBlock& block, int n, const DisciplineRecord& discipline) {
    // Slots have a fixed size of 442 bytes, so discipline 2 starts at 39 + 442 = 481.
    // DisciplineOffset throws for a bad n before anything is copied.
    std::copy(discipline.bytes.begin(), discipline.bytes.end(),
              block.bytes.begin() + static_cast<std::ptrdiff_t>(DisciplineOffset(n)));
}

// Later birth years come first, so younger classes lead; at equal years female classes precede the
// others, and the name decides last.
int CompareAgeClasses(const AgeClass& a, const AgeClass& b) {
    if (a.BirthYearFrom() != b.BirthYearFrom()) return a.BirthYearFrom() > b.BirthYearFrom() ? -1 : 1;
    if (a.BirthYearTo() != b.BirthYearTo()) return a.BirthYearTo() > b.BirthYearTo() ? -1 : 1;
    if (a.IsFemale() != b.IsFemale()) return a.IsFemale() ? -1 : 1;
    return CompareTexts(a.Name(), b.Name());
}

}  // namespace vivure
