#pragma once
// Small competitions for the output tests.
#include <array>
#include <memory>
#include <stdexcept>
#include <string>

#include "model/AgeClass.h"
#include "model/Competition.h"

namespace vivure::test {

inline DisciplineRecord Curve2600() {
    DisciplineRecord d;
    d.SetName("50m Retten");
    d.SetKind(scoring_kind::kCurve);
    d.SetValue(1, 2600);  // 26,00 s is worth 1000,00 points
    return d;
}

// An age class whose disciplines all score on the 26,00 s curve.
inline AgeClass& AddAgeClass(Competition& c, const std::string& name, int16_t from, int16_t to, int16_t flags,
                             int16_t disciplines) {
    std::array<DisciplineRecord, 5> records;
    records.fill(Curve2600());
    auto ageClass = std::make_unique<AgeClass>();
    ageClass->SetAgeClassPreset(name, from, to, flags, disciplines, records);
    c.Insert(std::move(ageClass));
    for (int i = 0; i < c.Count(); ++i)
        if (c.AgeClassAt(i)->Name() == name) return *c.AgeClassAt(i);
    throw std::runtime_error("age class refused");
}

}  // namespace vivure::test
