/*
 * Builds the grid's column list from the kind of competition, the disciplines in use and the HLW
 * flag. The overloads for an age class read the last two from it and pass them on. The key lists
 * are taken from the full columns, so both keep the same order.
 */
#include "output/GridColumns.h"

#include "model/AgeClass.h"
#include "output/CellTexts.h"

namespace vivure {

std::vector<GridColumn> GridColumnsOf(bool individual, int disciplines, bool withHlw) {
    const int count = GridColumnCount(individual, disciplines, withHlw);
    std::vector<GridColumn> columns;
    columns.reserve(static_cast<std::size_t>(count));
    for (int c = 0; c < count; ++c) {
        // Position and kind agree except for HLW, which comes right after the last discipline
        // shown, however many there are.
        const int kind = withHlw && c == count - 1 ? HlwColumnKind(individual) : c;
        columns.push_back({ColumnKeyOfKind(kind, individual), ColumnWidthOfKind(kind, individual)});
    }
    return columns;
}

std::vector<GridColumn> GridColumnsOf(const AgeClass& ageClass, bool individual) {
    return GridColumnsOf(individual, ageClass.UsedDisciplineCount(), ageClass.HasHlw());
}

std::vector<std::string> GridColumnKeys(bool individual, int disciplines, bool withHlw) {
    std::vector<std::string> keys;
    for (GridColumn& column : GridColumnsOf(individual, disciplines, withHlw)) keys.push_back(std::move(column.key));
    return keys;
}

std::vector<std::string> GridColumnKeys(const AgeClass& ageClass, bool individual) {
    return GridColumnKeys(individual, ageClass.UsedDisciplineCount(), ageClass.HasHlw());
}

}  // namespace vivure
