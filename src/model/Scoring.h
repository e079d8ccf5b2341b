#pragma once
// Points of one discipline from time and penalty, and the bests of an age class.
#include <cstdint>

#include "model/Discipline.h"

namespace vivure {

class AgeClass;

// Points in hundredths (0 or more) for a time in hundredths of a second.
int32_t DisciplinePoints(int32_t time, int16_t penalty, const DisciplineView& discipline);
// The same for the best of discipline n. The listings ask for the same few
// bests on every line: without a formula (which must report each time) the
// last result of each discipline slot is kept, keyed by all that
// DisciplinePoints reads.
int32_t BestPoints(const AgeClass& ageClass, int n);
// The curve around the reference time, before the penalty is taken off.
int64_t CurvePointsBeforePenalty(int32_t time, int32_t referenceTime);

enum class BestsFrom {
    kTimes,          // every discipline's points computed from the times
    kCurrentPoints,  // the participants' points were just computed from them
};
// With kCurrentPoints the stored points of a curve or linear discipline are
// taken as they are; a formula is still evaluated, so that a faulty one
// reports as often as ever.
void ComputeBests(AgeClass& ageClass, BestsFrom from = BestsFrom::kTimes);
void ClearRecordEntries(AgeClass& ageClass);

}  // namespace vivure
