#pragma once
// Views on the record entries inside an age-class block: the standing
// record and the best of this competition, per discipline and for the total.
#include <cstdint>
#include <cstring>

#include "foundation/Bytes.h"

namespace vivure {

namespace record_entry_layout {
constexpr std::size_t kSize = 90;
constexpr std::size_t kRecordTime = 0;
constexpr std::size_t kRecordPenalty = 4;
constexpr std::size_t kBestTime = 6;
constexpr std::size_t kBestPenalty = 10;
constexpr std::size_t kHolderNumber = 12;
constexpr std::size_t kHolderText = 14;  // text[21]
constexpr std::size_t kHolderRest = 36;  // 52 bytes, byte, byte
constexpr std::size_t kHolderRestSize = 54;
}  // namespace record_entry_layout

namespace total_entry_layout {
constexpr std::size_t kSize = 86;
constexpr std::size_t kRecordTotal = 0;
constexpr std::size_t kBestTotal = 4;
constexpr std::size_t kHolderNumber = 8;
constexpr std::size_t kHolderText = 10;  // text[21]
constexpr std::size_t kHolderRest = 32;
constexpr std::size_t kHolderRestSize = 54;
}  // namespace total_entry_layout

class RecordEntryRef {
public:
    explicit RecordEntryRef(uint8_t* data) : data_(data) {}
    int32_t RecordTime() const { return GetInt32(data_ + record_entry_layout::kRecordTime); }
    void SetRecordTime(int32_t v) { SetInt32(data_ + record_entry_layout::kRecordTime, v); }
    int16_t RecordPenalty() const { return GetInt16(data_ + record_entry_layout::kRecordPenalty); }
    void SetRecordPenalty(int16_t v) { SetInt16(data_ + record_entry_layout::kRecordPenalty, v); }
    int32_t BestTime() const { return GetInt32(data_ + record_entry_layout::kBestTime); }
    void SetBestTime(int32_t v) { SetInt32(data_ + record_entry_layout::kBestTime, v); }
    int16_t BestPenalty() const { return GetInt16(data_ + record_entry_layout::kBestPenalty); }
    void SetBestPenalty(int16_t v) { SetInt16(data_ + record_entry_layout::kBestPenalty, v); }
    uint8_t* Data() { return data_; }
    // The number and the text's length become 0; the text's former
    // characters stay in the stored bytes.
    void EmptyHolder() {
        SetInt16(data_ + record_entry_layout::kHolderNumber, 0);
        data_[record_entry_layout::kHolderText] = 0;
        std::memset(data_ + record_entry_layout::kHolderRest, 0, record_entry_layout::kHolderRestSize);
    }
    void Clear() { std::memset(data_, 0, record_entry_layout::kSize); }

private:
    uint8_t* data_;
};

class TotalEntryRef {
public:
    explicit TotalEntryRef(uint8_t* data) : data_(data) {}
    int32_t RecordTotal() const { return GetInt32(data_ + total_entry_layout::kRecordTotal); }
    void SetRecordTotal(int32_t v) { SetInt32(data_ + total_entry_layout::kRecordTotal, v); }
    int32_t BestTotal() const { return GetInt32(data_ + total_entry_layout::kBestTotal); }
    void SetBestTotal(int32_t v) { SetInt32(data_ + total_entry_layout::kBestTotal, v); }
    uint8_t* Data() { return data_; }
    void EmptyHolder() {
        SetInt16(data_ + total_entry_layout::kHolderNumber, 0);
        data_[total_entry_layout::kHolderText] = 0;
        std::memset(data_ + total_entry_layout::kHolderRest, 0, total_entry_layout::kHolderRestSize);
    }
    void Clear() { std::memset(data_, 0, total_entry_layout::kSize); }

private:
    uint8_t* data_;
};

}  // namespace vivure
