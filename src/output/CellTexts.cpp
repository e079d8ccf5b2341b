#include "output/CellTexts.h"

#include <array>

#include "foundation/RaceTimeText.h"
#include "foundation/TextHelpers.h"
#include "model/AgeClass.h"
#include "model/Participant.h"

namespace vivure {
namespace {

struct DisciplineColumn {
    const char* key;
    const char* heading;
    int width;
};
// The five columns of every discipline, in column-kind order.
constexpr std::array<DisciplineColumn, 5> kDisciplineColumns = {{
    {"ZEIT", "Zeit", 7},
    {"STRAFPKT", "Abz", 4},
    {"PUNKTE", "Pkt", 8},
    {"LAUF", "Lauf", 5},
    {"BAHN", "Bahn", 5},
}};

struct FixedColumn {
    const char* key;
    int width;
};
constexpr std::array<FixedColumn, 6> kIndividualColumns = {
    {{"PLATZ", 3}, {"GESAMTPKT", 8}, {"GLIEDERUNG", 6}, {"JAHRGANG", 2}, {"NAME", 20}, {"VORNAME", 20}}};
constexpr std::array<FixedColumn, 4> kTeamColumns = {
    {{"PLATZ", 3}, {"GESAMTPKT", 8}, {"GLIEDERUNG", 6}, {"MANNSCHAFT", 30}}};
constexpr int kHlwWidth = 4;

struct SimpleHeading {
    const char* key;
    const char* heading;
};
constexpr std::array<SimpleHeading, 8> kHeadings = {{
    {"PLATZ", "Pl."},
    {"GESAMTPKT", "GesPkt"},
    {"GLIEDERUNG", "Glied."},
    {"JAHRGANG", "Jg"},
    {"NAME", "Name"},
    {"VORNAME", "Vorname"},
    {"MANNSCHAFT", "Mannschaft"},
    {"HLW", "HLW"},
}};

struct KindSlot {
    std::string key;
    int width = 0;
};

constexpr int kColumnsPerDiscipline = static_cast<int>(kDisciplineColumns.size());

KindSlot SlotOfKind(int kind, bool individual) {
    const int base = static_cast<int>(individual ? kIndividualColumns.size() : kTeamColumns.size());
    if (kind < 0) return {};
    if (kind < base) {
        const FixedColumn& c = individual ? kIndividualColumns[static_cast<std::size_t>(kind)]
                                          : kTeamColumns[static_cast<std::size_t>(kind)];
        return {c.key, c.width};
    }
    const int offset = kind - base;
    if (offset < kDisciplineSlots * kColumnsPerDiscipline) {
        const DisciplineColumn& c = kDisciplineColumns[static_cast<std::size_t>(offset % kColumnsPerDiscipline)];
        return {std::string(c.key) + IntegerText(offset / kColumnsPerDiscipline + 1), c.width};
    }
    if (offset == kDisciplineSlots * kColumnsPerDiscipline) return {"HLW", kHlwWidth};
    return {};
}

// The discipline column of a key such as ZEIT3: its index and number, or -1.
int DisciplineColumnOf(std::string_view key, int& number) {
    for (std::size_t i = 0; i < kDisciplineColumns.size(); ++i) {
        const std::string_view word = kDisciplineColumns[i].key;
        if (key.size() == word.size() + 1 && key.substr(0, word.size()) == word) {
            const int digit = key.back() - '0';
            if (digit >= 1 && digit <= kDisciplineSlots) {
                number = digit;
                return static_cast<int>(i);
            }
        }
    }
    return -1;
}

// Hundredths of a point with 0, 1 or 2 decimals; digits are cut, never rounded.
std::string PointsTextOfMagnitude(uint32_t value, int decimals) {
    const std::string whole = IntegerText(static_cast<int32_t>(value / 100));
    std::string fraction = IntegerText(static_cast<int32_t>(value % 100));
    if (fraction.size() == 1) fraction = "0" + fraction;
    std::string text = whole;
    if (decimals >= 1) text += "," + fraction.substr(0, 1);
    if (decimals == 2) text += fraction.substr(1, 1);
    return text;
}

}  // namespace

std::string ColumnKeyOfKind(int kind, bool individual) { return SlotOfKind(kind, individual).key; }
int ColumnWidthOfKind(int kind, bool individual) { return SlotOfKind(kind, individual).width; }

std::string HeadingText(std::string_view key) {
    for (const auto& h : kHeadings)
        if (key == h.key) return h.heading;
    int number = 0;
    const int column = DisciplineColumnOf(key, number);
    if (column >= 0)
        return std::string(kDisciplineColumns[static_cast<std::size_t>(column)].heading) + IntegerText(number);
    return {};
}

std::string AgeClassCellText(const AgeClass& ageClass, int row, std::string_view key) {
    if (row == 0) return HeadingText(key);
    if (row >= 1 && row <= ageClass.Count()) return ParticipantCellText(*ageClass.ParticipantAt(row - 1), key);
    return {};
}

std::string ParticipantCellText(const Participant& p, std::string_view key) {
    if (key == "PLATZ") {
        if (p.TotalPoints() <= 0) return {};
        return p.IsOutOfCompetition() ? std::string("AK") : IntegerText(p.Place()) + ".";
    }
    if (key == "GESAMTPKT") return PointsText(p.TotalPoints(), 2);
    if (key == "GLIEDERUNG") return p.BranchCode();
    if (key == "JAHRGANG") return BirthYearText(p);
    if (key == "NAME") return p.Name();
    if (key == "VORNAME") return p.FirstName();
    if (key == "MANNSCHAFT") return p.TeamName();
    if (key == "HLW") return HlwText(p.HlwPoints(), 2);
    int n = 0;
    switch (DisciplineColumnOf(key, n)) {
        case 0: return RaceTimeText(p.Time(n));
        case 1: return PenaltyText(p.Penalty(n));
        case 2: return p.Penalty(n) < 0 ? std::string("0,00") : PointsText(p.Points(n), 2);
        case 3: return IntegerText(p.Heat(n));
        case 4: return IntegerText(p.Lane(n));
        default: return {};
    }
}

std::string PointsText(int32_t value, int decimals) {
    if (value >= 0) return PointsTextOfMagnitude(static_cast<uint32_t>(value), decimals);
    // A damaged total can wrap below zero: its sign, then the digits of the whole value.
    return "-" + PointsTextOfMagnitude(static_cast<uint32_t>(-int64_t{value}), decimals);
}

std::string StatusText(int32_t code) {
    switch (code) {
        case state_code::kDisqualified: return "disq.";
        case state_code::kAbsentVoidsTotal:
        case state_code::kAbsent: return "n.a.";
        case state_code::kNotReached: return "n.er.";
        default: return {};
    }
}

std::string PenaltyText(int16_t penalty) { return penalty >= 0 ? IntegerText(penalty) : StatusText(penalty); }

std::string HlwText(int32_t value, int decimals) {
    return value >= 0 ? PointsText(value, decimals) : StatusText(value / state_code::kHlwFactor);
}

}  // namespace vivure
