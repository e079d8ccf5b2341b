/*
 * Finds the columns that belong to each discipline and reads a row's result from them.
 * GroupColumnsOf is worked out once per table, and ResultOfGroup then applies it to each row. The
 * results are views into the row's cells, so the row must outlive them.
 */
#include "exports/WebTable.h"

#include <array>

namespace vivure {
namespace {

constexpr std::string_view kNoTime = "0:00,00";
constexpr std::string_view kNoPoints = "0,00";

// The member pointer lets one loop fill four different fields.
struct GroupKey {
    std::string_view prefix;
    int GroupColumns::*field;
};
constexpr std::array<GroupKey, 4> kGroupKeys = {{
    {"ZEIT", &GroupColumns::time},
    {"STRAFPKT", &GroupColumns::penalty},
    {"PUNKTE", &GroupColumns::points},
    {"ERGEBNIS", &GroupColumns::result},
}};

// A penalty is a whole number; anything else in its cell is a state.
bool IsWholeNumber(std::string_view text) {
    // One leading minus is allowed: "-5" is a number, "-" alone is not.
    if (!text.empty() && text.front() == '-') text.remove_prefix(1);
    if (text.empty()) return false;
    for (const char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

std::string_view CellAt(const WebRow& row, int column) {
    if (column < 0 || static_cast<std::size_t>(column) >= row.cells.size()) return {};
    return row.cells[static_cast<std::size_t>(column)].text;
}

}  // namespace

std::vector<GroupColumns> GroupColumnsOf(const WebTable& table) {
    std::vector<GroupColumns> groups(table.groups.size());
    for (std::size_t c = 0; c < table.columns.size(); ++c) {
        const WebColumn& column = table.columns[c];
        if (column.group < 0 || static_cast<std::size_t>(column.group) >= groups.size()) continue;
        // Only the start of the key counts, so "ZEIT2" is a time. Of two matching columns in a
        // group the later wins.
        for (const GroupKey& key : kGroupKeys)
            if (std::string_view(column.key).substr(0, key.prefix.size()) == key.prefix)
                groups[static_cast<std::size_t>(column.group)].*key.field = static_cast<int>(c);
    }
    return groups;
}

GroupResult ResultOfGroup(const WebRow& row, const GroupColumns& columns) {
    const std::string_view points = CellAt(row, columns.points);
    if (columns.result >= 0) return {CellAt(row, columns.result), points};
    const std::string_view penalty = CellAt(row, columns.penalty);
    // An empty penalty cell is no number either, so the row then gives neither result nor points.
    if (columns.penalty >= 0 && !IsWholeNumber(penalty)) return {penalty, {}};
    const std::string_view time = CellAt(row, columns.time);
    // "0:00,00" with "0,00" gives nothing; with "512,30" the points remain.
    if (time.empty() || time == kNoTime) return {{}, points == kNoPoints ? std::string_view{} : points};
    return {time, points};
}

}  // namespace vivure
