#include "output/ResultListing.h"

#include <algorithm>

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

// A line put together in room of its own and added to the caller's buffer
// once, cut to the longest a line may be. Every field is padded or cut to
// its width, so a line stays far below the room; what would not fit is
// left out rather than written past it.
class LineRoom {
public:
    static constexpr std::size_t kRoom = 512;
    // A number or other short text of at most room characters, written by put.
    template <class Writer>
    void Put(std::size_t room, Writer put) {
        if (Left() >= room) end_ = put(end_);
    }
    void Put(std::string_view text) {
        const std::size_t n = std::min(text.size(), Left());
        end_ = std::copy_n(text.data(), n, end_);
    }
    void Put(char c) {
        if (Left() > 0) *end_++ = c;
    }
    // Where the next field begins.
    char* Mark() const { return end_; }
    // The field from the mark on, filled with spaces or cut to the width.
    void PadRight(char* field, int width) {
        char* const limit = field + Width(field, width);
        if (end_ > limit) end_ = limit;
        while (end_ < limit) *end_++ = ' ';
    }
    // The same with the spaces in front; a longer field keeps its end.
    void PadLeft(char* field, int width) {
        const std::size_t w = Width(field, width);
        const auto length = static_cast<std::size_t>(end_ - field);
        if (length >= w) {
            std::copy(end_ - w, end_, field);
        } else {
            std::copy_backward(field, end_, field + w);
            std::fill_n(field, w - length, ' ');
        }
        end_ = field + w;
    }
    void AppendTo(std::string& out) const {
        out.append(chars_, std::min(static_cast<std::size_t>(end_ - chars_), kMaxTextLength));
    }

private:
    std::size_t Left() const { return kRoom - static_cast<std::size_t>(end_ - chars_); }
    // The width of a field from there on, as far as the room reaches.
    std::size_t Width(const char* field, int width) const {
        const auto w = static_cast<std::size_t>(width < 0 ? 0 : width);
        return std::min(w, kRoom - static_cast<std::size_t>(field - chars_));
    }

    char chars_[kRoom];
    char* end_ = chars_;
};

}  // namespace

std::string ListingLineBase(const Competition& competition, int ageClassPosition, int line, bool withDisciplines,
                            bool withMarks) {
    std::string text;
    AppendListingLineBase(text, competition, ageClassPosition, line, withDisciplines, withMarks);
    return text;
}

std::string ListingLineDisciplines(const Competition& competition, int ageClassPosition, int line, bool withDisciplines,
                                   bool withMarks) {
    std::string text;
    AppendListingLineDisciplines(text, competition, ageClassPosition, line, withDisciplines, withMarks);
    return text;
}

std::string ListingLine(const Competition& competition, int ageClassPosition, int line, bool withDisciplines,
                        bool withMarks) {
    std::string text;
    AppendListingLine(text, competition, ageClassPosition, line, withDisciplines, withMarks);
    return text;
}

void AppendListingLineBase(std::string& out, const Competition& competition, int ageClassPosition, int line,
                           bool /*withDisciplines*/, bool withMarks) {
    const AgeClass* ageClass = LineAgeClass(competition, ageClassPosition, line);
    if (ageClass == nullptr) return;
    const bool individual = competition.IsIndividual();
    LineRoom text;
    char* field = nullptr;

    if (line == 0) {
        text.Put(kHeadingStart);
        if (individual) {
            text.Put(kHeadingYear);
            field = text.Mark();
            text.Put("Name");
            text.PadRight(field, kNameWidth);
            text.Put(' ');
            field = text.Mark();
            text.Put("Vorname");
            text.PadRight(field, kNameWidth);
            text.Put(' ');
        } else {
            field = text.Mark();
            text.Put("Mannschaft");
            text.PadRight(field, kTeamWidth);
        }
        if (ageClass->HasHlw()) text.Put(kHeadingHlw);
        text.AppendTo(out);
        return;
    }

    const Participant& p = *ageClass->ParticipantAt(line - 1);
    if (p.TotalPoints() <= 0) {
        text.Put(kEmptyPlace);
    } else if (p.IsOutOfCompetition()) {
        text.Put(kOutOfCompetitionPlace);
    } else {
        field = text.Mark();
        text.Put(kIntegerTextRoom, [&](char* at) { return PutInteger(at, p.Place()); });
        text.PadLeft(field, kPlaceWidth);
        text.Put(". ");
    }

    const TotalEntryView total = ageClass->TotalEntry();
    text.Put(ListingMark(withMarks, p.TotalPoints(), total.BestTotal(), total.RecordTotal(), total.RecordTotal() != 0));
    field = text.Mark();
    text.Put(kPointsTextRoom, [&](char* at) { return PutPointsText(at, p.TotalPoints(), 2); });
    text.PadLeft(field, kPointsWidth);
    text.Put(' ');
    field = text.Mark();
    text.Put(p.BranchCodeView());
    text.PadRight(field, kBranchWidth);
    text.Put(' ');
    if (individual) {
        field = text.Mark();
        text.Put(BirthYearView(p));
        text.PadRight(field, kYearWidth);
        text.Put(' ');
        field = text.Mark();
        text.Put(p.NameView());
        text.PadRight(field, kNameWidth);
        text.Put(' ');
        field = text.Mark();
        text.Put(p.FirstNameView());
        text.PadRight(field, kNameWidth);
        text.Put(' ');
    } else {
        field = text.Mark();
        text.Put(p.NameView());  // the team name
        text.PadRight(field, kTeamWidth);
    }
    if (ageClass->HasHlw()) {
        field = text.Mark();
        text.Put(kPointsTextRoom, [&](char* at) { return PutHlwText(at, p.HlwPoints(), 2); });
        text.PadLeft(field, kHlwWidth);
        text.Put(' ');
    }
    text.AppendTo(out);
}

void AppendListingLineDisciplines(std::string& out, const Competition& competition, int ageClassPosition, int line,
                                  bool withDisciplines, bool withMarks) {
    const AgeClass* ageClass = LineAgeClass(competition, ageClassPosition, line);
    if (ageClass == nullptr || !withDisciplines) return;
    const int disciplines = ageClass->UsedDisciplineCount();
    LineRoom text;
    char* field = nullptr;

    if (line == 0) {
        for (int n = 1; n <= disciplines; ++n) {
            const char digit = static_cast<char>('0' + n);
            text.Put(" Zeit ");
            text.Put(digit);
            text.Put("  Abz");
            text.Put(digit);
            text.Put("  Pkt. ");
            text.Put(digit);
        }
        text.AppendTo(out);
        return;
    }

    const Participant& p = *ageClass->ParticipantAt(line - 1);
    for (int n = 1; n <= disciplines; ++n) {
        text.Put(' ');
        text.Put(kRaceTimeTextLength, [&](char* at) { return PutRaceTimeText(at, p.Time(n)); });
        const int16_t penalty = p.Penalty(n);
        text.Put(' ');
        field = text.Mark();
        if (penalty < 0) {
            text.Put(kStatusTextRoom, [&](char* at) { return PutStatusText(at, penalty); });
            text.PadLeft(field, kStatusWidth);
            text.Put(' ');
            text.Put(kVoidDisciplinePoints);
            continue;
        }
        const RecordEntryView entry = ageClass->Entry(n);
        const DisciplineView discipline = ageClass->Discipline(n);
        text.Put(kIntegerTextRoom, [&](char* at) { return PutInteger(at, penalty); });
        text.PadLeft(field, kPenaltyWidth);
        // A formula's best and record are converted for every mark, whether
        // it is shown or not: a faulty one reports each time, like every
        // evaluation. Other points are converted only where the mark needs them.
        const bool formula = discipline.Kind() == scoring_kind::kFormula;
        int32_t best = 0;
        if (formula || withMarks) best = BestPoints(*ageClass, n);
        int32_t record = 0;
        if (formula || (withMarks && p.Points(n) == best && best > 0))
            record = DisciplinePoints(entry.RecordTime(), entry.RecordPenalty(), discipline);
        text.Put(ListingMark(withMarks, p.Points(n), best, record, entry.RecordTime() != 0));
        field = text.Mark();
        text.Put(kPointsTextRoom, [&](char* at) { return PutPointsText(at, p.Points(n), 2); });
        text.PadLeft(field, kDisciplinePointsWidth);
    }
    text.AppendTo(out);
}

void AppendListingLine(std::string& out, const Competition& competition, int ageClassPosition, int line,
                       bool withDisciplines, bool withMarks) {
    const std::size_t start = out.size();
    AppendListingLineBase(out, competition, ageClassPosition, line, withDisciplines, withMarks);
    AppendListingLineDisciplines(out, competition, ageClassPosition, line, withDisciplines, withMarks);
    if (out.size() - start > kMaxTextLength) out.resize(start + kMaxTextLength);
}

}  // namespace vivure
