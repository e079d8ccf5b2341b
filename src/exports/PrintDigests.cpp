/*
 * Turns a competition into digests that can be kept as text and compared later, to find the age
 * classes whose printed content changed. PrintDigestsOf computes them, PrintDigestsText and
 * PrintDigestsFromText carry them to text and back, and ChangedAgeClasses compares two sets. It
 * looks at the age classes only, so comparing the competition digests is left to the caller.
 */
#include "exports/PrintDigests.h"

#include <array>
#include <cstdio>
#include <map>
#include <sstream>
#include <string_view>
#include <utility>

#include "foundation/TextHelpers.h"
#include "model/AgeClass.h"
#include "model/Competition.h"
#include "model/Participant.h"
#include "output/CellTexts.h"
#include "output/GridColumns.h"

namespace vivure {
namespace {

// FNV-1a: the digests only tell versions of the same file apart.
class Digest {
public:
    // Each text ends with a byte no model text holds, so that texts cannot run into each other.
    void Add(std::string_view text) {
        for (const char c : text) Byte(static_cast<uint8_t>(c));
        Byte(0);
    }
    uint64_t Value() const { return value_; }

private:
    void Byte(uint8_t byte) {
        // FNV-1a takes the xor before the multiplication, which wraps at 64 bits. Any change here
        // alters the digests, and remembered ones would no longer match.
        value_ ^= byte;
        value_ *= 0x100000001b3ULL;
    }
    uint64_t value_ = 0xcbf29ce484222325ULL;
};

uint64_t DigestOf(std::string_view text) {
    Digest digest;
    digest.Add(text);
    return digest.Value();
}

// Headings go in as well as cells, so a renamed or added column counts as a change even where no
// participant did. The order of the rows matters too.
uint64_t RowsDigest(const AgeClass& ageClass, bool individual) {
    Digest digest;
    digest.Add(IntegerText(ageClass.BirthYearFrom()));
    digest.Add(IntegerText(ageClass.BirthYearTo()));
    std::vector<CellColumn> columns;
    for (const std::string& key : GridColumnKeys(ageClass, individual)) {
        digest.Add(HeadingText(key));
        columns.push_back(CellColumnOfKey(key));
    }
    std::array<char, kCellTextRoom> room;
    for (int i = 0; i < ageClass.Count(); ++i)
        for (const CellColumn& column : columns) {
            // The buffer is reused for each cell; the returned end, not a terminator, gives the
            // text's length.
            const char* end = PutParticipantCellText(room.data(), *ageClass.ParticipantAt(i), column);
            digest.Add(std::string_view(room.data(), static_cast<std::size_t>(end - room.data())));
        }
    return digest.Value();
}

std::string Hex(uint64_t value) {
    // Sixteen digits and the terminating zero. Leading zeros are kept, so 255 gives
    // "00000000000000ff", the fixed width that FromHex insists on.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

std::optional<uint64_t> FromHex(std::string_view text) {
    if (text.size() != 16) return std::nullopt;
    uint64_t value = 0;
    for (const char c : text) {
        int digit = 0;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else
            return std::nullopt;
        // Sixteen digits of four bits fill the 64 exactly, so no digit is shifted out.
        value = value << 4 | static_cast<uint64_t>(digit);
    }
    return value;
}

}  // namespace

PrintDigests PrintDigestsOf(const Competition& competition) {
    PrintDigests digests;
    Digest identity;
    identity.Add(competition.Title());
    identity.Add(competition.DateText());
    identity.Add(competition.IsIndividual() ? "E" : "M");
    digests.competition = identity.Value();
    for (int k = 0; k < competition.Count(); ++k) {
        const AgeClass& ageClass = *competition.AgeClassAt(k);
        digests.ageClasses.push_back({DigestOf(ageClass.NameView()), RowsDigest(ageClass, competition.IsIndividual())});
    }
    return digests;
}

// If before has A, A, B with rows 1, 2, 3 and now has A, A, A with rows 1, 5, 2, the result is 1
// and 2: the second A differs and a third did not exist. Age classes found only in before are not
// reported.
std::vector<int> ChangedAgeClasses(const PrintDigests& now, const PrintDigests& before) {
    // (name, how many of that name came before) -> rows
    std::map<std::pair<uint64_t, int>, uint64_t> earlier;
    std::map<uint64_t, int> seen;
    for (const AgeClassDigest& a : before.ageClasses) earlier[{a.name, seen[a.name]++}] = a.rows;
    // Without this the count would go on from before, and the first A of now would be looked up as
    // a later one.
    seen.clear();
    std::vector<int> changed;
    for (std::size_t k = 0; k < now.ageClasses.size(); ++k) {
        const AgeClassDigest& a = now.ageClasses[k];
        const auto found = earlier.find({a.name, seen[a.name]++});
        if (found == earlier.end() || found->second != a.rows) changed.push_back(static_cast<int>(k));
    }
    return changed;
}

std::string PrintDigestsText(const PrintDigests& digests) {
    std::string text = Hex(digests.competition);
    for (const AgeClassDigest& a : digests.ageClasses) text += "\n" + Hex(a.name) + ":" + Hex(a.rows);
    return text;
}

std::optional<PrintDigests> PrintDigestsFromText(const std::string& text) {
    std::istringstream lines(text);
    std::string line;
    if (!std::getline(lines, line)) return std::nullopt;
    const std::optional<uint64_t> competition = FromHex(line);
    if (!competition) return std::nullopt;
    PrintDigests digests;
    digests.competition = *competition;
    while (std::getline(lines, line)) {
        const std::string_view view(line);
        // Sixteen digits, a colon and sixteen digits make 33. The size is tested first, so that
        // view[16] exists; an empty line between others or a "\r" at the end refuses the whole
        // text.
        if (view.size() != 33 || view[16] != ':') return std::nullopt;
        const std::optional<uint64_t> name = FromHex(view.substr(0, 16));
        const std::optional<uint64_t> rows = FromHex(view.substr(17));
        if (!name || !rows) return std::nullopt;
        digests.ageClasses.push_back({*name, *rows});
    }
    return digests;
}

}  // namespace vivure
