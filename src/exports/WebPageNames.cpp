#include "exports/WebPageNames.h"

#include <array>
#include <set>

#include "foundation/CodePage850.h"
#include "model/Competition.h"

namespace vivure {
namespace {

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

const char* SpellingOf(char32_t letter) {
    for (const auto& s : kSpellings)
        if (s.letter == letter) return s.spelling;
    return nullptr;
}

}  // namespace

std::string PageStemOf(const std::string& cp850Name) {
    std::string stem;
    bool gap = false;  // a run of other characters becomes one "-"
    auto add = [&](const std::string& part) {
        if (gap && !stem.empty()) stem += '-';
        gap = false;
        stem += part;
    };
    for (const char byte : cp850Name) {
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
    if (stem.size() > kLongestStem) stem.resize(kLongestStem);
    while (!stem.empty() && stem.back() == '-') stem.pop_back();
    return stem.empty() ? kStemOfNoName : stem;
}

std::vector<std::string> AgeClassPageNames(const Competition& competition) {
    std::set<std::string> taken = {"index", "anzeige"};
    std::vector<std::string> names;
    for (int a = 0; a < competition.Count(); ++a) {
        const std::string stem = PageStemOf(competition.AgeClassAt(a)->Name());
        std::string name = stem;
        for (int n = 2; !taken.insert(name).second; ++n) name = stem + "-" + std::to_string(n);
        names.push_back(name + kPageExtension);
    }
    return names;
}

}  // namespace vivure
