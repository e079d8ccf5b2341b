/*
 * Builds the default age classes of a competition from constant tables. ApplyPreset walks
 * kDefaultSet, has PresetDisciplines turn the linked discipline set into records, fills one
 * AgeClass per row and hands its ownership to the competition. The birth years go in as they stand
 * in the table; moving them to another year is left to the caller.
 */
#include "model/AgeClassPresets.h"

#include <array>
#include <memory>

#include "model/Competition.h"

namespace vivure {
namespace {

struct PresetDiscipline {
    const char* name;
    // Become values 1 and 2 of the discipline record. As a time, 5700 is 57.00 seconds and 11400
    // is 1:54.00.
    int32_t v1;
    int32_t v2;
};
using DisciplineSet = std::array<PresetDiscipline, 4>;

// Relay disciplines of the default set, curve scoring (V1 in hundredths of a second).
constexpr DisciplineSet kSetA = {{{"4x25m Hindernisstaffel", 5700, 0},
                                  {"4x25m Rettungsstaffel", 5000, 1},
                                  {"4x25m Gurtretterstaffel", 5600, 1},
                                  {"4x25m R\201ckenlage-Beinschlag", 6000, 1}}};
// The u-umlaut of code page 850 is written in octal because an octal escape ends after three
// digits; in "\x81ckenlage" the c would be read as a further hexadecimal digit.
constexpr DisciplineSet kSetB = {{{"4x25m Hindernisstaffel", 5100, 0},
                                  {"4x25m Rettungsstaffel", 4400, 1},
                                  {"4x25m Gurtretterstaffel", 5000, 1},
                                  {"4x25m R\201ckenlage-Beinschlag", 5600, 1}}};
constexpr DisciplineSet kSetC = {{{"4x50m Hindernisstaffel", 11400, 1},
                                  {"4x50m kleine Rettungsstaffel", 13317, 1},
                                  {"4x50m Gurtretterstaffel", 11287, 1},
                                  {"4x25m Puppenstaffel", 9825, 1}}};
constexpr DisciplineSet kSetD = {{{"4x50m Hindernisstaffel", 10200, 1},
                                  {"4x50m kleine Rettungsstaffel", 11431, 1},
                                  {"4x50m Gurtretterstaffel", 9769, 1},
                                  {"4x25m Puppenstaffel", 8293, 1}}};
// Differs from kSetC only in the name of the second discipline, as kSetF does from kSetD; a
// changed time may have to be entered in both.
constexpr DisciplineSet kSetE = {{{"4x50m Hindernisstaffel", 11400, 1},
                                  {"4x50m Rettungsstaffel", 13317, 1},
                                  {"4x50m Gurtretterstaffel", 11287, 1},
                                  {"4x25m Puppenstaffel", 9825, 1}}};
constexpr DisciplineSet kSetF = {{{"4x50m Hindernisstaffel", 10200, 1},
                                  {"4x50m Rettungsstaffel", 11431, 1},
                                  {"4x50m Gurtretterstaffel", 9769, 1},
                                  {"4x25m Puppenstaffel", 8293, 1}}};

struct PresetAgeClass {
    const char* name;
    int16_t birthYearFrom;
    int16_t birthYearTo;
    // Bits of age_class_flags: 1 is female, 2 is with HLW, 3 is both.
    int16_t flags;
    // Points to a set that several rows may share: kSetC serves both AK 13/14w and AK 15/16w.
    const DisciplineSet* disciplines;
};

// Birth years for the base year 1990.
constexpr std::array<PresetAgeClass, 10> kDefaultSet = {{
    {"AK 12w", 1978, 1981, 1, &kSetA},
    {"AK 12m", 1978, 1981, 0, &kSetB},
    {"AK 13/14w", 1976, 1977, 3, &kSetC},
    {"AK 13/14m", 1976, 1977, 2, &kSetD},
    {"AK 15/16w", 1974, 1975, 3, &kSetC},
    {"AK 15/16m", 1974, 1975, 2, &kSetD},
    {"AK 17/18w", 1972, 1973, 3, &kSetE},
    {"AK 17/18m", 1972, 1973, 2, &kSetF},
    {"Offene Altersklasse (w)", 1964, 1971, 3, &kSetE},
    {"Offene Altersklasse (m)", 1964, 1971, 2, &kSetF},
}};

constexpr int16_t kPresetDisciplineCode = 14;
constexpr const char* kPresetRuleSet = "Regelwerk 99";

DisciplineRecords PresetDisciplines(const DisciplineSet& set) {
    // There are five slots but only four disciplines in a set, so the last record stays as
    // initialised here.
    DisciplineRecords records{};
    for (std::size_t i = 0; i < set.size(); ++i) {
        DisciplineRecord& r = records[i];
        r.SetName(set[i].name);
        r.SetKind(scoring_kind::kCurve);
        r.SetValue(1, set[i].v1);
        r.SetValue(2, set[i].v2);
        r.SetCode(kPresetDisciplineCode);
        r.SetRuleSet(kPresetRuleSet);
    }
    return records;
}

}  // namespace

void ApplyPreset(Competition& competition, int16_t presetKind) {
    // Any other kind leaves the competition untouched, including its kind.
    if (presetKind != kDefaultPresetKind) return;
    competition.SetKind(competition_kind::kTeam);
    std::array<std::unique_ptr<AgeClass>, kDefaultSet.size()> classes;
    for (auto& c : classes) c = std::make_unique<AgeClass>();
    for (std::size_t i = 0; i < kDefaultSet.size(); ++i) {
        const PresetAgeClass& p = kDefaultSet[i];
        // The 4 is the size of a DisciplineSet and must change with it, or added disciplines would
        // lie outside the used count.
        classes[i]->SetAgeClassPreset(p.name, p.birthYearFrom, p.birthYearTo, p.flags, 4,
                                      PresetDisciplines(*p.disciplines));
    }
    // Classes are handed over only when filled, since CompareAgeClasses orders them by years, sex
    // and name. Classes already in the competition are not removed here.
    for (auto& c : classes) competition.Insert(std::move(c));
}

}  // namespace vivure
