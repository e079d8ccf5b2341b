#include "exports/SheetNames.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

#include "exports/ExportText.h"

namespace vivure {
namespace {

std::u32string Characters(const std::string& cp850) { return ExportCharacters(cp850); }

// One workbook's names, claimed in this order.
TEST(SheetNames, MadeValidAndUnique) {
    struct Case {
        std::string wanted;    // code page 850
        std::string expected;  // UTF-8
    };
    const std::string x31(31, 'x');
    const std::vector<Case> cases = {
        {"Medaillenspiegel", "Medaillenspiegel"},
        {"Medaillenspiegel", "Medaillenspiegel (2)"},
        {"AK 13/14w", "AK 13-14w"},
        {"[Senioren]: a*b?c\\d", "(Senioren)- a-b-c-d"},
        {"AK 12", "AK 12"},
        {"ak 12", "ak 12 (2)"},
        {"AK 12", "AK 12 (3)"},
        {"\x9A"
         "ber 30",
         "\xC3\x9C"
         "ber 30"},  // Über 30
        {"\x81"
         "BER 30",
         "\xC3\xBC"
         "BER 30 (2)"},  // üBER 30: the same name without case
        {"History", "History (2)"},
        {"'Gast'", "Gast"},
        {"''", "Altersklasse"},
        {"", "Altersklasse (2)"},
        {x31 + "yz", x31},
        {x31, std::string(27, 'x') + " (2)"},
        {std::string(30, 'a') + "'b", std::string(30, 'a')},
        {"Zeile\x01"
         "Ende",
         "Zeile\xEF\xBF\xBD"
         "Ende"},
    };
    SheetNames names;
    for (const Case& c : cases) EXPECT_EQ(names.Claim(Characters(c.wanted), U"Altersklasse"), c.expected) << c.wanted;
}

// Whatever a damaged file holds, every name obeys the rules of both programs.
TEST(SheetNames, RandomNamesObeyTheRules) {
    std::mt19937 random(7);
    SheetNames names;
    std::set<std::u32string> folded;
    for (int i = 0; i < 400; ++i) {
        std::string wanted(random() % 40, ' ');
        for (char& c : wanted) c = static_cast<char>(i % 3 == 0 ? "/[]:*?\\'aA"[random() % 10] : random() % 256);
        const std::string name = names.Claim(Characters(wanted), U"Altersklasse");
        std::u32string characters;
        for (std::size_t k = 0; k < name.size(); ++k)
            if ((static_cast<unsigned char>(name[k]) & 0xC0) != 0x80) characters += U'.';
        EXPECT_GE(characters.size(), 1u) << wanted;
        EXPECT_LE(characters.size(), kSheetNameLength) << name;
        EXPECT_EQ(name.find_first_of("[]:*?/\\"), std::string::npos) << name;
        EXPECT_NE(name.front(), '\'');
        EXPECT_NE(name.back(), '\'');
        // Unique without regard to case: ASCII lower case is enough for these.
        std::u32string lower;
        for (const char c : name) lower += static_cast<char32_t>(std::tolower(static_cast<unsigned char>(c)));
        EXPECT_TRUE(folded.insert(lower).second) << name;
    }
}

}  // namespace
}  // namespace vivure
