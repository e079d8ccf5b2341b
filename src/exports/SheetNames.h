#pragma once
// Worksheet names that Excel and LibreOffice accept: 1 to 31 characters,
// none of []:*?/\, no apostrophe at either end, unique whatever the case,
// and not Excel's reserved "History".
#include <string>
#include <string_view>
#include <vector>

namespace vivure {

constexpr std::size_t kSheetNameLength = 31;

class SheetNames {
public:
    // A valid name not yet given out, as close to the wanted one as it can
    // be; the fallback stands in for a name with nothing left. UTF-8 out.
    std::string Claim(std::u32string_view wanted, std::u32string_view fallback);

private:
    bool Taken(std::u32string_view name) const;
    std::vector<std::u32string> given_;  // case-folded
};

}  // namespace vivure
