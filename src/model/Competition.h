/*
 * Holds a whole competition: it is itself the sorted list of age classes, and owns a settings
 * block, the branches and the supplementary records beside it. The settings live in one fixed-size
 * byte block, with accessors that convert at named offsets, so there is no second copy to keep in
 * step. Participants are reached through their age classes, and new ones enter through
 * AddParticipant, which picks the class.
 */
#pragma once
// The root of the model: settings, age classes in their order, branches and
// supplementary records.
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/Bytes.h"
#include "foundation/Collection.h"
#include "model/AgeClass.h"
#include "model/Branch.h"
#include "model/SupplementaryRecord.h"

namespace vivure {

namespace competition_layout {
// Each text of room 80 takes 81 bytes, which gives the spacing: the organiser at 83 puts the host
// at 83 + 81 = 164 and the date text at 245. The numbers take two bytes each, as with the kind at
// 81 .. 82.
constexpr std::size_t kSize = 700;
constexpr std::size_t kTextRoom = 80;  // of every text: title, organiser, host, date text, venue
constexpr std::size_t kTitle = 0;
constexpr std::size_t kKind = 81;
constexpr std::size_t kOrganiser = 83;
constexpr std::size_t kHost = 164;
constexpr std::size_t kDateText = 245;
constexpr std::size_t kVenue = 326;
constexpr std::size_t kLanes = 407;
constexpr std::size_t kPoolLength = 409;
// This field and the flag after it have no accessor in Competition; the constructor sets them
// directly in the block.
constexpr std::size_t kCarriedSetting = 411;
constexpr std::size_t kCarriedFlag = 413;
constexpr std::size_t kReserved = 414;
}  // namespace competition_layout

namespace competition_kind {
constexpr int16_t kIndividual = 0;
constexpr int16_t kTeam = 1;
}  // namespace competition_kind

using CompetitionBlock = ByteRecord<competition_layout::kSize>;

class Competition : public SortedCollection<AgeClass> {
public:
    // The settings of a new competition, no age classes, empty lists.
    Competition();

    CompetitionBlock& Block() { return block_; }
    const CompetitionBlock& Block() const { return block_; }
    // Hands out the live list, not a copy. Rebuilding the medal table on it reorders it and frees
    // branches without starters, so a Branch pointer must not be kept across a rebuild.
    BranchCollection& Branches() { return branches_; }
    const BranchCollection& Branches() const { return branches_; }
    SupplementaryCollection& Supplements() { return supplements_; }
    const SupplementaryCollection& Supplements() const { return supplements_; }

    std::string Title() const { return block_.TextAt(competition_layout::kTitle, competition_layout::kTextRoom); }
    void SetTitle(const std::string& t) {
        block_.SetTextAt(competition_layout::kTitle, competition_layout::kTextRoom, t);
    }
    int16_t Kind() const { return block_.Int16At(competition_layout::kKind); }
    void SetKind(int16_t k) { block_.SetInt16At(competition_layout::kKind, k); }
    std::string Organiser() const {
        return block_.TextAt(competition_layout::kOrganiser, competition_layout::kTextRoom);
    }
    void SetOrganiser(const std::string& t) {
        block_.SetTextAt(competition_layout::kOrganiser, competition_layout::kTextRoom, t);
    }
    std::string Host() const { return block_.TextAt(competition_layout::kHost, competition_layout::kTextRoom); }
    void SetHost(const std::string& t) {
        block_.SetTextAt(competition_layout::kHost, competition_layout::kTextRoom, t);
    }
    std::string DateText() const { return block_.TextAt(competition_layout::kDateText, competition_layout::kTextRoom); }
    void SetDateText(const std::string& t) {
        block_.SetTextAt(competition_layout::kDateText, competition_layout::kTextRoom, t);
    }
    std::string Venue() const { return block_.TextAt(competition_layout::kVenue, competition_layout::kTextRoom); }
    void SetVenue(const std::string& t) {
        block_.SetTextAt(competition_layout::kVenue, competition_layout::kTextRoom, t);
    }
    int16_t LanesIndex() const { return block_.Int16At(competition_layout::kLanes); }
    void SetLanesIndex(int16_t v) { block_.SetInt16At(competition_layout::kLanes, v); }
    int16_t PoolLengthIndex() const { return block_.Int16At(competition_layout::kPoolLength); }
    void SetPoolLengthIndex(int16_t v) { block_.SetInt16At(competition_layout::kPoolLength, v); }

    // Any kind other than 0 counts as not individual, so an unknown value is handled like a team
    // competition.
    bool IsIndividual() const { return Kind() == competition_kind::kIndividual; }
    int32_t TotalParticipants() const;
    AgeClass* AgeClassAt(int index) { return At(index); }
    const AgeClass* AgeClassAt(int index) const { return At(index); }

    // Refuses (reports and disposes of) an age class equal to one held.
    std::unique_ptr<AgeClass> Insert(std::unique_ptr<AgeClass> ageClass) override;
    // The order of the list and the test for equal age classes both rest on CompareAgeClasses; a
    // change there affects which classes Insert refuses.
    int Compare(const AgeClass& a, const AgeClass& b) const override { return CompareAgeClasses(a, b); }
    void BirthYearShift(int16_t a, int16_t b);
    // Hands the participant back (after reporting) when no age class takes it.
    std::unique_ptr<Participant> AddParticipant(std::unique_ptr<Participant> participant);

private:
    // Block() gives write access to these bytes, so the setters are not the sole way in which a
    // setting can change.
    CompetitionBlock block_;
    BranchCollection branches_;
    SupplementaryCollection supplements_;
};

}  // namespace vivure
