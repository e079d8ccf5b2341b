#pragma once
// The 35 columns that the Excel and the dBASE export share: their names,
// the dBASE field shapes, and a participant's texts for them.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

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

// A participant's texts for the columns, kept in one buffer that the next
// row reuses. A team has no value in column 2 (its heading still names it).
class ExportRow {
public:
    ExportRow();
    void Fill(const Participant& participant, bool individual);
    bool Has(std::size_t column) const { return lengths_[column] != kNone; }
    std::string_view Text(std::size_t column) const {
        return Has(column) ? std::string_view(buffer_.data() + starts_[column], lengths_[column]) : std::string_view();
    }

private:
    static constexpr uint16_t kNone = UINT16_MAX;

    std::string buffer_;  // room for the longest row, written in place
    std::array<uint16_t, kExportColumnCount> starts_{};
    std::array<uint16_t, kExportColumnCount> lengths_{};
};

}  // namespace vivure
