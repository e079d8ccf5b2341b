/*
 * Stores a branch as one fixed-size byte record, read and written through typed accessors at named
 * offsets, and gathers branches in a sorted collection with a switchable order. The counts and the
 * medal place are plain stored numbers: the medal table code clears, adds up and ranks them, and
 * nothing here keeps them in step. The collection's mode is separate from the actual order of its
 * items, so code that changes the mode has to sort before it searches or reads in the new order.
 */
#pragma once
// A branch (Gliederung) with its medal counts, and the list of branches.
#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/Bytes.h"
#include "foundation/Collection.h"

namespace vivure {

namespace branch_layout {
// A text takes one byte more than its room: the code fills 0 .. 5, the name 6 .. 36, and the
// starters follow at 37. Moving an offset changes the meaning of records already stored as bytes.
constexpr std::size_t kSize = 99;
constexpr std::size_t kCode = 0;  // text[5]
constexpr std::size_t kCodeRoom = 5;
constexpr std::size_t kName = 6;  // text[30]
constexpr std::size_t kNameRoom = 30;
constexpr std::size_t kStarters = 37;
constexpr std::size_t kGold = 39;
constexpr std::size_t kSilver = 41;
constexpr std::size_t kBronze = 43;
constexpr std::size_t kPlace = 45;
}  // namespace branch_layout

class Branch {
public:
    using Record = ByteRecord<branch_layout::kSize>;

    Record& Bytes() { return record_; }
    const Record& Bytes() const { return record_; }

    std::string Code() const { return std::string(CodeView()); }
    // The code in the record itself, for comparing without a copy.
    std::string_view CodeView() const { return record_.TextViewAt(branch_layout::kCode, branch_layout::kCodeRoom); }
    // Writes to the record alone. A branch already held in a list sorted by code keeps its old
    // position until the list is sorted again.
    void SetCode(std::string_view text) { record_.SetTextAt(branch_layout::kCode, branch_layout::kCodeRoom, text); }
    std::string Name() const { return record_.TextAt(branch_layout::kName, branch_layout::kNameRoom); }
    void SetName(std::string_view text) { record_.SetTextAt(branch_layout::kName, branch_layout::kNameRoom, text); }
    int16_t Starters() const { return record_.Int16At(branch_layout::kStarters); }
    void SetStarters(int16_t v) { record_.SetInt16At(branch_layout::kStarters, v); }
    int16_t Gold() const { return record_.Int16At(branch_layout::kGold); }
    void SetGold(int16_t v) { record_.SetInt16At(branch_layout::kGold, v); }
    int16_t Silver() const { return record_.Int16At(branch_layout::kSilver); }
    void SetSilver(int16_t v) { record_.SetInt16At(branch_layout::kSilver, v); }
    int16_t Bronze() const { return record_.Int16At(branch_layout::kBronze); }
    void SetBronze(int16_t v) { record_.SetInt16At(branch_layout::kBronze, v); }
    int16_t MedalPlace() const { return record_.Int16At(branch_layout::kPlace); }
    void SetMedalPlace(int16_t v) { record_.SetInt16At(branch_layout::kPlace, v); }

private:
    Record record_;
};

namespace branch_order {
constexpr int16_t kByCode = 0;
constexpr int16_t kByMedals = 1;
constexpr int16_t kByStarters = 2;
}  // namespace branch_order

class BranchCollection : public SortedCollection<Branch> {
public:
    BranchCollection() : SortedCollection<Branch>(20, 5) {}
    int16_t Mode() const { return mode_; }
    // Stores the mode without moving an item; call Sort() afterwards.
    void SetMode(int16_t mode) { mode_ = mode; }
    int Compare(const Branch& a, const Branch& b) const override;
    Branch* BranchAt(int index) { return At(index); }
    const Branch* BranchAt(int index) const { return At(index); }

private:
    int16_t mode_ = branch_order::kByCode;
};

int CompareBranches(const BranchCollection& collection, const Branch& a, const Branch& b);

}  // namespace vivure
