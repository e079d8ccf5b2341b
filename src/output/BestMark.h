#pragma once
// The best-performance mark of a value: best of this competition against
// the record, as the listings print it and the JSON export names it.
#include <cstdint>

namespace vivure {

namespace best_mark {
constexpr char kNone = ' ';
constexpr char kBelowRecord = '*';
constexpr char kRecordEqualled = 'E';
constexpr char kNewRecord = 'R';
constexpr char kNoRecordKnown = '?';
}  // namespace best_mark

// best and record are already converted to points; only the participant
// holding the best (value == best, best above 0) gets a mark.
char BestMark(int32_t value, int32_t best, int32_t record, bool recordKnown);

}  // namespace vivure
