#pragma once
// Points of one discipline from time and penalty, and the bests of an age class.
#include <cstdint>

#include "model/Discipline.h"

namespace vivure {

class AgeClass;

// Points in hundredths (0 or more) for a time in hundredths of a second.
int32_t DisciplinePoints(int32_t time, int16_t penalty, const DisciplineView& discipline);
// The curve around the reference time, before the penalty is taken off.
int64_t CurvePointsBeforePenalty(int32_t time, int32_t referenceTime);

void ComputeBests(AgeClass& ageClass);
void ClearRecordEntries(AgeClass& ageClass);

}  // namespace vivure
