/*
 * Lists the keys of the grid's columns in their order, from given counts or from what one age
 * class uses.
 */
#include "exports/GridColumns.h"

#include "model/AgeClass.h"
#include "output/CellTexts.h"

namespace vivure {
std::vector<std::string> GridColumnKeys(bool individual, int disciplines, bool withHlw) {
    // Counted without HLW, whose key is not made from a kind but added last.
    const int count = GridColumnCount(individual, disciplines, false);
    std::vector<std::string> keys;
    for (int kind = 0; kind < count; ++kind) keys.push_back(ColumnKeyOfKind(kind, individual));
    if (withHlw) keys.emplace_back("HLW");
    return keys;
}

std::vector<std::string> GridColumnKeys(const AgeClass& ageClass, bool individual) {
    return GridColumnKeys(individual, ageClass.UsedDisciplineCount(), ageClass.HasHlw());
}

}  // namespace vivure
