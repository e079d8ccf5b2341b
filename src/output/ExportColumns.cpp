#include "output/ExportColumns.h"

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

constexpr std::size_t kFirstHlwColumn = kFirstDisciplineColumn + kDisciplineSlots * kDisciplineFields.size();

constexpr std::array<FixedField, 3> kHlwFields = {{
    {"HLW", "HLW", 'N', 8, 8, 2},
    {"HLWZEIT", "HLWZEIT", 'C', 5, 5, 0},
    {"HLWBAHN", "HLWBAHN", 'N', 4, 4, 0},
}};

static_assert(kFirstHlwColumn + kHlwFields.size() == kExportColumnCount);

ExportField FromFixed(const FixedField& f, bool individual) {
    return {individual ? f.individualName : f.teamName, f.type, individual ? f.individualLength : f.teamLength,
            f.decimals};
}

}  // namespace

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

ExportRow ExportTexts(const Participant& p, bool individual) {
    ExportRow row;
    row[0] = individual ? p.Name() : p.TeamName();
    row[1] = individual ? p.FirstName() : p.Addition();
    if (individual) row[2] = p.BirthDateText();
    row[3] = PointsText(p.TotalPoints(), 2);
    // The place as a number: no "AK" for those out of competition.
    row[4] = IntegerText(p.Place());
    row[5] = p.AgeClassName();
    row[6] = p.BranchCode();
    // All five disciplines, whatever the age class uses; the stored points
    // also under a negative penalty.
    for (int n = 1; n <= kDisciplineSlots; ++n) {
        const std::size_t c = kFirstDisciplineColumn + static_cast<std::size_t>(n - 1) * kDisciplineFields.size();
        row[c + 0] = RaceTimeText(p.Time(n));
        row[c + 1] = PenaltyText(p.Penalty(n));
        row[c + 2] = PointsText(p.Points(n), 2);
        row[c + 3] = IntegerText(p.Heat(n));
        row[c + 4] = IntegerText(p.Lane(n));
    }
    row[kFirstHlwColumn + 0] = HlwText(p.HlwPoints(), 2);
    row[kFirstHlwColumn + 1] = TimeText(p.HlwTime());
    row[kFirstHlwColumn + 2] = IntegerText(p.HlwLane());
    return row;
}

}  // namespace vivure
