/*
 * Turns a time and a penalty into points by the discipline's scoring kind, and finds the bests of
 * an age class. BestPoints and ComputeBests both score through DisciplinePoints, so a stored best
 * and a participant's result are measured alike. Sums are made in 64 bits and wrapped to 32 at the
 * end. ComputeBests rewrites the best fields of the entries that BestPoints reads.
 */
#include "model/Scoring.h"

#include <array>
#include <cmath>

#include "formula/FormulaScoring.h"
#include "foundation/WrapArithmetic.h"
#include "model/AgeClass.h"

namespace vivure {

// Below twice the reference time the curve is a parabola, from there to five times a straight
// line, and beyond that 0. The pieces meet: at r = 1 the parabola gives 467 - 2001 + 2534 = 1000
// points, returned as 100000; at r = 2 both give 400; at r = 5 the line reaches 0.
int64_t CurvePointsBeforePenalty(int32_t time, int32_t referenceTime) {
    if (referenceTime <= 0) return 0;
    const long double r = static_cast<long double>(time) / static_cast<long double>(referenceTime);
    long double f = 0.0L;
    if (int64_t{time} < 2 * int64_t{referenceTime}) {
        f = ((467.0L * (r * r)) - (2001.0L * r)) + 2534.0L;
    } else if (int64_t{time} < 5 * int64_t{referenceTime}) {
        const long double c1 = 2000.0L / 3.0L;
        const long double c2 = 400.0L / 3.0L;
        f = c1 - c2 * r;
    }
    // The curve is rounded to double first, then scaled in extended precision.
    const double rounded = static_cast<double>(f);
    const long double scaled = static_cast<long double>(rounded) * 100.0L;
    const long double whole = std::nearbyintl(scaled);  // default mode: halves to even
    // Converting a value outside int64_t would be undefined. A large negative time over a small
    // reference can lead there, because the ratio is squared.
    if (!(whole > -9.0e18L && whole < 9.0e18L)) return 0;
    return static_cast<int64_t>(whole);
}

int32_t DisciplinePoints(int32_t time, int16_t penalty, const DisciplineView& discipline) {
    if (time == 0) return 0;
    int32_t value = 0;
    switch (discipline.Kind()) {
        case scoring_kind::kFormula:
            value = FormulaScoreValue(discipline.FormulaView(), time, penalty, discipline.Values());
            break;
        case scoring_kind::kCurve:
            value = Wrap32(CurvePointsBeforePenalty(time, discipline.Value(1)) - 100 * int64_t{penalty});
            break;
        case scoring_kind::kLinear: {
            int64_t cut = time;
            // The time is cut down to a whole step before it counts: with Value(2) = 100 the step
            // is 10, and 6547 becomes 6540, which takes off 65400. A Value(2) from 0 to 9 gives
            // step 0; the time then stays uncut, as the remainder would divide by zero.
            const int32_t step = discipline.Value(2) / 10;
            if (step != 0) cut = int64_t{time} - (int64_t{time} % step);
            value = Wrap32(int64_t{discipline.Value(1)} - 10 * cut - 100 * int64_t{penalty});
            break;
        }
        default: value = time; break;
    }
    // A negative penalty is a status code, not a deduction. It is tested after the switch, so a
    // formula is still evaluated for it.
    if (value < 0 || penalty < 0) return 0;
    return value;
}

int32_t BestPoints(const AgeClass& ageClass, int n) {
    const RecordEntryView entry = ageClass.Entry(n);
    const DisciplineView discipline = ageClass.Discipline(n);
    const int16_t kind = discipline.Kind();
    if (kind == scoring_kind::kFormula) return DisciplinePoints(entry.BestTime(), entry.BestPenalty(), discipline);
    struct Kept {
        bool used = false;
        int16_t kind = 0;
        int32_t value1 = 0;
        int32_t value2 = 0;
        int32_t time = 0;
        int16_t penalty = 0;
        int32_t points = 0;
        bool Matches(const Kept& o) const {
            return used && kind == o.kind && value1 == o.value1 && value2 == o.value2 && time == o.time &&
                   penalty == o.penalty;
        }
    };
    // Each thread has its own slots, so no lock is needed. The key holds values and not the age
    // class: a changed best misses, and another age class with equal values may use the kept
    // points.
    thread_local std::array<Kept, kDisciplineSlots> kept;
    Kept asked{true, kind, discipline.Value(1), discipline.Value(2), entry.BestTime(), entry.BestPenalty(), 0};
    Kept& slot = kept[DisciplineSlot(n)];
    if (!slot.Matches(asked)) {
        asked.points = DisciplinePoints(asked.time, asked.penalty, discipline);
        slot = asked;
    }
    return slot.points;
}

void ClearRecordEntries(AgeClass& ageClass) {
    for (int n = 1; n <= kDisciplineSlots; ++n) ageClass.Entry(n).Clear();
    ageClass.TotalEntry().Clear();
}

void ComputeBests(AgeClass& ageClass, BestsFrom from) {
    // The record times of the first two disciplines decide for the whole block: if both are 0, the
    // records of the other slots and of the total are wiped too.
    if (ageClass.Entry(1).RecordTime() == 0 && ageClass.Entry(2).RecordTime() == 0) ClearRecordEntries(ageClass);
    for (int n = 1; n <= kDisciplineSlots; ++n) {
        const RecordEntryRef entry = ageClass.Entry(n);
        entry.SetBestTime(0);
        entry.SetBestPenalty(0);
        entry.EmptyHolder();
    }
    const TotalEntryRef total = ageClass.TotalEntry();
    total.SetBestTotal(0);
    total.EmptyHolder();

    const int disciplines = ageClass.UsedDisciplineCount();
    // The points of each best so far (none yet: 0). Only a formula can report
    // a message; its points are computed anew each time, the others are kept.
    std::array<int32_t, kDisciplineSlots> bestPoints{};
    for (int i = 0; i < ageClass.Count(); ++i) {
        const Participant& p = *ageClass.ParticipantAt(i);
        if (p.IsOutOfCompetition()) continue;
        for (int n = 1; n <= disciplines; ++n) {
            if (p.Penalty(n) < 0) continue;
            const RecordEntryRef entry = ageClass.Entry(n);
            const DisciplineView discipline = ageClass.Discipline(n);
            // Starts at 0 like the cleared entry, so even a participant with 0 points takes a best
            // that nobody has raised yet.
            int32_t& kept = bestPoints[static_cast<std::size_t>(n - 1)];
            const bool formula = discipline.Kind() == scoring_kind::kFormula;
            const int32_t d = formula ? DisciplinePoints(entry.BestTime(), entry.BestPenalty(), discipline) : kept;
            const int32_t q = formula || from == BestsFrom::kTimes
                                  ? DisciplinePoints(p.Time(n), p.Penalty(n), discipline)
                                  : p.Points(n);
            // At least, not more: of equal points the later participant holds the best.
            if (q >= d) {
                entry.SetBestTime(p.Time(n));
                entry.SetBestPenalty(p.Penalty(n));
                kept = q;
            }
        }
        if (p.TotalPoints() >= total.BestTotal()) total.SetBestTotal(p.TotalPoints());
    }
}

}  // namespace vivure
