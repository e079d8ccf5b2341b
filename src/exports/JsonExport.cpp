/*
 * Writes a whole competition as one JSON object: its settings, the age classes with their
 * disciplines and participants, and the medal table. The writer is driven field by field, so the
 * order of the calls is the order in the output, and each key must be followed by its value.
 * Within an age class the disciplines go first, because writing them also works out the points of
 * best and record that the participants' marks are then judged by. Values that do not apply are
 * mostly written as null, so that their keys stay present.
 */
#include "exports/JsonExport.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "exports/CellValue.h"
#include "exports/ExportText.h"
#include "exports/JsonWriter.h"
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

constexpr const char* kFormatName = "vivure-results";
constexpr int kFormatVersion = 1;
constexpr const char* kGenerator = "LX Dateibetrachter";
// The file's lane index counts from this number: index 0 means 3 lanes, index 5 means 8.
constexpr int kFewestLanes = 3;

// Pairs a code of the model with the word that stands for it in the JSON. Readers of the export
// depend on these words.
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
// Written for a negative code that is not in the table, so that it still shows as a state.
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

// The first match wins. Otherwise may be nullptr, which is how Mark learns that there is no word.
template <typename Code, std::size_t N>
const char* WordOf(const std::array<Word<Code>, N>& words, Code code, const char* otherwise) {
    for (const auto& w : words)
        if (w.code == code) return w.word;
    return otherwise;
}

// Takes 64 bits, so the 32-bit values of the model fit too: 1234 gives 12.34.
double Hundredths(int64_t value) { return static_cast<double>(value) / 100; }

// Per discipline in use: the points of its best and its record, for the marks.
struct DisciplineMarks {
    int32_t best = 0;
    int32_t record = 0;
    // Kept apart from the points, since it depends on the record's time being other than 0 and not
    // on what that time converts to.
    bool recordKnown = false;
};

// The document written field by field in the order the schema lists; the
// model's texts go out as UTF-8 through one buffer.
class Document {
public:
    explicit Document(JsonWriter& json) : json_(json) {}

    void Write(const Competition& competition) {
        json_.BeginObject()
            .Key("format")
            .String(kFormatName)
            .Field("formatVersion", kFormatVersion)
            .Key("generator")
            .String(kGenerator)
            .Key("competition");
        Settings(competition);
        json_.Key("ageClasses").BeginArray();
        for (int a = 0; a < competition.Count(); ++a)
            AgeClassEntry(*competition.AgeClassAt(a), competition.IsIndividual());
        json_.EndArray().Key("medalTable");
        // What MedalTableOf returns lasts until the end of this statement, long enough for the
        // call.
        MedalTable(*MedalTableOf(competition));
        json_.EndObject();
    }

private:
    // A text from the file, as UTF-8.
    template <std::size_t N>
    JsonWriter& Text(const char (&key)[N], std::string_view cp850Text) {
        // The next text overwrites this buffer, so no view of it may be kept beyond the call.
        utf8_.clear();
        AppendExportText(utf8_, cp850Text);
        return json_.Field(key, utf8_);
    }

    // The key is written in either case, with null when the mark has no word.
    template <std::size_t N>
    void Mark(const char (&key)[N], char mark) {
        const char* word = WordOf(kMarkWords, mark, nullptr);
        if (word != nullptr)
            json_.Key(key).String(word);
        else
            json_.Field(key, nullptr);
    }

    // A penalty or an HLW value below 0 is a state: its word and its grid text.
    void State(bool isState, int32_t code) {
        // Both branches write the same two keys, so an entry has the same shape with and without a
        // state.
        if (isState) {
            json_.Key("state").String(WordOf(kStateWords, code, kUnknownState));
            json_.Key("stateText").String(StatusText(code));
        } else {
            json_.Field("state", nullptr).Field("stateText", nullptr);
        }
    }

    // Used for records and bests. The penalty goes out as the plain number here, while Result
    // replaces a negative one with null and a state.
    void Performance(int32_t time, int16_t penalty, const DisciplineView& discipline) {
        json_.BeginObject()
            .Field("time", Hundredths(time))
            .Field("penalty", penalty)
            .Field("points", Hundredths(DisciplinePoints(time, penalty, discipline)))
            .EndObject();
    }

    void Settings(const Competition& c) {
        // Stays empty when the index is not in the table, rather than claiming a wrong length.
        std::optional<int> poolLength;
        for (const PoolLength& length : kPoolLengths)
            if (length.index == c.PoolLengthIndex()) poolLength = length.metres;
        json_.BeginObject();
        Text("title", c.Title());
        Text("organiser", c.Organiser());
        Text("host", c.Host());
        Text("dateText", c.DateText());
        Text("venue", c.Venue());
        json_.Key("kind")
            .String(c.IsIndividual() ? "individual" : "team")
            .Field("lanes", int32_t{c.LanesIndex()} + kFewestLanes)
            .Field("poolLength", poolLength)
            .Field("participantCount", c.TotalParticipants())
            .EndObject();
    }

    // Disciplines count from 1. Besides writing the entry this fills marks, which Result needs
    // later for each participant.
    void Discipline(const AgeClass& ageClass, int n, DisciplineMarks& marks) {
        const DisciplineView d = ageClass.Discipline(n);
        const RecordEntryView entry = ageClass.Entry(n);
        // Converted once per discipline: a faulty formula then reports twice,
        // not once for every participant.
        marks.recordKnown = entry.RecordTime() != 0;
        marks.record = DisciplinePoints(entry.RecordTime(), entry.RecordPenalty(), d);
        marks.best = DisciplinePoints(entry.BestTime(), entry.BestPenalty(), d);
        json_.BeginObject().Field("number", n);
        Text("name", d.Name());
        json_.Key("scoring").String(WordOf(kScoringWords, d.Kind(), kUnknownScoring)).Key("parameters").BeginArray();
        for (const int32_t value : d.Values()) json_.Integer(value);
        json_.EndArray();
        Text("formula", d.Formula());
        json_.Field("code", d.Code());
        Text("ruleSet", d.RuleSet()).Key("record");
        if (marks.recordKnown)
            Performance(entry.RecordTime(), entry.RecordPenalty(), d);
        else
            json_.Null();
        json_.Key("best");
        // A time of 0 means that there is no best yet, as it does for the record.
        if (entry.BestTime() != 0)
            Performance(entry.BestTime(), entry.BestPenalty(), d);
        else
            json_.Null();
        json_.EndObject();
    }

    void Result(const Participant& p, int n, const DisciplineMarks& marks) {
        const int16_t penalty = p.Penalty(n);
        const bool isState = penalty < 0;
        json_.BeginObject().Field("discipline", n);
        // Time and its text are both given or both null.
        if (HasResultTime(p, n)) {
            // The Put function returns the end of what it wrote, so the length is the difference
            // of the two pointers and no closing NUL is needed.
            char timeText[kRaceTimeTextLength];
            json_.Field("time", Hundredths(p.Time(n)))
                .Key("timeText")
                .String({timeText, static_cast<std::size_t>(PutRaceTimeText(timeText, p.Time(n)) - timeText)});
        } else {
            json_.Field("time", nullptr).Field("timeText", nullptr);
        }
        // A negative penalty is a state code and no number of points, so it is null here and goes
        // to State instead.
        json_.Field("penalty", isState ? std::nullopt : std::optional<int16_t>(penalty));
        State(isState, penalty);
        json_.Field("heat", p.Heat(n)).Field("lane", p.Lane(n));
        // Without points there is nothing to compare with best and record, so the mark is null as
        // well.
        if (HasResultPoints(p, n)) {
            json_.Field("points", Hundredths(p.Points(n)));
            Mark("mark", BestMark(p.Points(n), marks.best, marks.record, marks.recordKnown));
        } else {
            json_.Field("points", nullptr).Field("mark", nullptr);
        }
        json_.EndObject();
    }

    void Hlw(const Participant& p) {
        const int32_t points = p.HlwPoints();
        const bool isState = points < 0;
        json_.BeginObject().Field("points", isState ? std::nullopt : std::optional<double>(Hundredths(points)));
        // HLW states are stored multiplied by this factor. Dividing brings them back to the codes
        // that penalties use, so one table of words serves both.
        State(isState, points / state_code::kHlwFactor);
        char timeText[kTimeTextRoom];
        json_.Key("timeText")
            .String({timeText, static_cast<std::size_t>(PutTimeText(timeText, p.HlwTime()) - timeText)})
            .Field("lane", p.HlwLane())
            .EndObject();
    }

    void ParticipantEntry(const AgeClass& ageClass, const Participant& p, bool individual) {
        json_.BeginObject();
        Text("name", p.NameView());
        // The keys differ by the kind of competition: first name and birth date for a person, the
        // addition for a team.
        if (individual) {
            Text("firstName", p.FirstNameView());
            Text("birthDateText", p.BirthDateView());
        } else {
            Text("addition", p.AdditionView());
        }
        Text("branchCode", p.BranchCodeView())
            .Field("female", p.IsFemale())
            .Field("outOfCompetition", p.IsOutOfCompetition())
            .Field("frontGroup", p.IsFrontGroup())
            .Key("results")
            .BeginArray();
        // The marks count from 0, the disciplines from 1: marks_[0] belongs to discipline 1.
        // Disciplines that the class does not use get no result.
        for (std::size_t k = 0; k < marks_.size(); ++k) Result(p, static_cast<int>(k) + 1, marks_[k]);
        json_.EndArray().Key("hlw");
        Hlw(p);
        json_.Field("totalPoints", Hundredths(p.TotalPoints())).Field("place", p.Place());
        char placeText[kCellTextRoom];
        // The place as the table cell shows it, next to the plain number in "place".
        json_.Key("placeText")
            .String(
                {placeText, static_cast<std::size_t>(PutParticipantCellText(placeText, p, placeColumn_) - placeText)});
        const TotalEntryView total = ageClass.TotalEntry();
        // Judged like a single discipline, but a total record counts as known when its points are
        // not 0.
        Mark("totalMark", BestMark(p.TotalPoints(), total.BestTotal(), total.RecordTotal(), total.RecordTotal() != 0));
        json_.EndObject();
    }

    void AgeClassEntry(const AgeClass& ageClass, bool individual) {
        const int16_t flags = ageClass.Flags();
        json_.BeginObject();
        Text("name", ageClass.Name())
            .Field("birthYearFrom", ageClass.BirthYearFrom())
            .Field("birthYearTo", ageClass.BirthYearTo())
            .Field("female", (flags & age_class_flags::kFemale) != 0)
            .Field("withHlw", (flags & age_class_flags::kWithHlw) != 0)
            .Field("frontGroupOrdering", (flags & age_class_flags::kFrontGroupOrdering) != 0)
            .Field("nameOrdering", (flags & age_class_flags::kNameOrdering) != 0)
            .Key("disciplines")
            .BeginArray();
        // Sized and cleared for each age class, so nothing of the class before remains: three
        // disciplines in use give three empty entries. This has to come before the two loops that
        // fill and read them.
        marks_.assign(static_cast<std::size_t>(ageClass.UsedDisciplineCount()), {});
        for (std::size_t k = 0; k < marks_.size(); ++k) Discipline(ageClass, static_cast<int>(k) + 1, marks_[k]);
        const TotalEntryView total = ageClass.TotalEntry();
        // A total record of 0 means none and becomes null, while the best total is written even
        // when it is 0.
        json_.EndArray()
            .Field("totalRecord",
                   total.RecordTotal() != 0 ? std::optional<double>(Hundredths(total.RecordTotal())) : std::nullopt)
            .Field("bestTotal", Hundredths(total.BestTotal()))
            .Key("participants")
            .BeginArray();
        // Comes after the disciplines because the participants read marks_.
        for (int i = 0; i < ageClass.Count(); ++i) ParticipantEntry(ageClass, *ageClass.ParticipantAt(i), individual);
        json_.EndArray().EndObject();
    }

    // Branches keep the order of the collection; with none the array is empty.
    void MedalTable(const BranchCollection& branches) {
        json_.BeginArray();
        for (int i = 0; i < branches.Count(); ++i) {
            const Branch& b = *branches.BranchAt(i);
            json_.BeginObject().Field("place", b.MedalPlace());
            Text("code", b.CodeView());
            Text("name", b.Name())
                .Field("starters", b.Starters())
                .Field("gold", b.Gold())
                .Field("silver", b.Silver())
                .Field("bronze", b.Bronze())
                .EndObject();
        }
        json_.EndArray();
    }

    JsonWriter& json_;
    std::string utf8_;
    // Looked up once per document instead of for each participant.
    const CellColumn placeColumn_ = CellColumnOfKey("PLATZ");
    std::vector<DisciplineMarks> marks_;  // of the age class being written
};

}  // namespace

// The result is true even when writing failed, so a caller who needs to know asks the stream.
// Finish must come after the whole document is written.
bool ExportJson(const Competition& competition, Stream& stream) {
    JsonWriter json(stream);
    Document(json).Write(competition);
    json.Finish();
    return true;
}

}  // namespace vivure
