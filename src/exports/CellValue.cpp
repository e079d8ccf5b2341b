#include "exports/CellValue.h"

#include <array>

#include "model/Participant.h"
#include "output/CellTexts.h"

namespace vivure {
namespace {

enum class KeyKind { kText, kPlace, kTotal, kTime, kPenalty, kPoints, kHeat, kLane, kHlw };

struct KeyEntry {
    const char* key;  // the discipline keys are followed by their number
    KeyKind kind;
};
constexpr std::array<KeyEntry, 6> kFixedKeys = {{
    {"PLATZ", KeyKind::kPlace},
    {"GESAMTPKT", KeyKind::kTotal},
    {"HLW", KeyKind::kHlw},
    {"GLIEDERUNG", KeyKind::kText},
    {"JAHRGANG", KeyKind::kText},
    {"NAME", KeyKind::kText},
}};
constexpr std::array<KeyEntry, 5> kDisciplineKeys = {{
    {"ZEIT", KeyKind::kTime},
    {"STRAFPKT", KeyKind::kPenalty},
    {"PUNKTE", KeyKind::kPoints},
    {"LAUF", KeyKind::kHeat},
    {"BAHN", KeyKind::kLane},
}};

// Keys not in the tables (VORNAME, MANNSCHAFT, unknown ones) are texts.
KeyKind KindOfKey(std::string_view key, int& discipline) {
    for (const KeyEntry& entry : kFixedKeys)
        if (key == entry.key) return entry.kind;
    for (const KeyEntry& entry : kDisciplineKeys) {
        const std::string_view word = entry.key;
        if (key.size() == word.size() + 1 && key.substr(0, word.size()) == word && key.back() >= '1' &&
            key.back() <= '5') {
            discipline = key.back() - '0';
            return entry.kind;
        }
    }
    return KeyKind::kText;
}

CellValue Typed(CellKind kind, int64_t number, std::string text) { return {kind, number, std::move(text)}; }

}  // namespace

CellValue ParticipantCellValue(const Participant& p, std::string_view key) {
    std::string text = ParticipantCellText(p, key);
    int n = 0;
    const KeyKind kind = KindOfKey(key, n);
    // An empty grid cell stays empty (no place for a total of 0, a state
    // code that has no text).
    if (text.empty()) return {};
    switch (kind) {
        case KeyKind::kText: return Typed(CellKind::kText, 0, std::move(text));
        case KeyKind::kPlace:
            return Typed(p.IsOutOfCompetition() ? CellKind::kText : CellKind::kPlace, p.Place(), std::move(text));
        case KeyKind::kTotal: return Typed(CellKind::kHundredths, p.TotalPoints(), std::move(text));
        case KeyKind::kTime:
            // A damaged negative time has no time value; its text is the grid's.
            return Typed(p.Time(n) >= 0 ? CellKind::kTime : CellKind::kText, p.Time(n), std::move(text));
        case KeyKind::kPenalty:
            return Typed(p.Penalty(n) >= 0 ? CellKind::kWhole : CellKind::kText, p.Penalty(n), std::move(text));
        case KeyKind::kPoints: return Typed(CellKind::kHundredths, p.Penalty(n) < 0 ? 0 : p.Points(n), std::move(text));
        case KeyKind::kHeat: return Typed(CellKind::kWhole, p.Heat(n), std::move(text));
        case KeyKind::kLane: return Typed(CellKind::kWhole, p.Lane(n), std::move(text));
        case KeyKind::kHlw:
            return Typed(p.HlwPoints() >= 0 ? CellKind::kHundredths : CellKind::kText, p.HlwPoints(), std::move(text));
    }
    return {};
}

}  // namespace vivure
