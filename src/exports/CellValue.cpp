#include "exports/CellValue.h"

#include "model/Participant.h"

namespace vivure {

bool HasResultTime(const Participant& p, int n) { return p.Penalty(n) >= 0 && p.Time(n) != 0; }

bool HasResultPoints(const Participant& p, int n) { return p.Penalty(n) >= 0 && (p.Time(n) != 0 || p.Points(n) != 0); }

bool HoldsNumbers(CellColumn column) {
    using V = CellColumn::Value;
    switch (column.value) {
        case V::kNone:
        case V::kBranch:
        case V::kYear:
        case V::kName:
        case V::kFirstName: return false;
        case V::kPlace:
        case V::kTotal:
        case V::kHlw:
        case V::kTime:
        case V::kPenalty:
        case V::kPoints:
        case V::kHeat:
        case V::kLane: return true;
    }
    return false;
}

void FillParticipantCellValue(CellValue& value, const Participant& p, CellColumn column) {
    using V = CellColumn::Value;
    value.text.SetEnd(PutParticipantCellText(value.text.Room(), p, column));
    value.kind = CellKind::kEmpty;
    value.number = 0;
    // An empty grid cell stays empty (no place for a total of 0, a state
    // code that has no text).
    if (value.text.empty()) return;
    const int n = column.discipline;
    const auto set = [&value](CellKind kind, int64_t number) {
        value.kind = kind;
        value.number = number;
    };
    switch (column.value) {
        case V::kNone:
        case V::kBranch:
        case V::kYear:
        case V::kName:
        case V::kFirstName: set(CellKind::kText, 0); break;
        case V::kPlace: set(p.IsOutOfCompetition() ? CellKind::kText : CellKind::kPlace, p.Place()); break;
        case V::kTotal: set(CellKind::kHundredths, p.TotalPoints()); break;
        // A damaged negative time has no time value; its text is the grid's.
        // Where there is no time or no points the grid's "0:00,00" or "0,00"
        // stays the text only: the cell is left empty.
        case V::kTime:
            if (HasResultTime(p, n)) set(p.Time(n) > 0 ? CellKind::kTime : CellKind::kText, p.Time(n));
            break;
        case V::kPenalty: set(p.Penalty(n) >= 0 ? CellKind::kWhole : CellKind::kText, p.Penalty(n)); break;
        case V::kPoints:
            if (HasResultPoints(p, n)) set(CellKind::kHundredths, p.Points(n));
            break;
        case V::kHeat: set(CellKind::kWhole, p.Heat(n)); break;
        case V::kLane: set(CellKind::kWhole, p.Lane(n)); break;
        case V::kHlw: set(p.HlwPoints() >= 0 ? CellKind::kHundredths : CellKind::kText, p.HlwPoints()); break;
    }
}

CellValue ParticipantCellValue(const Participant& p, std::string_view key) {
    CellValue value;
    FillParticipantCellValue(value, p, CellColumnOfKey(key));
    return value;
}

}  // namespace vivure
