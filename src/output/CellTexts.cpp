/*
 * Maps column kinds to keys and widths, and keys to headings and cell texts. A grid turns a kind
 * into a key through SlotOfKind; CellColumnOfKey resolves the key once, and PutParticipantCellText
 * switches on the result to write the characters. The Put functions write no terminating zero,
 * check no room and return the end of their text, so calls can be chained. The functions returning
 * strings for points, penalties and HLW wrap them around a stack buffer, which keeps both forms
 * identical.
 */
#include "output/CellTexts.h"

#include <algorithm>
#include <array>
#include <utility>

#include "foundation/RaceTimeText.h"
#include "foundation/TextHelpers.h"
#include "model/AgeClass.h"
#include "model/Participant.h"

namespace vivure {
namespace {

// The key lacks the discipline number, which is appended as one digit: ZEIT for discipline 3 is
// ZEIT3.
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
// The position in this table is the column kind, so inserting an entry shifts the kinds of all
// later columns, the discipline columns included.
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

// An empty key with width 0 stands for a kind that has no column.
struct KindSlot {
    std::string key;
    int width = 0;
};

constexpr int kColumnsPerDiscipline = static_cast<int>(kDisciplineColumns.size());

int FixedColumnCount(bool individual) {
    return static_cast<int>(individual ? kIndividualColumns.size() : kTeamColumns.size());
}

// Kinds run through the fixed columns, then five per discipline slot, then HLW. For individuals,
// kind 12 has offset 12 - 6 = 6: 6 % 5 = 1 picks STRAFPKT and 6 / 5 + 1 = 2 the discipline, giving
// STRAFPKT2 with width 4.
KindSlot SlotOfKind(int kind, bool individual) {
    const int base = FixedColumnCount(individual);
    // Must come before the casts below, which would turn a negative kind into a huge index.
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
        // The key must be exactly one character longer than the word, so neither ZEIT nor ZEIT12
        // matches. A last character that is no digit falls outside the range tested next.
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

// An unknown code gives an empty text. No word may be longer than kStatusTextRoom, since callers
// size their buffers by it.
std::string_view StatusWord(int32_t code) {
    switch (code) {
        case state_code::kDisqualified: return "disq.";
        case state_code::kAbsentVoidsTotal:
        case state_code::kAbsent: return "n.a.";
        case state_code::kNotReached: return "n.er.";
        default: return {};
    }
}

}  // namespace

std::string ColumnKeyOfKind(int kind, bool individual) { return SlotOfKind(kind, individual).key; }
int ColumnWidthOfKind(int kind, bool individual) { return SlotOfKind(kind, individual).width; }

// Counts the columns shown, not the kinds: individuals with 3 disciplines and HLW have 6 + 15 + 1
// = 22.
int GridColumnCount(bool individual, int disciplines, bool withHlw) {
    return FixedColumnCount(individual) + kColumnsPerDiscipline * std::clamp(disciplines, 0, kDisciplineSlots) +
           (withHlw ? 1 : 0);
}

// Does not depend on the disciplines in use: 6 + 25 = 31 for individuals and 4 + 25 = 29 for
// teams. It must agree with the HLW case in SlotOfKind.
int HlwColumnKind(bool individual) { return FixedColumnCount(individual) + kDisciplineSlots * kColumnsPerDiscipline; }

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
    // Row 0 is the heading, so participant rows count from 1 while ParticipantAt counts from 0.
    if (row == 0) return HeadingText(key);
    if (row >= 1 && row <= ageClass.Count()) return ParticipantCellText(*ageClass.ParticipantAt(row - 1), key);
    return {};
}

std::string ParticipantCellText(const Participant& p, std::string_view key) {
    std::string text;
    AppendParticipantCellText(text, p, CellColumnOfKey(key));
    return text;
}

CellColumn CellColumnOfKey(std::string_view key) {
    using V = CellColumn::Value;
    // The team name is the record's first text, as the name is.
    constexpr std::array<std::pair<std::string_view, V>, 8> kFixed = {{
        {"PLATZ", V::kPlace},
        {"GESAMTPKT", V::kTotal},
        {"GLIEDERUNG", V::kBranch},
        {"JAHRGANG", V::kYear},
        {"NAME", V::kName},
        {"VORNAME", V::kFirstName},
        {"MANNSCHAFT", V::kName},
        {"HLW", V::kHlw},
    }};
    for (const auto& [word, value] : kFixed)
        if (key == word) return {value, 0};
    // Indexed by the result of DisciplineColumnOf, so the order must stay that of
    // kDisciplineColumns.
    constexpr std::array<V, kDisciplineColumns.size()> kInDiscipline = {V::kTime, V::kPenalty, V::kPoints, V::kHeat,
                                                                        V::kLane};
    int n = 0;
    const int column = DisciplineColumnOf(key, n);
    // An unknown key becomes kNone, which later writes nothing.
    if (column < 0) return {};
    return {kInDiscipline[static_cast<std::size_t>(column)], n};
}

void AppendParticipantCellText(std::string& out, const Participant& p, CellColumn column) {
    char text[kCellTextRoom];
    out.append(text, static_cast<std::size_t>(PutParticipantCellText(text, p, column) - text));
}

// A cell is written without bounds checks, so the room must hold the longest text of each sort.
// The extra character beside the integer is the full stop after a place.
static_assert(kCellTextRoom >= participant_layout::kTeamNameRoom && kCellTextRoom >= kPointsTextRoom &&
              kCellTextRoom >= kRaceTimeTextLength && kCellTextRoom >= kIntegerTextRoom + 1);

char* PutParticipantCellText(char* at, const Participant& p, CellColumn column) {
    const int n = column.discipline;
    const auto copy = [at](std::string_view text) { return std::copy(text.begin(), text.end(), at); };
    switch (column.value) {
        case CellColumn::Value::kNone: return at;
        case CellColumn::Value::kPlace:
            // Tested before the out-of-competition case, so without points the cell stays empty
            // and shows no "AK" either.
            if (p.TotalPoints() <= 0) return at;
            if (p.IsOutOfCompetition()) return copy("AK");
            at = PutInteger(at, p.Place());
            *at++ = '.';
            return at;
        case CellColumn::Value::kTotal: return PutPointsText(at, p.TotalPoints(), 2);
        case CellColumn::Value::kBranch: return copy(p.BranchCodeView());
        case CellColumn::Value::kYear: return copy(BirthYearView(p));
        case CellColumn::Value::kName: return copy(p.NameView());
        case CellColumn::Value::kFirstName: return copy(p.FirstNameView());
        case CellColumn::Value::kHlw: return PutHlwText(at, p.HlwPoints(), 2);
        case CellColumn::Value::kTime: return PutRaceTimeText(at, p.Time(n));
        case CellColumn::Value::kPenalty: return PutPenaltyText(at, p.Penalty(n));
        // With a status code in the penalty the cell shows zero, whatever points are stored; the
        // penalty column carries the status word.
        case CellColumn::Value::kPoints: return p.Penalty(n) < 0 ? copy("0,00") : PutPointsText(at, p.Points(n), 2);
        case CellColumn::Value::kHeat: return PutInteger(at, p.Heat(n));
        case CellColumn::Value::kLane: return PutInteger(at, p.Lane(n));
    }
    return at;
}

std::string PointsText(int32_t value, int decimals) {
    char text[kPointsTextRoom];
    return std::string(text, PutPointsText(text, value, decimals));
}

std::string StatusText(int32_t code) { return std::string(StatusWord(code)); }

std::string PenaltyText(int16_t penalty) {
    char text[kPenaltyTextRoom];
    return std::string(text, PutPenaltyText(text, penalty));
}

std::string HlwText(int32_t value, int decimals) {
    char text[kPointsTextRoom];
    return std::string(text, PutHlwText(text, value, decimals));
}

// Hundredths of a point with 0, 1 or 2 decimals; digits are cut, never rounded.
char* PutPointsText(char* at, int32_t value, int decimals) {
    // A damaged total can wrap below zero: its sign, then the digits of the whole value.
    const auto magnitude = static_cast<uint32_t>(value < 0 ? -int64_t{value} : int64_t{value});
    // The magnitude was negated in 64 bits, because -2147483648 has no positive counterpart in
    // int32_t.
    if (value < 0) *at++ = '-';
    at = PutDigits(at, magnitude / 100);
    const uint32_t fraction = magnitude % 100;
    if (decimals == 2) {
        *at++ = ',';
        return PutTwoDigits(at, fraction);
    }
    // One decimal, cut: 1299 becomes "12,9". Any count above 2 also ends here, while 0 or less
    // leaves the whole points alone, "12".
    if (decimals >= 1) {
        *at++ = ',';
        *at++ = static_cast<char>('0' + fraction / 10);
    }
    return at;
}

char* PutStatusText(char* at, int32_t code) {
    const std::string_view word = StatusWord(code);
    return std::copy(word.begin(), word.end(), at);
}

// Penalty and status share one number: from 0 up it is a penalty, below 0 a status code.
char* PutPenaltyText(char* at, int16_t penalty) {
    return penalty >= 0 ? PutInteger(at, penalty) : PutStatusText(at, penalty);
}

char* PutHlwText(char* at, int32_t value, int decimals) {
    // An HLW status is stored as the code times kHlwFactor; dividing restores the code that
    // StatusWord knows.
    return value >= 0 ? PutPointsText(at, value, decimals) : PutStatusText(at, value / state_code::kHlwFactor);
}

}  // namespace vivure
