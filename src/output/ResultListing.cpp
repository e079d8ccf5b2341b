#include "output/ResultListing.h"

#include "foundation/RaceTimeText.h"
#include "foundation/Text.h"
#include "foundation/TextHelpers.h"
#include "model/Competition.h"
#include "model/Scoring.h"
#include "output/BestMark.h"
#include "output/CellTexts.h"

namespace vivure {

namespace {

// Column widths of a participant line; the heading texts line up with them.
constexpr int kPlaceWidth = 2;
constexpr int kPointsWidth = 8;
constexpr int kBranchWidth = 6;
constexpr int kYearWidth = 2;
constexpr int kNameWidth = 20;
constexpr int kTeamWidth = 31;
constexpr int kHlwWidth = 7;
constexpr int kPenaltyWidth = 4;
constexpr int kStatusWidth = 5;
constexpr int kDisciplinePointsWidth = 7;

constexpr const char* kEmptyPlace = "    ";
constexpr const char* kOutOfCompetitionPlace = "AK  ";
constexpr const char* kVoidDisciplinePoints = "  0,00";

constexpr const char* kHeadingStart = "Pl.  GesamtP. Glied. ";
constexpr const char* kHeadingYear = "Jg ";
constexpr const char* kHeadingHlw = "    HLW ";

// The age class of the line, or null when position or line number is out of range.
const AgeClass* LineAgeClass(const Competition& competition, int position, int line) {
    if (position < 0 || position >= competition.Count()) return nullptr;
    const AgeClass* ageClass = competition.AgeClassAt(position);
    if (line < 0 || line > ageClass->Count()) return nullptr;
    return ageClass;
}

// The mark when marks are asked for, else the blank.
char ListingMark(bool withMarks, int32_t value, int32_t best, int32_t record, bool recordKnown) {
    return withMarks ? BestMark(value, best, record, recordKnown) : best_mark::kNone;
}

}  // namespace

std::string ListingLineBase(const Competition& competition, int ageClassPosition, int line, bool /*withDisciplines*/,
                            bool withMarks) {
    const AgeClass* ageClass = LineAgeClass(competition, ageClassPosition, line);
    if (ageClass == nullptr) return {};
    const bool individual = competition.IsIndividual();

    if (line == 0) {
        std::string text = kHeadingStart;
        if (individual)
            text += kHeadingYear + PadRight("Name", kNameWidth) + " " + PadRight("Vorname", kNameWidth) + " ";
        else
            text += PadRight("Mannschaft", kTeamWidth);
        if (ageClass->HasHlw()) text += kHeadingHlw;
        return CutText(text);
    }

    const Participant& p = *ageClass->ParticipantAt(line - 1);
    std::string text;
    if (p.TotalPoints() <= 0)
        text = kEmptyPlace;
    else if (p.IsOutOfCompetition())
        text = kOutOfCompetitionPlace;
    else
        text = PadLeft(IntegerText(p.Place()), kPlaceWidth) + ". ";

    const TotalEntryView total = ageClass->TotalEntry();
    text += ListingMark(withMarks, p.TotalPoints(), total.BestTotal(), total.RecordTotal(), total.RecordTotal() != 0);
    text += PadLeft(PointsText(p.TotalPoints(), 2), kPointsWidth) + " ";
    text += PadRight(p.BranchCode(), kBranchWidth) + " ";
    if (individual) {
        text += PadRight(BirthYearText(p), kYearWidth) + " ";
        text += PadRight(p.Name(), kNameWidth) + " ";
        text += PadRight(p.FirstName(), kNameWidth) + " ";
    } else {
        text += PadRight(p.TeamName(), kTeamWidth);
    }
    if (ageClass->HasHlw()) text += PadLeft(HlwText(p.HlwPoints(), 2), kHlwWidth) + " ";
    return CutText(text);
}

std::string ListingLineDisciplines(const Competition& competition, int ageClassPosition, int line, bool withDisciplines,
                                   bool withMarks) {
    const AgeClass* ageClass = LineAgeClass(competition, ageClassPosition, line);
    if (ageClass == nullptr || !withDisciplines) return {};
    const int disciplines = ageClass->UsedDisciplineCount();
    std::string text;

    if (line == 0) {
        for (int n = 1; n <= disciplines; ++n) {
            const std::string number = IntegerText(n);
            text += " Zeit " + number + " " + " Abz" + number + "  Pkt. " + number;
        }
        return CutText(text);
    }

    const Participant& p = *ageClass->ParticipantAt(line - 1);
    for (int n = 1; n <= disciplines; ++n) {
        text += " " + RaceTimeText(p.Time(n));
        const int16_t penalty = p.Penalty(n);
        if (penalty < 0) {
            text += " " + PadLeft(StatusText(penalty), kStatusWidth) + " " + kVoidDisciplinePoints;
            continue;
        }
        const RecordEntryView entry = ageClass->Entry(n);
        const DisciplineView discipline = ageClass->Discipline(n);
        text += " " + PadLeft(IntegerText(penalty), kPenaltyWidth);
        // Best and record are converted for every mark, whether it is shown
        // or not: a faulty formula reports each time, like every evaluation.
        const int32_t best = DisciplinePoints(entry.BestTime(), entry.BestPenalty(), discipline);
        const int32_t record = DisciplinePoints(entry.RecordTime(), entry.RecordPenalty(), discipline);
        text += ListingMark(withMarks, p.Points(n), best, record, entry.RecordTime() != 0);
        text += PadLeft(PointsText(p.Points(n), 2), kDisciplinePointsWidth);
    }
    return CutText(text);
}

std::string ListingLine(const Competition& competition, int ageClassPosition, int line, bool withDisciplines,
                        bool withMarks) {
    return CutText(ListingLineBase(competition, ageClassPosition, line, withDisciplines, withMarks) +
                   ListingLineDisciplines(competition, ageClassPosition, line, withDisciplines, withMarks));
}

}  // namespace vivure
