#pragma once
// What the print layout shows of each age class, as a digest, to reprint
// only the age classes that changed since a print (the viewer's print
// dialog, the converter's --changed-since).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vivure {

class Competition;

struct AgeClassDigest {
    uint64_t name = 0;  // of the age class's name; equal names are told apart by their order
    uint64_t rows = 0;  // of its birth years, column headings and every row's cell texts
};

struct PrintDigests {
    uint64_t competition = 0;                // of its title, date and kind: which competition it is
    std::vector<AgeClassDigest> ageClasses;  // in the competition's order
};

PrintDigests PrintDigestsOf(const Competition& competition);
// The positions in now of the age classes whose rows differ from those of
// the age class of the same name (the n-th of that name) in before, or
// that before does not have.
std::vector<int> ChangedAgeClasses(const PrintDigests& now, const PrintDigests& before);
// The remembered form: one line per age class ("NAME:ROWS" in hex) after
// the competition's; none when the text is not one made by PrintDigestsText.
std::string PrintDigestsText(const PrintDigests& digests);
std::optional<PrintDigests> PrintDigestsFromText(const std::string& text);

}  // namespace vivure
