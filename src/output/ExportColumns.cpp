/*
 * Describes the shared export columns by number and builds a participant's texts for them.
 * ExportFieldAt works out a column's name and dBASE shape from three tables, while ExportRow::Fill
 * writes the texts one after another into a single buffer and notes where each starts and how long
 * it is. Both rely on the same column positions, so a change in a table's order must be matched in
 * Fill. The views that ExportRow::Text returns point into that buffer and are good only until the
 * next Fill.
 */
#include "output/ExportColumns.h"

#include <algorithm>

#include "foundation/RaceTimeText.h"
#include "foundation/TextHelpers.h"
#include "model/Participant.h"
#include "output/CellTexts.h"

namespace vivure {
namespace {

struct FixedField {
    const char* individualName;
    const char* teamName;
    char type;
    uint8_t individualLength;
    uint8_t teamLength;
    uint8_t decimals;
};

struct DisciplineField {
    const char* word;  // followed by the discipline number
    char type;
    uint8_t length;
    uint8_t decimals;
};

constexpr std::size_t kFirstDisciplineColumn = 7;

constexpr std::array<FixedField, kFirstDisciplineColumn> kLeadingFields = {{
    {"NAME", "ORTSGRUPPE", 'C', 20, 30, 0},
    {"VORNAME", "ZUSATZ", 'C', 20, 21, 0},
    {"GEBDATUM", "TEILN", 'C', 10, 5, 0},
    {"GESAMTPKT", "GESAMTPKT", 'N', 8, 8, 2},
    {"PLATZ", "PLATZ", 'N', 5, 5, 0},
    {"ALTERSKL", "ALTERSKL", 'C', 30, 30, 0},
    {"GLIEDERUNG", "GLIEDERUNG", 'C', 5, 5, 0},
}};

constexpr std::array<DisciplineField, 5> kDisciplineFields = {{
    {"ZEIT", 'C', 7, 0},
    {"ABZUG", 'N', 5, 0},
    {"PUNKTE", 'N', 8, 2},
    {"LAUF", 'N', 5, 0},
    {"BAHN", 'N', 5, 0},
}};

// Five disciplines of five columns follow the seven leading ones, so this is 7 + 5 * 5 = 32, and
// the HLW columns take 32 to 34.
constexpr std::size_t kFirstHlwColumn = kFirstDisciplineColumn + kDisciplineSlots * kDisciplineFields.size();

constexpr std::array<FixedField, 3> kHlwFields = {{
    {"HLW", "HLW", 'N', 8, 8, 2},
    {"HLWZEIT", "HLWZEIT", 'C', 5, 5, 0},
    {"HLWBAHN", "HLWBAHN", 'N', 4, 4, 0},
}};

// Stops the build when a table or the number of discipline slots changes without
// kExportColumnCount, which sizes the arrays of ExportRow.
static_assert(kFirstHlwColumn + kHlwFields.size() == kExportColumnCount);

ExportField FromFixed(const FixedField& f, bool individual) {
    return {individual ? f.individualName : f.teamName, f.type, individual ? f.individualLength : f.teamLength,
            f.decimals};
}

}  // namespace

// The remainder picks the discipline field and the quotient the discipline: column 13 has offset
// 6, so 6 % 5 = 1 picks ABZUG and 6 / 5 + 1 = 2 makes it ABZUG2. A column past the last gives an
// empty name with length 0 instead of reading outside the tables.
ExportField ExportFieldAt(std::size_t column, bool individual) {
    if (column < kFirstDisciplineColumn) return FromFixed(kLeadingFields[column], individual);
    if (column < kFirstHlwColumn) {
        const std::size_t offset = column - kFirstDisciplineColumn;
        const DisciplineField& f = kDisciplineFields[offset % kDisciplineFields.size()];
        const int n = static_cast<int>(offset / kDisciplineFields.size()) + 1;
        return {f.word + IntegerText(n), f.type, f.length, f.decimals};
    }
    if (column < kExportColumnCount) return FromFixed(kHlwFields[column - kFirstHlwColumn], individual);
    return {"", 'C', 0, 0};
}

namespace {

namespace pl = participant_layout;

// Every text of a row at its longest: the record's texts at their rooms,
// the numbers at theirs.
constexpr std::size_t kRowRoom = pl::kTeamNameRoom + std::max(pl::kFirstNameRoom, pl::kAdditionRoom) +
                                 pl::kBirthDateRoom + kPointsTextRoom + kIntegerTextRoom + pl::kAgeClassNameRoom +
                                 pl::kBranchCodeRoom +
                                 kDisciplineSlots *
                                     (kRaceTimeTextLength + kPenaltyTextRoom + kPointsTextRoom + 2 * kIntegerTextRoom) +
                                 kPointsTextRoom + kTimeTextRoom + kIntegerTextRoom;
// Starts and lengths are stored as uint16_t, and no real length may equal kNone, which is
// UINT16_MAX.
static_assert(kRowRoom < UINT16_MAX);

char* Copy(std::string_view text, char* to) { return std::copy(text.begin(), text.end(), to); }

}  // namespace

// The buffer gets its full size once. Fill writes through raw pointers without checking the room,
// so a longer text or a new column has to be added to kRowRoom first.
ExportRow::ExportRow() : buffer_(kRowRoom, ' ') {}

void ExportRow::Fill(const Participant& p, bool individual) {
    char* const first = buffer_.data();
    char* at = first;
    std::size_t next = 0;
    // Writes column c's text at the end of the row; the columns before it
    // that got none have none.
    auto cell = [&](std::size_t c, auto put) {
        // For a team, column 2 is skipped, so the call for column 3 finds next at 2 and marks it
        // kNone, wiping what an earlier row left there. This needs ascending column numbers and a
        // call for the last column, since nothing marks the columns after the final call.
        for (; next < c; ++next) lengths_[next] = kNone;
        char* const end = put(at);
        starts_[c] = static_cast<uint16_t>(at - first);
        lengths_[c] = static_cast<uint16_t>(end - at);
        at = end;
        next = c + 1;
    };
    cell(0, [&](char* to) { return Copy(p.NameView(), to); });  // the team name in a team competition
    cell(1, [&](char* to) { return Copy(individual ? p.FirstNameView() : p.AdditionView(), to); });
    if (individual) cell(2, [&](char* to) { return Copy(p.BirthDateView(), to); });
    cell(3, [&](char* to) { return PutPointsText(to, p.TotalPoints(), 2); });
    // The place as a number: no "AK" for those out of competition.
    cell(4, [&](char* to) { return PutInteger(to, p.Place()); });
    cell(5, [&](char* to) { return Copy(p.AgeClassNameView(), to); });
    cell(6, [&](char* to) { return Copy(p.BranchCodeView(), to); });
    // All five disciplines, whatever the age class uses; the stored points
    // also under a negative penalty.
    for (int n = 1; n <= kDisciplineSlots; ++n) {
        const std::size_t c = kFirstDisciplineColumn + static_cast<std::size_t>(n - 1) * kDisciplineFields.size();
        cell(c + 0, [&](char* to) { return PutRaceTimeText(to, p.Time(n)); });
        cell(c + 1, [&](char* to) { return PutPenaltyText(to, p.Penalty(n)); });
        cell(c + 2, [&](char* to) { return PutPointsText(to, p.Points(n), 2); });
        cell(c + 3, [&](char* to) { return PutInteger(to, p.Heat(n)); });
        cell(c + 4, [&](char* to) { return PutInteger(to, p.Lane(n)); });
    }
    cell(kFirstHlwColumn + 0, [&](char* to) { return PutHlwText(to, p.HlwPoints(), 2); });
    cell(kFirstHlwColumn + 1, [&](char* to) { return PutTimeText(to, p.HlwTime()); });
    cell(kFirstHlwColumn + 2, [&](char* to) { return PutInteger(to, p.HlwLane()); });
}

}  // namespace vivure
