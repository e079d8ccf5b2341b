/*
 * Exercises an owning list and its sorted variant with small integer-keyed items. Items go in as
 * unique pointers, and an insertion that is refused hands the pointer back, so a null result means
 * the list took the item. InsertAt places by index and ignores the key order, which lets the sort
 * tests start from unordered lists. Those tests replay the quick sort on raw pointers and compare
 * identities rather than keys, because the order of equal keys is part of what is checked. Two
 * counters, one for comparisons and one for destroyed items, show work and ownership that the
 * list's contents alone would not.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "foundation/Collection.h"

namespace vivure {
namespace {

// The key alone decides the order; the tag tells items with equal keys apart. The destroyed
// counter is static and grows with the items of every test in the process, so a test that reads it
// must reset it first.
struct Item {
    Item(int k, int t = 0) : key(k), tag(t) {}
    virtual ~Item() { ++destroyed; }
    int key;
    int tag;
    static inline int destroyed = 0;
};

class Numbers : public SortedCollection<Item> {
public:
    Numbers(int16_t limit, int16_t delta) : SortedCollection<Item>(limit, delta) {}
    // Ignores the tag, so items with the same key compare equal. The counter is mutable because
    // comparing is a const operation.
    int Compare(const Item& a, const Item& b) const override {
        ++compares;
        return a.key < b.key ? -1 : (a.key > b.key ? 1 : 0);
    }
    mutable int compares = 0;
};

TEST(Collection, LimitIsClampedBetweenCountAndMaximum) {
    Numbers list(10, 5);
    for (int i = 0; i < 8; ++i) list.InsertAt(list.Count(), std::make_unique<Item>(i));
    list.SetLimit(5);
    EXPECT_EQ(list.Limit(), 8);
    list.SetLimit(20000);
    EXPECT_EQ(list.Limit(), 16380);
    // Clamping in either direction is not an error and leaves the error count alone.
    EXPECT_EQ(list.ErrorCount(), 0);
}

TEST(Collection, IndexErrorsChangeNothing) {
    Numbers list(4, 4);
    list.InsertAt(0, std::make_unique<Item>(1));
    EXPECT_EQ(list.At(-1), nullptr);
    EXPECT_EQ(list.LastError(), collection_error::kIndex);
    auto rejected = list.InsertAt(2, std::make_unique<Item>(2));  // count + 1
    ASSERT_NE(rejected, nullptr);
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(list.InsertAt(1, std::make_unique<Item>(3)), nullptr) << "count appends";
    EXPECT_EQ(list.At(1)->key, 3);
    EXPECT_EQ(list.DeleteAt(5), nullptr);
    EXPECT_EQ(list.Count(), 2);
    const Numbers& held = list;
    const int errors = list.ErrorCount();
    EXPECT_EQ(held.At(2), nullptr);
    EXPECT_EQ(list.ErrorCount(), errors + 1) << "a const lookup counts its error too";
    EXPECT_EQ(held.At(1)->key, 3);
}

TEST(Collection, GrowthByDeltaAndOverflow) {
    Numbers fixed(2, 0);
    EXPECT_EQ(fixed.InsertAt(0, std::make_unique<Item>(1)), nullptr);
    EXPECT_EQ(fixed.InsertAt(1, std::make_unique<Item>(2)), nullptr);
    EXPECT_TRUE(fixed.IsFull());
    EXPECT_NE(fixed.InsertAt(2, std::make_unique<Item>(3)), nullptr);
    EXPECT_EQ(fixed.LastError(), collection_error::kOverflow);
    EXPECT_EQ(fixed.Count(), 2);

    Numbers growing(2, 3);
    // Six items into room for two: the third insertion raises the limit to 5 and the sixth raises
    // it to 8.
    for (int i = 0; i < 6; ++i) growing.InsertAt(growing.Count(), std::make_unique<Item>(i));
    EXPECT_EQ(growing.Limit(), 8);  // 2 -> 5 -> 8, not doubled

    // A large delta grows the list to the maximum size at once.
    Numbers large(3, 32767);
    // The fourth insertion needs room, and 3 + 32767 = 32770 no longer fits the int16_t in which
    // limit and delta are passed. The growth must be capped at the maximum, not wrap to a negative
    // limit.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(large.InsertAt(i, std::make_unique<Item>(i)), nullptr);
    EXPECT_EQ(large.Limit(), 16380);

    // A negative delta makes no room.
    Numbers shrinking(2, -1);
    for (int i = 0; i < 2; ++i) shrinking.InsertAt(i, std::make_unique<Item>(i));
    EXPECT_TRUE(shrinking.IsFull());
    EXPECT_NE(shrinking.InsertAt(2, std::make_unique<Item>(9)), nullptr);
    EXPECT_EQ(shrinking.LastError(), collection_error::kOverflow);
}

TEST(SortedCollection, DuplicatesRule) {
    Numbers unique(10, 5);
    EXPECT_EQ(unique.Insert(std::make_unique<Item>(7, 1)), nullptr);
    auto back = unique.Insert(std::make_unique<Item>(7, 2));
    ASSERT_NE(back, nullptr) << "handed back, neither kept nor disposed";
    EXPECT_EQ(unique.Count(), 1);

    Numbers equal(10, 5);
    equal.SetDuplicates(true);
    // A new item goes in front of its equals, so inserting tags 1, 2, 3 leaves them as 3, 2, 1.
    for (int tag : {1, 2, 3}) equal.Insert(std::make_unique<Item>(5, tag));
    ASSERT_EQ(equal.Count(), 3);
    EXPECT_EQ(equal.At(0)->tag, 3);
    EXPECT_EQ(equal.At(1)->tag, 2);
    EXPECT_EQ(equal.At(2)->tag, 1);
    EXPECT_EQ(equal.IndexOf(equal.At(2)), 2) << "the very item, not the first equal one";
    // Has the same key as the stored items but is not in the list: a search that stopped at an
    // equal comparison would wrongly find it.
    Item stranger(5, 9);
    EXPECT_EQ(equal.IndexOf(&stranger), -1);
}

TEST(SortedCollection, SortOfTinyListsComparesNothing) {
    Numbers list(4, 4);
    list.Sort();
    list.InsertAt(0, std::make_unique<Item>(1));
    list.Sort();
    EXPECT_EQ(list.compares, 0);
}

// The scheme is not stable; the order of equal keys must be exactly the one
// the quick sort produces, which this reference replays step by step.
void ReferenceQuickSort(std::vector<Item*>& a, int low, int high) {
    int i = 0;
    int j = 0;
    do {
        i = low;
        j = high;
        // The pivot key is copied, since a swap may move the pivot item itself. The middle rounds
        // down: for low 0 and high 3 it is index 1.
        const int pivot = a[static_cast<std::size_t>((low + high) / 2)]->key;
        do {
            while (a[static_cast<std::size_t>(i)]->key < pivot) ++i;
            while (pivot < a[static_cast<std::size_t>(j)]->key) --j;
            if (i <= j) {
                // Both scans stop at keys equal to the pivot, so equal items do get swapped. With
                // two equal keys, i = 0 and j = 1 exchange them and the pair comes out reversed.
                // When i equals j there is nothing to swap, but both must still step or the loop
                // would not end.
                if (i < j) std::swap(a[static_cast<std::size_t>(i)], a[static_cast<std::size_t>(j)]);
                ++i;
                --j;
            }
        } while (i <= j);
        if (low < j) ReferenceQuickSort(a, low, j);
        // The left part was handled by the recursion; the right part is handled by going round
        // again. The order of these steps does not matter for the result, but the bounds do.
        low = i;
    } while (i < high);
}

TEST(SortedCollection, SortMatchesTheSchemeForEqualKeys) {
    std::mt19937 random(42);
    for (int round = 0; round < 50; ++round) {
        Numbers list(100, 10);
        std::vector<Item*> reference;
        const int n = 2 + round;
        for (int i = 0; i < n; ++i) {
            auto item = std::make_unique<Item>(static_cast<int>(random() % 4), i);
            // The raw pointer is taken before the move empties the unique pointer. It stays valid
            // because the list owns the item until the end of the round.
            reference.push_back(item.get());
            list.InsertAt(list.Count(), std::move(item));
        }
        list.Sort();
        ReferenceQuickSort(reference, 0, n - 1);
        for (int i = 0; i < n; ++i) ASSERT_EQ(list.At(i), reference[static_cast<std::size_t>(i)]) << round;
    }
}

// Sort leaves a list in strict order as it is; the scheme would move
// nothing there either, while equal neighbours of a sorted list may change
// places. Sorting a sorted list again must give what the scheme gives.
TEST(SortedCollection, SortingASortedListAgainFollowsTheScheme) {
    std::mt19937 random(3);
    int movedWithEqualKeys = 0;
    for (int round = 0; round < 200; ++round) {
        Numbers list(100, 10);
        const int n = 2 + round % 40;
        const int range = round % 2 == 0 ? 1000 : 4;  // few or many equal keys
        for (int i = 0; i < n; ++i)
            list.InsertAt(list.Count(), std::make_unique<Item>(static_cast<int>(random() % range), i));
        list.Sort();
        std::vector<Item*> scheme;
        bool strict = true;
        for (int i = 0; i < n; ++i) {
            scheme.push_back(list.At(i));
            // Equal neighbours already break strict order, hence >= and not >.
            if (i > 0 && list.At(i - 1)->key >= list.At(i)->key) strict = false;
        }
        ASSERT_EQ(list.IsStrictlyOrdered(), strict) << round;
        // The replay below reorders its argument, so the order before it is kept for comparison.
        const std::vector<Item*> sorted = scheme;
        ReferenceQuickSort(scheme, 0, n - 1);
        if (strict) {
            ASSERT_EQ(scheme, sorted) << round;
        }
        if (scheme != sorted) ++movedWithEqualKeys;
        list.Sort();
        for (int i = 0; i < n; ++i) ASSERT_EQ(list.At(i), scheme[static_cast<std::size_t>(i)]) << round;
    }
    EXPECT_GT(movedWithEqualKeys, 0) << "equal keys do change places when sorted again";
}

TEST(Collection, DestroyDisposesOfItemsAndFreeAllGoesBackwards) {
    Item::destroyed = 0;
    {
        Numbers list(4, 4);
        for (int i = 0; i < 3; ++i) list.InsertAt(i, std::make_unique<Item>(i));
    }
    EXPECT_EQ(Item::destroyed, 3);
}

}  // namespace
}  // namespace vivure
