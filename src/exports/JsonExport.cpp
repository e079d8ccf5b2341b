#include "exports/JsonExport.h"

#include <array>
#include <string>

#include <nlohmann/json.hpp>

#include "exports/ExportText.h"
#include "exports/GridColumns.h"
#include "foundation/Stream.h"
#include "foundation/TextHelpers.h"
#include "model/Competition.h"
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
    {-1, "disqualified"},
    {-2, "notStarted"},
    {-3, "notStartedTotalKept"},
    {-4, "notFinished"},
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

Json Mark(char mark) {
    const char* word = WordOf(kMarkWords, mark, nullptr);
    return word != nullptr ? Json(word) : Json(nullptr);
}

// A penalty or an HLW value below 0 is a state: its word and its grid text.
void PutState(Json& into, int32_t code) {
    into["state"] = WordOf(kStateWords, code, kUnknownState);
    into["stateText"] = ExportText(StatusText(code));
}

void PutNoState(Json& into) {
    into["state"] = nullptr;
    into["stateText"] = nullptr;
}

Json Performance(int32_t time, int16_t penalty, const DisciplineView& discipline) {
    return Json{{"time", Hundredths(time)},
                {"penalty", penalty},
                {"points", Hundredths(DisciplinePoints(time, penalty, discipline))}};
}

Json Settings(const Competition& c) {
    Json settings;
    settings["title"] = ExportText(c.Title());
    settings["organiser"] = ExportText(c.Organiser());
    settings["host"] = ExportText(c.Host());
    settings["dateText"] = ExportText(c.DateText());
    settings["venue"] = ExportText(c.Venue());
    settings["kind"] = c.IsIndividual() ? "individual" : "team";
    settings["lanes"] = int32_t{c.LanesIndex()} + kFewestLanes;
    settings["poolLength"] = nullptr;
    for (const PoolLength& length : kPoolLengths)
        if (length.index == c.PoolLengthIndex()) settings["poolLength"] = length.metres;
    settings["participantCount"] = c.TotalParticipants();
    return settings;
}

// Per discipline in use: the points of its best and its record, for the marks.
struct DisciplineMarks {
    int32_t best = 0;
    int32_t record = 0;
    bool recordKnown = false;
};

Json Discipline(const AgeClass& ageClass, int n, DisciplineMarks& marks) {
    const DisciplineView d = ageClass.Discipline(n);
    const RecordEntryRef entry = ageClass.Entry(n);
    Json discipline;
    discipline["number"] = n;
    discipline["name"] = ExportText(d.Name());
    discipline["scoring"] = WordOf(kScoringWords, d.Kind(), kUnknownScoring);
    discipline["parameters"] = d.Values();
    discipline["formula"] = ExportText(d.Formula());
    discipline["code"] = d.Code();
    discipline["ruleSet"] = ExportText(d.RuleSet());
    // Converted once per discipline: a faulty formula then reports twice,
    // not once for every participant.
    marks.recordKnown = entry.RecordTime() != 0;
    marks.record = DisciplinePoints(entry.RecordTime(), entry.RecordPenalty(), d);
    marks.best = DisciplinePoints(entry.BestTime(), entry.BestPenalty(), d);
    discipline["record"] = marks.recordKnown ? Performance(entry.RecordTime(), entry.RecordPenalty(), d) : Json(nullptr);
    discipline["best"] = entry.BestTime() != 0 ? Performance(entry.BestTime(), entry.BestPenalty(), d) : Json(nullptr);
    return discipline;
}

Json Result(const Participant& p, int n, const DisciplineMarks& marks) {
    Json result;
    result["discipline"] = n;
    result["time"] = Hundredths(p.Time(n));
    result["timeText"] = ExportText(RaceTimeText(p.Time(n)));
    const int16_t penalty = p.Penalty(n);
    if (penalty < 0) {
        result["penalty"] = nullptr;
        PutState(result, penalty);
    } else {
        result["penalty"] = penalty;
        PutNoState(result);
    }
    result["heat"] = p.Heat(n);
    result["lane"] = p.Lane(n);
    result["points"] = Hundredths(p.Points(n));
    result["mark"] = penalty < 0 ? Json(nullptr) : Mark(BestMark(p.Points(n), marks.best, marks.record, marks.recordKnown));
    return result;
}

Json Hlw(const Participant& p) {
    Json hlw;
    const int32_t points = p.HlwPoints();
    if (points < 0) {
        hlw["points"] = nullptr;
        PutState(hlw, points / 100);
    } else {
        hlw["points"] = Hundredths(points);
        PutNoState(hlw);
    }
    hlw["timeText"] = ExportText(TimeText(p.HlwTime()));
    hlw["lane"] = p.HlwLane();
    return hlw;
}

Json ParticipantEntry(const AgeClass& ageClass, const Participant& p, bool individual,
                      const std::vector<DisciplineMarks>& marks) {
    Json participant;
    participant["name"] = ExportText(p.Name());
    if (individual) {
        participant["firstName"] = ExportText(p.FirstName());
        participant["birthDateText"] = ExportText(p.BirthDateText());
    } else {
        participant["addition"] = ExportText(p.Addition());
    }
    participant["branchCode"] = ExportText(p.BranchCode());
    participant["female"] = p.IsFemale();
    participant["outOfCompetition"] = p.IsOutOfCompetition();
    participant["frontGroup"] = p.IsFrontGroup();
    Json results = Json::array();
    for (std::size_t k = 0; k < marks.size(); ++k) results.push_back(Result(p, static_cast<int>(k) + 1, marks[k]));
    participant["results"] = std::move(results);
    participant["hlw"] = Hlw(p);
    participant["totalPoints"] = Hundredths(p.TotalPoints());
    participant["place"] = p.Place();
    participant["placeText"] = ExportText(ParticipantCellText(p, "PLATZ"));
    const TotalEntryRef total = ageClass.TotalEntry();
    participant["totalMark"] =
        Mark(BestMark(p.TotalPoints(), total.BestTotal(), total.RecordTotal(), total.RecordTotal() != 0));
    return participant;
}

Json AgeClassEntry(const AgeClass& ageClass, bool individual) {
    Json entry;
    entry["name"] = ExportText(ageClass.Name());
    entry["birthYearFrom"] = ageClass.BirthYearFrom();
    entry["birthYearTo"] = ageClass.BirthYearTo();
    const int16_t flags = ageClass.Flags();
    entry["female"] = (flags & age_class_flags::kFemale) != 0;
    entry["withHlw"] = (flags & age_class_flags::kWithHlw) != 0;
    entry["frontGroupOrdering"] = (flags & age_class_flags::kFrontGroupOrdering) != 0;
    entry["nameOrdering"] = (flags & age_class_flags::kNameOrdering) != 0;
    std::vector<DisciplineMarks> marks(static_cast<std::size_t>(DisciplinesInUse(ageClass)));
    Json disciplines = Json::array();
    for (std::size_t k = 0; k < marks.size(); ++k)
        disciplines.push_back(Discipline(ageClass, static_cast<int>(k) + 1, marks[k]));
    entry["disciplines"] = std::move(disciplines);
    const TotalEntryRef total = ageClass.TotalEntry();
    entry["totalRecord"] = total.RecordTotal() != 0 ? Json(Hundredths(total.RecordTotal())) : Json(nullptr);
    entry["bestTotal"] = Hundredths(total.BestTotal());
    Json participants = Json::array();
    for (int i = 0; i < ageClass.Count(); ++i)
        participants.push_back(ParticipantEntry(ageClass, *ageClass.ParticipantAt(i), individual, marks));
    entry["participants"] = std::move(participants);
    return entry;
}

Json MedalTable(const BranchCollection& branches) {
    Json table = Json::array();
    for (int i = 0; i < branches.Count(); ++i) {
        const Branch& b = *branches.BranchAt(i);
        table.push_back(Json{{"place", b.MedalPlace()},
                             {"code", ExportText(b.Code())},
                             {"name", ExportText(b.Name())},
                             {"starters", b.Starters()},
                             {"gold", b.Gold()},
                             {"silver", b.Silver()},
                             {"bronze", b.Bronze()}});
    }
    return table;
}

}  // namespace

bool ExportJson(const Competition& competition, Stream& stream) {
    std::string text;
    try {
        Json document;
        document["format"] = kFormatName;
        document["formatVersion"] = kFormatVersion;
        document["generator"] = kGenerator;
        document["competition"] = Settings(competition);
        Json ageClasses = Json::array();
        for (int a = 0; a < competition.Count(); ++a)
            ageClasses.push_back(AgeClassEntry(*competition.AgeClassAt(a), competition.IsIndividual()));
        document["ageClasses"] = std::move(ageClasses);
        document["medalTable"] = MedalTable(competition.Branches());
        text = document.dump(2) + "\n";
    } catch (const nlohmann::json::exception&) {
        // Only text that is not UTF-8 could get here, and ExportText makes none.
        return false;
    }
    stream.Write(text.data(), text.size());
    return true;
}

}  // namespace vivure
