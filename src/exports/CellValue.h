#pragma once
// A grid cell as a typed value: what the spreadsheet exports write as a
// number, and what stays the grid's text (a state, "AK", a name).
#include <cstdint>
#include <string>
#include <string_view>

#include "output/CellTexts.h"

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

// The cell of a column looked up once (CellColumnOfKey) for all the rows of
// a class; the value's text keeps its room from row to row.
void FillParticipantCellValue(CellValue& value, const Participant& participant, CellColumn column);
CellValue ParticipantCellValue(const Participant& participant, std::string_view key);

}  // namespace vivure
