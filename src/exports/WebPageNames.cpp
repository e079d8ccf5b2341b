/*
 * Turns code page 850 names into page file names. LetterStemOf spells a name in plain letters,
 * PageStemOf or a prefix covers the case that nothing is left, and PageNamer adds a number where a
 * stem is taken. Names are unique only among those from the same PageNamer, and the order of calls
 * decides who gets the plain one.
 */
#include "exports/WebPageNames.h"

#include <array>
#include <string>

#include "foundation/CodePage850.h"
#include "model/Competition.h"

namespace vivure {
namespace {

// Holds for the stem from the name alone; a prefix, a number and the extension come on top, so 60
// characters can become "...-2.html" with 67.
constexpr std::size_t kLongestStem = 60;
constexpr const char* kStemOfNoName = "altersklasse";
constexpr const char* kPageExtension = ".html";

struct LetterSpelling {
    char32_t letter;
    const char* spelling;
};
// Letters of code page 850 beyond ASCII as a German reader would write them plainly.
constexpr std::array<LetterSpelling, 58> kSpellings = {{
    {U'ä', "ae"}, {U'ö', "oe"}, {U'ü', "ue"}, {U'ß', "ss"}, {U'Ä', "ae"}, {U'Ö', "oe"}, {U'Ü', "ue"}, {U'à', "a"},
    {U'á', "a"},  {U'â', "a"},  {U'ã', "a"},  {U'å', "a"},  {U'À', "a"},  {U'Á', "a"},  {U'Â', "a"},  {U'Ã', "a"},
    {U'Å', "a"},  {U'æ', "ae"}, {U'Æ', "ae"}, {U'ç', "c"},  {U'Ç', "c"},  {U'è', "e"},  {U'é', "e"},  {U'ê', "e"},
    {U'ë', "e"},  {U'È', "e"},  {U'É', "e"},  {U'Ê', "e"},  {U'Ë', "e"},  {U'ì', "i"},  {U'í', "i"},  {U'î', "i"},
    {U'ï', "i"},  {U'Ì', "i"},  {U'Í', "i"},  {U'Î', "i"},  {U'Ï', "i"},  {U'ñ', "n"},  {U'Ñ', "n"},  {U'ò', "o"},
    {U'ó', "o"},  {U'ô', "o"},  {U'õ', "o"},  {U'ø', "o"},  {U'Ò', "o"},  {U'Ó', "o"},  {U'Ô', "o"},  {U'Õ', "o"},
    {U'Ø', "o"},  {U'ù', "u"},  {U'ú', "u"},  {U'û', "u"},  {U'Ù', "u"},  {U'Ú', "u"},  {U'Û', "u"},  {U'ý', "y"},
    {U'ÿ', "y"},  {U'Ý', "y"},
}};

// Null tells LetterStemOf to treat the character as a gap.
const char* SpellingOf(char32_t letter) {
    for (const auto& s : kSpellings)
        if (s.letter == letter) return s.spelling;
    return nullptr;
}

// The letters and digits of a name, runs of anything else as one "-"; may be empty.
std::string LetterStemOf(const std::string& cp850Name) {
    // "AK 12/Männer" becomes "ak-12-maenner". The "-" is written only when a further letter or
    // digit follows, so none stands at the start.
    std::string stem;
    bool gap = false;  // a run of other characters becomes one "-"
    auto add = [&](const std::string& part) {
        if (gap && !stem.empty()) stem += '-';
        gap = false;
        stem += part;
    };
    for (const char byte : cp850Name) {
        // The cast matters where char is signed: bytes from 0x80 on would otherwise be negative.
        const char32_t c = Cp850ToUnicode(static_cast<uint8_t>(byte));
        if ((c >= U'a' && c <= U'z') || (c >= U'0' && c <= U'9'))
            add(std::string(1, static_cast<char>(c)));
        else if (c >= U'A' && c <= U'Z')
            add(std::string(1, static_cast<char>(c - U'A' + U'a')));
        else if (const char* spelling = SpellingOf(c))
            add(spelling);
        else
            gap = true;
    }
    // The stem is pure ASCII by now, so the cut splits no character, but it can fall right behind
    // a "-", which is then removed.
    if (stem.size() > kLongestStem) stem.resize(kLongestStem);
    while (!stem.empty() && stem.back() == '-') stem.pop_back();
    return stem;
}

}  // namespace

std::string PageStemOf(const std::string& cp850Name) {
    const std::string stem = LetterStemOf(cp850Name);
    return stem.empty() ? kStemOfNoName : stem;
}

// The overview, the scoreboard and the data files beside the pages: an age
// class's data file takes its page's stem, which must never be one of theirs.
PageNamer::PageNamer() : taken_{"index", "anzeige", "stand", "neueste", "ergebnisse"} {}

// Stores stems without the extension and uses the given one as it is. Numbered names count as
// taken too: after "offen" twice, a class called "offen-2" gets "offen-2-2.html".
std::string PageNamer::Take(const std::string& stem) {
    std::string name = stem;
    for (int n = 2; !taken_.insert(name).second; ++n) name = stem + "-" + std::to_string(n);
    return name + kPageExtension;
}

// Several names without letters or digits share the prefix and are told apart by number.
std::string PageNamer::Take(const char* prefix, const std::string& cp850Name) {
    const std::string stem = LetterStemOf(cp850Name);
    return Take(stem.empty() ? std::string(prefix) : std::string(prefix) + "-" + stem);
}

// Removes the extension only at the very end; any other name comes back unchanged.
std::string StemOfPage(const std::string& pageName) {
    const std::size_t length = std::char_traits<char>::length(kPageExtension);
    if (pageName.size() >= length && pageName.compare(pageName.size() - length, length, kPageExtension) == 0)
        return pageName.substr(0, pageName.size() - length);
    return pageName;
}

// Starts with a fresh PageNamer, so the same classes in the same order give the same names each
// time.
std::vector<std::string> AgeClassPageNames(const Competition& competition) {
    PageNamer namer;
    std::vector<std::string> names;
    for (int a = 0; a < competition.Count(); ++a)
        names.push_back(namer.Take(PageStemOf(competition.AgeClassAt(a)->Name())));
    return names;
}

}  // namespace vivure
