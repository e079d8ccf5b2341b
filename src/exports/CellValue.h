#pragma once
// A grid cell as a typed value: what the spreadsheet exports write as a
// number, and what stays the grid's text (a state, "AK", a name).
#include <algorithm>
#include <array>
#include <cstdint>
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

// The grid's text of a cell (code page 850), held in the value itself: the
// cells of a row are filled again and again, without an allocation.
class CellText {
public:
    CellText() = default;
    // Cut to kCellTextRoom characters.
    explicit CellText(std::string_view text) {
        SetEnd(std::copy_n(text.begin(), std::min(text.size(), kCellTextRoom), chars_.data()));
    }

    std::string_view View() const { return {chars_.data(), size_}; }
    operator std::string_view() const { return View(); }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    char* begin() { return chars_.data(); }
    char* end() { return chars_.data() + size_; }
    friend bool operator==(const CellText& text, std::string_view other) { return text.View() == other; }

    // Room for kCellTextRoom characters to write the text into, and the end
    // of what was written.
    char* Room() { return chars_.data(); }
    void SetEnd(const char* end) { size_ = static_cast<uint8_t>(end - chars_.data()); }

private:
    std::array<char, kCellTextRoom> chars_{};
    uint8_t size_ = 0;
};

struct CellValue {
    CellKind kind = CellKind::kEmpty;
    // The model's value behind the cell, also where a state text is shown.
    int64_t number = 0;
    CellText text;
};

// A discipline's time exists where it was swum without a state ("disq.",
// "n.a.", "n.er.") and a time was taken; its points where it was swum
// without a state and has a time or points. Otherwise the typed exports
// leave them out rather than write a 0 that sorts before every real time.
bool HasResultTime(const Participant& participant, int discipline);
bool HasResultPoints(const Participant& participant, int discipline);

// Whether the column's cells are numbers where they are not a state or "AK".
bool HoldsNumbers(CellColumn column);

// The cell of a column looked up once (CellColumnOfKey) for all the rows of
// a class; the value's text keeps its room from row to row.
void FillParticipantCellValue(CellValue& value, const Participant& participant, CellColumn column);
CellValue ParticipantCellValue(const Participant& participant, std::string_view key);

}  // namespace vivure
