#include "exports/JsonExport.h"

#include <array>
#include <string>

#include <nlohmann/json.hpp>

#include "exports/ExportText.h"
#include "exports/GridColumns.h"
#include "foundation/RaceTimeText.h"
#include "foundation/Stream.h"
#include "foundation/TextHelpers.h"
#include "model/Competition.h"
#include "model/MedalTable.h"
#include "model/Scoring.h"
#include "output/BestMark.h"
#include "output/CellTexts.h"

namespace vivure {
namespace {

// Keys stay in the order they are written, the order the schema lists.
using Json = nlohmann::ordered_json;

constexpr const char* kFormatName = "vivure-results";
constexpr int kFormatVersion = 1;
constexpr const char* kGenerator = "LX Dateibetrachter";
constexpr int kFewestLanes = 3;

template <typename Code>
struct Word {
    Code code;
    const char* word;
};

constexpr std::array<Word<int32_t>, 4> kStateWords = {{
    {state_code::kDisqualified, "disqualified"},
    {state_code::kAbsentVoidsTotal, "absentVoidsTotal"},
    {state_code::kAbsent, "absent"},
    {state_code::kNotReached, "notReached"},
}};
constexpr const char* kUnknownState = "unknown";

constexpr std::array<Word<char>, 4> kMarkWords = {{
    {best_mark::kBelowRecord, "competitionBest"},
    {best_mark::kRecordEqualled, "recordEqualled"},
    {best_mark::kNewRecord, "newRecord"},
    {best_mark::kNoRecordKnown, "bestWithoutRecord"},
}};

constexpr std::array<Word<int16_t>, 3> kScoringWords = {{
    {scoring_kind::kFormula, "formula"},
    {scoring_kind::kCurve, "curve"},
    {scoring_kind::kLinear, "linear"},
}};
constexpr const char* kUnknownScoring = "unknown";

struct PoolLength {
    int16_t index;
    int metres;
};
constexpr std::array<PoolLength, 2> kPoolLengths = {{{0, 25}, {1, 50}}};

template <typename Code, std::size_t N>
const char* WordOf(const std::array<Word<Code>, N>& words, Code code, const char* otherwise) {
    for (const auto& w : words)
        if (w.code == code) return w.word;
    return otherwise;
}

double Hundredths(int64_t value) { return static_cast<double>(value) / 100; }

// An object's fields in the order they are added, with room made once:
// growing the field list of every object would cost more than the rest.
class Fields {
public:
    explicit Fields(std::size_t count) { fields_.reserve(count); }
    Fields& Add(const char* key, Json value) {
        fields_.emplace_back(key, std::move(value));
        return *this;
    }
    Json Object() { return Json(std::move(fields_)); }

private:
    Json::object_t fields_;
};

Json Mark(char mark) {
    const char* word = WordOf(kMarkWords, mark, nullptr);
    return word != nullptr ? Json(word) : Json(nullptr);
}

// A penalty or an HLW value below 0 is a state: its word and its grid text.
void AddState(Fields& fields, bool isState, int32_t code) {
    if (isState)
        fields.Add("state", WordOf(kStateWords, code, kUnknownState)).Add("stateText", ExportText(StatusText(code)));
    else
        fields.Add("state", nullptr).Add("stateText", nullptr);
}

Json Performance(int32_t time, int16_t penalty, const DisciplineView& discipline) {
    return Fields(3)
        .Add("time", Hundredths(time))
        .Add("penalty", penalty)
        .Add("points", Hundredths(DisciplinePoints(time, penalty, discipline)))
        .Object();
}

Json Settings(const Competition& c) {
    Json poolLength = nullptr;
    for (const PoolLength& length : kPoolLengths)
        if (length.index == c.PoolLengthIndex()) poolLength = length.metres;
    return Fields(9)
        .Add("title", ExportText(c.Title()))
        .Add("organiser", ExportText(c.Organiser()))
        .Add("host", ExportText(c.Host()))
        .Add("dateText", ExportText(c.DateText()))
        .Add("venue", ExportText(c.Venue()))
        .Add("kind", c.IsIndividual() ? "individual" : "team")
        .Add("lanes", int32_t{c.LanesIndex()} + kFewestLanes)
        .Add("poolLength", std::move(poolLength))
        .Add("participantCount", c.TotalParticipants())
        .Object();
}

// Per discipline in use: the points of its best and its record, for the marks.
struct DisciplineMarks {
    int32_t best = 0;
    int32_t record = 0;
    bool recordKnown = false;
};

Json Discipline(const AgeClass& ageClass, int n, DisciplineMarks& marks) {
    const DisciplineView d = ageClass.Discipline(n);
    const RecordEntryView entry = ageClass.Entry(n);
    // Converted once per discipline: a faulty formula then reports twice,
    // not once for every participant.
    marks.recordKnown = entry.RecordTime() != 0;
    marks.record = DisciplinePoints(entry.RecordTime(), entry.RecordPenalty(), d);
    marks.best = DisciplinePoints(entry.BestTime(), entry.BestPenalty(), d);
    return Fields(9)
        .Add("number", n)
        .Add("name", ExportText(d.Name()))
        .Add("scoring", WordOf(kScoringWords, d.Kind(), kUnknownScoring))
        .Add("parameters", d.Values())
        .Add("formula", ExportText(d.Formula()))
        .Add("code", d.Code())
        .Add("ruleSet", ExportText(d.RuleSet()))
        .Add("record", marks.recordKnown ? Performance(entry.RecordTime(), entry.RecordPenalty(), d) : Json(nullptr))
        .Add("best", entry.BestTime() != 0 ? Performance(entry.BestTime(), entry.BestPenalty(), d) : Json(nullptr))
        .Object();
}

Json Result(const Participant& p, int n, const DisciplineMarks& marks) {
    const int16_t penalty = p.Penalty(n);
    const bool isState = penalty < 0;
    Fields result(10);
    result.Add("discipline", n)
        .Add("time", Hundredths(p.Time(n)))
        .Add("timeText", ExportText(RaceTimeText(p.Time(n))))
        .Add("penalty", isState ? Json(nullptr) : Json(penalty));
    AddState(result, isState, penalty);
    return result.Add("heat", p.Heat(n))
        .Add("lane", p.Lane(n))
        .Add("points", Hundredths(p.Points(n)))
        .Add("mark", isState ? Json(nullptr) : Mark(BestMark(p.Points(n), marks.best, marks.record, marks.recordKnown)))
        .Object();
}

Json Hlw(const Participant& p) {
    const int32_t points = p.HlwPoints();
    const bool isState = points < 0;
    Fields hlw(5);
    hlw.Add("points", isState ? Json(nullptr) : Json(Hundredths(points)));
    AddState(hlw, isState, points / state_code::kHlwFactor);
    return hlw.Add("timeText", ExportText(TimeText(p.HlwTime()))).Add("lane", p.HlwLane()).Object();
}

Json ParticipantEntry(const AgeClass& ageClass, const Participant& p, bool individual,
                      const std::vector<DisciplineMarks>& marks) {
    Fields participant(13);
    participant.Add("name", ExportText(p.Name()));
    if (individual)
        participant.Add("firstName", ExportText(p.FirstName())).Add("birthDateText", ExportText(p.BirthDateText()));
    else
        participant.Add("addition", ExportText(p.Addition()));
    Json results = Json::array();
    for (std::size_t k = 0; k < marks.size(); ++k) results.push_back(Result(p, static_cast<int>(k) + 1, marks[k]));
    const TotalEntryView total = ageClass.TotalEntry();
    return participant.Add("branchCode", ExportText(p.BranchCode()))
        .Add("female", p.IsFemale())
        .Add("outOfCompetition", p.IsOutOfCompetition())
        .Add("frontGroup", p.IsFrontGroup())
        .Add("results", std::move(results))
        .Add("hlw", Hlw(p))
        .Add("totalPoints", Hundredths(p.TotalPoints()))
        .Add("place", p.Place())
        .Add("placeText", ExportText(ParticipantCellText(p, "PLATZ")))
        .Add("totalMark",
             Mark(BestMark(p.TotalPoints(), total.BestTotal(), total.RecordTotal(), total.RecordTotal() != 0)))
        .Object();
}

Json AgeClassEntry(const AgeClass& ageClass, bool individual) {
    std::vector<DisciplineMarks> marks(static_cast<std::size_t>(ageClass.UsedDisciplineCount()));
    Json disciplines = Json::array();
    for (std::size_t k = 0; k < marks.size(); ++k)
        disciplines.push_back(Discipline(ageClass, static_cast<int>(k) + 1, marks[k]));
    Json participants = Json::array();
    for (int i = 0; i < ageClass.Count(); ++i)
        participants.push_back(ParticipantEntry(ageClass, *ageClass.ParticipantAt(i), individual, marks));
    const int16_t flags = ageClass.Flags();
    const TotalEntryView total = ageClass.TotalEntry();
    return Fields(11)
        .Add("name", ExportText(ageClass.Name()))
        .Add("birthYearFrom", ageClass.BirthYearFrom())
        .Add("birthYearTo", ageClass.BirthYearTo())
        .Add("female", (flags & age_class_flags::kFemale) != 0)
        .Add("withHlw", (flags & age_class_flags::kWithHlw) != 0)
        .Add("frontGroupOrdering", (flags & age_class_flags::kFrontGroupOrdering) != 0)
        .Add("nameOrdering", (flags & age_class_flags::kNameOrdering) != 0)
        .Add("disciplines", std::move(disciplines))
        .Add("totalRecord", total.RecordTotal() != 0 ? Json(Hundredths(total.RecordTotal())) : Json(nullptr))
        .Add("bestTotal", Hundredths(total.BestTotal()))
        .Add("participants", std::move(participants))
        .Object();
}

Json MedalTable(const BranchCollection& branches) {
    Json table = Json::array();
    for (int i = 0; i < branches.Count(); ++i) {
        const Branch& b = *branches.BranchAt(i);
        table.push_back(Fields(7)
                            .Add("place", b.MedalPlace())
                            .Add("code", ExportText(b.Code()))
                            .Add("name", ExportText(b.Name()))
                            .Add("starters", b.Starters())
                            .Add("gold", b.Gold())
                            .Add("silver", b.Silver())
                            .Add("bronze", b.Bronze())
                            .Object());
    }
    return table;
}

}  // namespace

bool ExportJson(const Competition& competition, Stream& stream) {
    std::string text;
    try {
        Json ageClasses = Json::array();
        for (int a = 0; a < competition.Count(); ++a)
            ageClasses.push_back(AgeClassEntry(*competition.AgeClassAt(a), competition.IsIndividual()));
        const Json document = Fields(6)
                                  .Add("format", kFormatName)
                                  .Add("formatVersion", kFormatVersion)
                                  .Add("generator", kGenerator)
                                  .Add("competition", Settings(competition))
                                  .Add("ageClasses", std::move(ageClasses))
                                  .Add("medalTable", MedalTable(*MedalTableOf(competition)))
                                  .Object();
        text = document.dump();
        text += '\n';
    } catch (const nlohmann::json::exception&) {
        // Only text that is not UTF-8 could get here, and ExportText makes none.
        return false;
    }
    stream.Write(text.data(), text.size());
    return true;
}

}  // namespace vivure
