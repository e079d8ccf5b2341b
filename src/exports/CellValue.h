#pragma once
// A grid cell as a typed value: what the spreadsheet exports write as a
// number, and what stays the grid's text (a state, "AK", a name).
#include <cstdint>
#include <string>
#include <string_view>

namespace vivure {

class Participant;

enum class CellKind {
    kEmpty,
    kText,
    kPlace,  // a whole number that the grid follows with "."
    kWhole,
    kHundredths,  // hundredths of a point
    kTime,        // hundredths of a second
};

struct CellValue {
    CellKind kind = CellKind::kEmpty;
    // The model's value behind the cell, also where a state text is shown.
    int64_t number = 0;
    std::string text;  // the grid's text, code page 850
};

CellValue ParticipantCellValue(const Participant& participant, std::string_view key);

}  // namespace vivure
