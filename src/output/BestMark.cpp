/*
 * Marks a value that equals the best, then ranks that best against the record; a best of 0 earns
 * no mark.
 */
#include "output/BestMark.h"

namespace vivure {

char BestMark(int32_t value, int32_t best, int32_t record, bool recordKnown) {
    if (value != best || best <= 0) return best_mark::kNone;
    if (!recordKnown) return best_mark::kNoRecordKnown;
    if (record > best) return best_mark::kBelowRecord;
    return record == best ? best_mark::kRecordEqualled : best_mark::kNewRecord;
}

}  // namespace vivure
