#pragma once
// Owned-object collections with 16-bit count, limit and delta, growing by a
// fixed delta. The order of items on screen and in every file follows from
// the exact search and quick sort below, so both are kept as they are.
#include <cstdint>
#include <memory>
#include <vector>

namespace vivure {

constexpr int kMaxCollectionSize = 16380;

namespace collection_error {
constexpr int kIndex = -1;
constexpr int kOverflow = -2;
}  // namespace collection_error

template <class T>
class Collection {
public:
    Collection(int16_t limit, int16_t delta) : delta_(delta) { SetLimit(limit); }
    virtual ~Collection() { FreeAll(); }
    Collection(const Collection&) = delete;
    Collection& operator=(const Collection&) = delete;

    int16_t Count() const { return count_; }
    int16_t Limit() const { return limit_; }
    int16_t Delta() const { return delta_; }
    void SetDelta(int16_t delta) { delta_ = delta; }

    // Collection errors never end the program; the last one is kept for callers.
    int LastError() const { return lastError_; }
    int ErrorCount() const { return errorCount_; }

    const T* At(int index) const { return IsIndex(index) ? RawAt(index) : nullptr; }
    T* At(int index) { return IsIndex(index) ? RawAt(index) : nullptr; }

    // Removes the entry; the item is handed back, not disposed.
    std::unique_ptr<T> DeleteAt(int index) {
        if (!IsIndex(index)) return nullptr;
        T* item = items_[static_cast<std::size_t>(index)];
        for (int i = index; i < count_ - 1; ++i)
            items_[static_cast<std::size_t>(i)] = items_[static_cast<std::size_t>(i + 1)];
        --count_;
        items_[static_cast<std::size_t>(count_)] = nullptr;
        return std::unique_ptr<T>(item);
    }

    // Takes ownership; an item that could not be inserted is handed back.
    std::unique_ptr<T> InsertAt(int index, std::unique_ptr<T> item) {
        if (index < 0 || index > count_) {
            Error(collection_error::kIndex);
            return item;
        }
        if (count_ == limit_) {
            if (delta_ == 0) {
                Error(collection_error::kOverflow);
                return item;
            }
            SetLimit(int{limit_} + int{delta_});
            if (count_ == limit_) {
                Error(collection_error::kOverflow);
                return item;
            }
        }
        for (int i = count_; i > index; --i)
            items_[static_cast<std::size_t>(i)] = items_[static_cast<std::size_t>(i - 1)];
        items_[static_cast<std::size_t>(index)] = item.release();
        ++count_;
        return nullptr;
    }

    // True when one more entry would not fit (full, and growth cannot make room).
    bool IsFull() const {
        if (count_ < limit_) return false;
        if (delta_ == 0) return true;
        return ClampLimit(int{limit_} + int{delta_}) <= count_;
    }

    void SetLimit(int newLimit) {
        const int clamped = ClampLimit(newLimit);
        if (clamped == limit_) return;
        std::vector<T*> fresh(static_cast<std::size_t>(clamped), nullptr);
        for (int i = 0; i < count_; ++i) fresh[static_cast<std::size_t>(i)] = items_[static_cast<std::size_t>(i)];
        items_.swap(fresh);
        limit_ = static_cast<int16_t>(clamped);
    }

    void AtFree(int index) { DeleteAt(index); }

    void FreeAll() {
        for (int i = count_ - 1; i >= 0; --i) AtFree(i);
    }

protected:
    int ClampLimit(int newLimit) const {
        int value = newLimit;
        if (value < count_) value = count_;
        if (value > kMaxCollectionSize) value = kMaxCollectionSize;
        return value;
    }

    const T* RawAt(int index) const { return items_[static_cast<std::size_t>(index)]; }
    T* RawAt(int index) { return items_[static_cast<std::size_t>(index)]; }
    void RawPut(int index, T* item) { items_[static_cast<std::size_t>(index)] = item; }

private:
    // Also from const lookups: a failed At is counted like any other error.
    void Error(int code) const {
        lastError_ = code;
        ++errorCount_;
    }
    bool IsIndex(int index) const {
        if (index >= 0 && index < count_) return true;
        Error(collection_error::kIndex);
        return false;
    }

    std::vector<T*> items_;
    int16_t count_ = 0;
    int16_t limit_ = 0;
    int16_t delta_ = 0;
    mutable int lastError_ = 0;
    mutable int errorCount_ = 0;
};

template <class T>
class SortedCollection : public Collection<T> {
public:
    SortedCollection(int16_t limit, int16_t delta) : Collection<T>(limit, delta) {}

    bool Duplicates() const { return duplicates_; }
    void SetDuplicates(bool flag) { duplicates_ = flag; }

    // -1 when a goes before b, 1 when after, 0 when equal; the sort relies on
    // "before" being exactly -1.
    virtual int Compare(const T& a, const T& b) const = 0;

    bool Search(const T& key, int& index) const {
        int low = 0;
        int high = this->Count() - 1;
        bool found = false;
        while (low <= high) {
            const int middle = (low + high) / 2;
            const int c = Compare(*this->RawAt(middle), key);
            if (c < 0) {
                low = middle + 1;
            } else {
                high = middle - 1;
                if (c == 0) {
                    found = true;
                    if (!duplicates_) low = middle;
                }
            }
        }
        index = low;
        return found;
    }

    // Hands the item back when it was not kept (an equal key without
    // duplicates, or a full list); the caller decides what becomes of it.
    virtual std::unique_ptr<T> Insert(std::unique_ptr<T> item) { return SortedInsert(std::move(item)); }

    std::unique_ptr<T> SortedInsert(std::unique_ptr<T> item) {
        int index = 0;
        if (!Search(*item, index) || duplicates_) return this->InsertAt(index, std::move(item));
        return item;
    }

    // True when inserting this item would end in an overflow error.
    bool InsertWouldOverflow(const T& item) const {
        if (!this->IsFull()) return false;
        int index = 0;
        return !Search(item, index) || duplicates_;
    }

    int IndexOf(const T* item) const {
        int index = 0;
        if (!Search(*item, index)) return -1;
        if (duplicates_)
            while (index < this->Count() && this->RawAt(index) != item) ++index;
        return index < this->Count() ? index : -1;
    }

    // A list already in strict order is left as it is, which is what the
    // quick sort would make of it: it only ever swaps equal items in place.
    // Lists are sorted again and again on every load, mostly in order.
    void Sort() {
        if (this->Count() > 1 && !IsStrictlyOrdered()) QuickSort(0, this->Count() - 1);
    }

    // True when every item goes strictly before the next.
    bool IsStrictlyOrdered() const {
        for (int i = 0; i + 1 < this->Count(); ++i)
            if (Compare(*this->RawAt(i), *this->RawAt(i + 1)) != -1) return false;
        return true;
    }

private:
    void QuickSort(int low, int high) {
        int i = 0;
        int j = 0;
        do {
            i = low;
            j = high;
            const T* pivot = this->RawAt((low + high) / 2);
            do {
                // The bounds only guard against an inconsistent comparison;
                // a consistent one stops at the pivot first.
                while (i < high && Compare(*this->RawAt(i), *pivot) == -1) ++i;
                while (j > low && Compare(*pivot, *this->RawAt(j)) == -1) --j;
                if (i <= j) {
                    // Items equal to the pivot are swapped too, so exact ties
                    // change places on every load; files and screens show
                    // that order, keep it.
                    if (i < j) {
                        T* tmp = this->RawAt(i);
                        this->RawPut(i, this->RawAt(j));
                        this->RawPut(j, tmp);
                    }
                    ++i;
                    --j;
                }
            } while (i <= j);
            if (low < j) QuickSort(low, j);
            low = i;
        } while (i < high);
    }

    bool duplicates_ = false;
};

}  // namespace vivure
