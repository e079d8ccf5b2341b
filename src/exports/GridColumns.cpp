#include "exports/GridColumns.h"

#include <algorithm>

#include "model/AgeClass.h"
#include "output/CellTexts.h"

namespace vivure {
namespace {
constexpr int kIndividualFixedColumns = 6;
constexpr int kTeamFixedColumns = 4;
constexpr int kColumnsPerDiscipline = 5;
}  // namespace

std::vector<std::string> GridColumnKeys(bool individual, int disciplines, bool withHlw) {
    const int fixed = individual ? kIndividualFixedColumns : kTeamFixedColumns;
    const int count = fixed + kColumnsPerDiscipline * std::clamp(disciplines, 0, kDisciplineSlots);
    std::vector<std::string> keys;
    for (int kind = 0; kind < count; ++kind) keys.push_back(ColumnKeyOfKind(kind, individual));
    if (withHlw) keys.emplace_back("HLW");
    return keys;
}

std::vector<std::string> GridColumnKeys(const AgeClass& ageClass, bool individual) {
    return GridColumnKeys(individual, ageClass.UsedDisciplineCount(), ageClass.HasHlw());
}

}  // namespace vivure
