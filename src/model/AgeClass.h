#pragma once
// One ranking group: its 2785-byte block (name, birth years, flags,
// disciplines, record entries) and its participants in display order.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "foundation/Bytes.h"
#include "foundation/Collection.h"
#include "model/Discipline.h"
#include "model/Participant.h"
#include "model/RecordEntry.h"
#include "model/Scoring.h"

namespace vivure {

namespace age_class_layout {
constexpr std::size_t kSize = 2785;
constexpr std::size_t kName = 0;  // text[30]
constexpr std::size_t kBirthYearFrom = 31;
constexpr std::size_t kBirthYearTo = 33;
constexpr std::size_t kFlags = 35;
constexpr std::size_t kDisciplineCount = 37;
constexpr std::size_t kNameRoom = 30;
constexpr std::size_t kDisciplines = 39;      // kDisciplineSlots discipline records
constexpr std::size_t kRecordEntries = 2249;  // kDisciplineSlots record entries
constexpr std::size_t kTotalEntry = 2699;
}  // namespace age_class_layout

namespace age_class_flags {
constexpr int16_t kFemale = 1;
constexpr int16_t kWithHlw = 2;
constexpr int16_t kFrontGroupOrdering = 4;
constexpr int16_t kNameOrdering = 8;
}  // namespace age_class_flags

static_assert(age_class_layout::kDisciplines + kDisciplineSlots * discipline_layout::kSize ==
              age_class_layout::kRecordEntries);
static_assert(age_class_layout::kRecordEntries + kDisciplineSlots * record_entry_layout::kSize ==
              age_class_layout::kTotalEntry);
static_assert(age_class_layout::kTotalEntry + total_entry_layout::kSize == age_class_layout::kSize);

using AgeClassBlock = ByteRecord<age_class_layout::kSize>;
using DisciplineRecords = std::array<DisciplineRecord, kDisciplineSlots>;

// The disciplines in use for a stored count: a damaged count never reaches
// past the five slots.
int UsedDisciplines(int16_t disciplineCount);
// Discipline n of a block, as the importers and presets fill it.
void SetBlockDiscipline(AgeClassBlock& block, int n, const DisciplineRecord& discipline);

// Where discipline and record entry n lie in the block; any n outside
// 1 .. kDisciplineSlots throws std::out_of_range.
inline std::size_t DisciplineOffset(int n) {
    return age_class_layout::kDisciplines + discipline_layout::kSize * DisciplineSlot(n);
}
inline std::size_t EntryOffset(int n) {
    return age_class_layout::kRecordEntries + record_entry_layout::kSize * DisciplineSlot(n);
}

class AgeClass : public SortedCollection<Participant> {
public:
    // An empty class: capacity 15, growth 5, block zero, duplicates allowed.
    AgeClass();
    // An empty class given this block, recomputed.
    explicit AgeClass(const AgeClassBlock& block);

    AgeClassBlock& Block() { return block_; }
    const AgeClassBlock& Block() const { return block_; }

    std::string Name() const;
    std::string_view NameView() const;
    int16_t BirthYearFrom() const;
    int16_t BirthYearTo() const;
    int16_t Flags() const { return block_.Int16At(age_class_layout::kFlags); }
    void SetFlags(int16_t flags);
    // As stored; may be damaged.
    int16_t DisciplineCount() const;
    // UsedDisciplines of the stored count.
    int UsedDisciplineCount() const;
    bool IsFemale() const { return (Flags() & age_class_flags::kFemale) != 0; }
    bool HasHlw() const { return (Flags() & age_class_flags::kWithHlw) != 0; }

    // Discipline and record entry n = 1 .. kDisciplineSlots; any other n
    // throws std::out_of_range.
    DisciplineView Discipline(int n) const { return DisciplineView(block_.Data() + DisciplineOffset(n)); }
    RecordEntryRef Entry(int n) { return RecordEntryRef(block_.Data() + EntryOffset(n)); }
    RecordEntryView Entry(int n) const { return RecordEntryView(block_.Data() + EntryOffset(n)); }
    TotalEntryRef TotalEntry();
    TotalEntryView TotalEntry() const;

    Participant* ParticipantAt(int index) { return At(index); }
    const Participant* ParticipantAt(int index) const { return At(index); }

    void SetAgeClassPreset(const std::string& name, int16_t birthYearFrom, int16_t birthYearTo, int16_t flags,
                           int16_t disciplineCount, const DisciplineRecords& disciplines);
    void ReplaceAgeClassBlock(const AgeClassBlock& block);

    // The class's own insertion: points of the newcomer, sorted insert, places.
    std::unique_ptr<Participant> Insert(std::unique_ptr<Participant> participant) override;
    std::unique_ptr<Participant> InsertParticipant(std::unique_ptr<Participant> participant) {
        return Insert(std::move(participant));
    }
    void RecomputeAgeClass();
    void AssignPlaces();

    int Compare(const Participant& a, const Participant& b) const override;
    bool ParticipantBelongsTo(const Participant& participant) const;
    void ShiftAgeClassYears(int16_t a, int16_t b);

private:
    void AssignPlaces(BestsFrom bestsFrom);

    AgeClassBlock block_;
};

int CompareAgeClasses(const AgeClass& a, const AgeClass& b);

}  // namespace vivure
