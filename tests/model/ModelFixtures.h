/*
 * Builders that spare the model tests the setter calls for disciplines, age classes and
 * participants. The discipline records go by value into MakeAgeClass, whose result, like that of
 * WithTotal, belongs to the caller.
 */
#pragma once
// Small model builders for the model tests.
#include <memory>
#include <string>

#include "model/AgeClass.h"
#include "model/Competition.h"

namespace vivure::test {

// For curve scoring, value 1 is the reference time.
inline DisciplineRecord Curve(const std::string& name, int32_t reference) {
    DisciplineRecord d;
    d.SetName(name);
    d.SetKind(scoring_kind::kCurve);
    d.SetValue(1, reference);
    return d;
}

// For linear scoring, value 1 is the base score and value 2 the rounding step.
inline DisciplineRecord Linear(const std::string& name, int32_t base, int32_t step) {
    DisciplineRecord d;
    d.SetName(name);
    d.SetKind(scoring_kind::kLinear);
    d.SetValue(1, base);
    d.SetValue(2, step);
    return d;
}

inline std::unique_ptr<AgeClass> MakeAgeClass(const std::string& name, int16_t from, int16_t to, int16_t flags,
                                              std::array<DisciplineRecord, 5> disciplines, int16_t count) {
    // A shorter list leaves the remaining slots default-constructed; count must state how many are
    // in use.
    auto ageClass = std::make_unique<AgeClass>();
    ageClass->SetAgeClassPreset(name, from, to, flags, count, disciplines);
    return ageClass;
}

// A participant whose total is exactly the HLW points (no times).
inline std::unique_ptr<Participant> WithTotal(const std::string& name, int32_t hlw, int16_t flags = 0) {
    auto p = std::make_unique<Participant>();
    p->SetName(name);
    p->SetHlwPoints(hlw);
    p->SetFlags(flags);
    return p;
}

}  // namespace vivure::test
