#pragma once
// Views on the record entries inside an age-class block: the standing
// record and the best of this competition, per discipline and for the total.
// A view taken from a const age class can only read.
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "foundation/Bytes.h"

namespace vivure {

// The holder details at the end of every entry: a number, a text[21] and
// 54 further bytes.
namespace holder_layout {
constexpr std::size_t kSize = 78;
constexpr std::size_t kNumber = 0;
constexpr std::size_t kText = 2;  // text[21]
constexpr std::size_t kTextRoom = 21;
constexpr std::size_t kRest = 24;
constexpr std::size_t kRestSize = 54;
}  // namespace holder_layout

namespace record_entry_layout {
constexpr std::size_t kSize = 90;
constexpr std::size_t kRecordTime = 0;
constexpr std::size_t kRecordPenalty = 4;
constexpr std::size_t kBestTime = 6;
constexpr std::size_t kBestPenalty = 10;
constexpr std::size_t kHolder = 12;
constexpr std::size_t kHolderNumber = kHolder + holder_layout::kNumber;
constexpr std::size_t kHolderText = kHolder + holder_layout::kText;
}  // namespace record_entry_layout

namespace total_entry_layout {
constexpr std::size_t kSize = 86;
constexpr std::size_t kRecordTotal = 0;
constexpr std::size_t kBestTotal = 4;
constexpr std::size_t kHolder = 8;
constexpr std::size_t kHolderNumber = kHolder + holder_layout::kNumber;
constexpr std::size_t kHolderText = kHolder + holder_layout::kText;
}  // namespace total_entry_layout

static_assert(record_entry_layout::kHolder + holder_layout::kSize == record_entry_layout::kSize);
static_assert(total_entry_layout::kHolder + holder_layout::kSize == total_entry_layout::kSize);

// The number and the text's length become 0, and so do the further bytes;
// the text's former characters stay in the stored bytes.
inline void EmptyHolder(uint8_t* holder) {
    SetInt16(holder + holder_layout::kNumber, 0);
    holder[holder_layout::kText] = 0;
    std::memset(holder + holder_layout::kRest, 0, holder_layout::kRestSize);
}

template <class Byte>
class BasicRecordEntry {
    static constexpr bool kWritable = !std::is_const_v<Byte>;

public:
    explicit BasicRecordEntry(Byte* data) : data_(data) {}
    int32_t RecordTime() const { return GetInt32(data_ + record_entry_layout::kRecordTime); }
    int16_t RecordPenalty() const { return GetInt16(data_ + record_entry_layout::kRecordPenalty); }
    int32_t BestTime() const { return GetInt32(data_ + record_entry_layout::kBestTime); }
    int16_t BestPenalty() const { return GetInt16(data_ + record_entry_layout::kBestPenalty); }
    Byte* Data() const { return data_; }

    void SetRecordTime(int32_t v) const requires kWritable { SetInt32(data_ + record_entry_layout::kRecordTime, v); }
    void SetRecordPenalty(int16_t v) const requires kWritable {
        SetInt16(data_ + record_entry_layout::kRecordPenalty, v);
    }
    void SetBestTime(int32_t v) const requires kWritable { SetInt32(data_ + record_entry_layout::kBestTime, v); }
    void SetBestPenalty(int16_t v) const requires kWritable { SetInt16(data_ + record_entry_layout::kBestPenalty, v); }
    void EmptyHolder() const requires kWritable { vivure::EmptyHolder(data_ + record_entry_layout::kHolder); }
    void Clear() const requires kWritable { std::memset(data_, 0, record_entry_layout::kSize); }

private:
    Byte* data_;
};

template <class Byte>
class BasicTotalEntry {
    static constexpr bool kWritable = !std::is_const_v<Byte>;

public:
    explicit BasicTotalEntry(Byte* data) : data_(data) {}
    int32_t RecordTotal() const { return GetInt32(data_ + total_entry_layout::kRecordTotal); }
    int32_t BestTotal() const { return GetInt32(data_ + total_entry_layout::kBestTotal); }
    Byte* Data() const { return data_; }

    void SetRecordTotal(int32_t v) const requires kWritable { SetInt32(data_ + total_entry_layout::kRecordTotal, v); }
    void SetBestTotal(int32_t v) const requires kWritable { SetInt32(data_ + total_entry_layout::kBestTotal, v); }
    void EmptyHolder() const requires kWritable { vivure::EmptyHolder(data_ + total_entry_layout::kHolder); }
    void Clear() const requires kWritable { std::memset(data_, 0, total_entry_layout::kSize); }

private:
    Byte* data_;
};

using RecordEntryRef = BasicRecordEntry<uint8_t>;
using RecordEntryView = BasicRecordEntry<const uint8_t>;
using TotalEntryRef = BasicTotalEntry<uint8_t>;
using TotalEntryView = BasicTotalEntry<const uint8_t>;

}  // namespace vivure
