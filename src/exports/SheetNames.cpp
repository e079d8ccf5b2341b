/*
 * Turns wanted worksheet names into valid ones that differ from each other. Claim cleans the
 * wanted name, or the fallback when nothing is left, numbers it until Taken finds it free, and
 * stores its folded form for the calls to come.
 */
#include "exports/SheetNames.h"

#include <algorithm>

#include "exports/ExportText.h"

namespace vivure {
namespace {

// In lower case, because Taken compares it with the folded name.
constexpr std::u32string_view kReserved = U"history";

struct Substitute {
    char32_t forbidden;
    char32_t replacement;
};
constexpr Substitute kSubstitutes[] = {
    {U'[', U'('}, {U']', U')'}, {U':', U'-'}, {U'*', U'-'}, {U'?', U'-'}, {U'/', U'-'}, {U'\\', U'-'},
};

// The case folding of the Latin letters that code page 850 can hold.
char32_t Folded(char32_t c) {
    if (c >= U'A' && c <= U'Z') return c + 0x20;
    // Adds 0x20 as for ASCII, so Ä (0xC4) becomes ä (0xE4); 0xD7 is the multiplication sign and
    // has no lower case.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;
    return c;
}

std::u32string Fold(std::u32string_view name) {
    std::u32string folded(name);
    std::transform(folded.begin(), folded.end(), folded.begin(), Folded);
    return folded;
}

std::u32string Cleaned(std::u32string_view wanted) {
    std::u32string name(wanted.substr(0, kSheetNameLength));
    for (char32_t& c : name)
        for (const Substitute& s : kSubstitutes)
            if (c == s.forbidden) c = s.replacement;
    while (!name.empty() && name.front() == U'\'') name.erase(name.begin());
    while (!name.empty() && name.back() == U'\'') name.pop_back();
    return name;
}

std::u32string Numbered(std::u32string_view base, int number) {
    std::u32string suffix = U" (";
    for (const char c : std::to_string(number)) suffix += static_cast<char32_t>(c);
    suffix += U')';
    // The suffix counts towards the 31 characters: " (2)" leaves 27 for the base, " (10)" leaves
    // 26.
    std::u32string name(base.substr(0, kSheetNameLength - suffix.size()));
    while (!name.empty() && name.back() == U'\'') name.pop_back();
    return name + suffix;
}

}  // namespace

bool SheetNames::Taken(std::u32string_view name) const {
    const std::u32string folded = Fold(name);
    return folded == kReserved || std::find(given_.begin(), given_.end(), folded) != given_.end();
}

std::string SheetNames::Claim(std::u32string_view wanted, std::u32string_view fallback) {
    std::u32string base = Cleaned(wanted);
    if (base.empty()) base = Cleaned(fallback);
    std::u32string name = base;
    // Numbers start at 2, so a second "Lauf" becomes "Lauf (2)"; each try starts from the base,
    // not from the last try.
    for (int number = 2; name.empty() || Taken(name); ++number) name = Numbered(base, number);
    given_.push_back(Fold(name));
    return Utf8Of(name);
}

}  // namespace vivure
