#pragma once
// The 35 columns that the Excel and the dBASE export share: their names,
// the dBASE field shapes, and a participant's texts for them.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace vivure {

class Participant;

constexpr std::size_t kExportColumnCount = 35;

struct ExportField {
    std::string name;
    char type;  // dBASE: 'C' character, 'N' numeric
    uint8_t length;
    uint8_t decimals;
};

ExportField ExportFieldAt(std::size_t column, bool individual);

// A team has no value in column 2 (its heading still names it).
using ExportRow = std::array<std::optional<std::string>, kExportColumnCount>;
ExportRow ExportTexts(const Participant& participant, bool individual);

}  // namespace vivure
