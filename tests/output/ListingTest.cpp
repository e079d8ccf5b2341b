#include "output/ResultListing.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <memory>
#include <string>

#include "foundation/Hooks.h"
#include "model/AgeClass.h"
#include "model/Competition.h"
#include "output/OutputFixtures.h"

namespace vivure {
namespace {

using test::AddAgeClass;
using test::Curve2600;

// Filled by position in braced lists, so the order of the fields matters; flags may be left out
// and then stay 0.
struct Person {
    std::string name, firstName, birth, branch;
    std::array<int32_t, 2> times{};
    std::array<int16_t, 2> penalties{};
    int32_t hlw = 0;
    int16_t flags = 0;
};

// Disciplines are numbered from 1 in the model but from 0 in the arrays, hence n - 1. A null
// result from InsertParticipant means the participant was taken. ASSERT_EQ leaves only this helper
// when it fails; the calling code goes on.
void AddPerson(AgeClass& ageClass, const Person& v) {
    auto p = std::make_unique<Participant>();
    p->SetName(v.name);
    p->SetFirstName(v.firstName);
    p->SetBirthDateText(v.birth);
    p->SetBranchCode(v.branch);
    p->SetFlags(v.flags);
    for (int n = 1; n <= 2; ++n) {
        p->SetTime(n, v.times[static_cast<std::size_t>(n - 1)]);
        p->SetPenalty(n, v.penalties[static_cast<std::size_t>(n - 1)]);
    }
    p->SetHlwPoints(v.hlw);
    ASSERT_EQ(ageClass.InsertParticipant(std::move(p)), nullptr);
}

void SetRecords(AgeClass& ageClass, int32_t total, int32_t time1, int16_t penalty1, int32_t time2) {
    ageClass.TotalEntry().SetRecordTotal(total);
    ageClass.Entry(1).SetRecordTime(time1);
    ageClass.Entry(1).SetRecordPenalty(penalty1);
    ageClass.Entry(2).SetRecordTime(time2);
}

// Two curve disciplines and HLW. In display order: C (out of competition,
// 2000,00), A (1415,50, holds every best), B (581,25, a disqualification and
// HLW "disq."), D (no points, a damaged 23-character name).
struct HlwClass {
    Competition competition;
    // Points into competition, which owns the age class, so it is valid only as long as this
    // object's own competition lives.
    AgeClass* ageClass = nullptr;

    HlwClass() {
        competition.SetKind(competition_kind::kIndividual);
        ageClass = &AddAgeClass(competition, "AK 12", 1985, 1986, age_class_flags::kWithHlw, 2);
        AddPerson(*ageClass, {"Meier", "Anna", "1985", "BS", {2600, 5200}, {0, 0}, 1550});
        AddPerson(*ageClass, {"Schulz", "Berta", "12.03.1985", "HH", {3900, 2600}, {2, -1}, -150});
        AddPerson(*ageClass,
                  {"Zander", "Carl", "86", "KI", {2600, 2600}, {0, 0}, 0, participant_flags::kOutOfCompetition});
        auto d = std::make_unique<Participant>();
        // The individual listing shows this text in its Name column, cut from 23 to 20 characters:
        // "Langnamige-Teilnehme".
        d->SetTeamName("Langnamige-Teilnehmerin");  // the record's first text, as a file may carry it
        d->SetFirstName("Dora");
        ageClass->InsertParticipant(std::move(d));
        // Records come after the participants: a recompute with no record in
        // disciplines 1 and 2 would clear them all.
        SetRecords(*ageClass, 150000, 2600, 0, 6000);
    }
};

TEST(ResultListing, IndividualLinesWithHlwAndMarks) {
    HlwClass h;
    // The guest was inserted third but leads with 2000,00 points. The expected lines below rely on
    // this order.
    ASSERT_EQ(h.ageClass->ParticipantAt(0)->Name(), "Zander");
    const Competition& c = h.competition;
    const std::array<std::string, 5> base = {
        "Pl.  GesamtP. Glied. Jg Name                 Vorname                  HLW ",
        "AK    2000,00 KI     86 Zander               Carl                    0,00 ",
        " 1. * 1415,50 BS     85 Meier                Anna                   15,50 ",
        " 2.    581,25 HH     85 Schulz               Berta                  disq. ",
        "         0,00           Langnamige-Teilnehme Dora                    0,00 ",
    };
    // The guest's 1000,00 equals the best of discipline 1 and is marked like anyone's.
    // clang-format off
    const std::array<std::string, 5> disciplines = {
        " Zeit 1  Abz1  Pkt. 1 Zeit 2  Abz2  Pkt. 2",
        " 0:26,00    0E1000,00 0:26,00    0 1000,00",
        " 0:26,00    0E1000,00 0:52,00    0R 400,00",
        " 0:39,00    2  581,25 0:26,00 disq.   0,00",
        " 0:00,00    0    0,00 0:00,00    0    0,00",
    };
    // clang-format on
    for (int line = 0; line <= 4; ++line) {
        // The fourth argument switches the discipline part on, the last one the marks. Without the
        // discipline part, ListingLineDisciplines is empty and ListingLine equals the base line
        // alone.
        const auto i = static_cast<std::size_t>(line);
        EXPECT_EQ(ListingLineBase(c, 0, line, true, true), base[i]) << line;
        EXPECT_EQ(ListingLineDisciplines(c, 0, line, true, true), disciplines[i]) << line;
        EXPECT_EQ(ListingLine(c, 0, line, true, true), base[i] + disciplines[i]) << line;
        EXPECT_EQ(ListingLineDisciplines(c, 0, line, false, true), "") << line;
        EXPECT_EQ(ListingLine(c, 0, line, false, true), base[i]) << line;
    }
    // With marks off, the columns of "*", "E" and "R" hold a blank, so the widths stay the same.
    EXPECT_EQ(ListingLine(c, 0, 2, true, false),
              " 1.   1415,50 BS     85 Meier                Anna                   15,50 "
              " 0:26,00    0 1000,00 0:52,00    0  400,00");
}

TEST(ResultListing, MarksCompareBestAndRecordAsPoints) {
    struct Case {
        const char* what;
        int32_t recordTotal, recordTime1;
        int16_t recordPenalty1;
        int32_t recordTime2;
        char total, first, second;
    };
    // Meier holds 1415,50 in total, 1000,00 in discipline 1 and 400,00 in discipline 2; the
    // guest's faster second time does not count as a best. A best below the record gives "*", an
    // equal one "E", a higher one "R", and "?" stands where no record is known. In the third case
    // the record time is the same 2600, but its penalty of 1 makes it worth less, so "E" becomes
    // "R".
    const Case cases[] = {
        {"below, equalled, new record", 150000, 2600, 0, 6000, '*', 'E', 'R'},
        {"equalled, below, equalled", 141550, 2500, 0, 5200, 'E', '*', 'E'},
        {"the record's penalty counts", 100000, 2600, 1, 6000, 'R', 'R', 'R'},
        {"no record known", 0, 2600, 0, 0, '?', 'E', '?'},
    };
    for (const Case& k : cases) {
        HlwClass h;
        SetRecords(*h.ageClass, k.recordTotal, k.recordTime1, k.recordPenalty1, k.recordTime2);
        const std::string best = ListingLine(h.competition, 0, 2, true, true);  // Meier
        // The base line with HLW has 74 characters and a discipline part 21, so two disciplines
        // give 74 + 42 = 116. The total's mark stands at offset 4, a discipline's mark at offset
        // 13 of its part, right before the points.
        ASSERT_EQ(best.size(), 116u) << k.what;
        EXPECT_EQ(best[4], k.total) << k.what;
        EXPECT_EQ(best[74 + 13], k.first) << k.what;
        EXPECT_EQ(best[74 + 21 + 13], k.second) << k.what;
        EXPECT_EQ(ListingLine(h.competition, 0, 1, true, true)[74 + 13], k.first) << k.what << ": equal points";
        EXPECT_EQ(ListingLine(h.competition, 0, 1, true, true)[4], ' ') << k.what << ": not the best total";
    }
}

TEST(ResultListing, FiveDisciplinesWithStatusCodes) {
    Competition c;
    AgeClass& open = AddAgeClass(c, "Offen", 1900, 1984, 0, 5);
    auto p = std::make_unique<Participant>();
    p->SetName("Voll");
    p->SetFirstName("Ina");
    p->SetBirthDateText("1970");
    p->SetBranchCode("M");
    const std::array<int32_t, 5> times = {2600, 2600, 2600, 2600, 3900};
    // Negative penalties are status codes: -2 and -3 print "n.a.", -4 prints "n.er.", and the
    // points become 0. Disciplines 1 and 5 still show their 1000,00 and 581,25 although the total
    // is 0.
    const std::array<int16_t, 5> penalties = {0, -2, -3, -4, 2};
    for (int n = 1; n <= 5; ++n) {
        p->SetTime(n, times[static_cast<std::size_t>(n - 1)]);
        p->SetPenalty(n, penalties[static_cast<std::size_t>(n - 1)]);
    }
    open.InsertParticipant(std::move(p));
    // Not started voids the total: no place, and a best total of 0 gets no mark.
    // Disciplines 1 and 5 are bests with no record behind them.
    EXPECT_EQ(
        ListingLine(c, 0, 0, true, true),
        "Pl.  GesamtP. Glied. Jg Name                 Vorname              "
        " Zeit 1  Abz1  Pkt. 1 Zeit 2  Abz2  Pkt. 2 Zeit 3  Abz3  Pkt. 3 Zeit 4  Abz4  Pkt. 4 Zeit 5  Abz5  Pkt. 5");
    EXPECT_EQ(
        ListingLine(c, 0, 1, true, true),
        "         0,00 M      70 Voll                 Ina                  "
        " 0:26,00    0?1000,00 0:26,00  n.a.   0,00 0:26,00  n.a.   0,00 0:26,00 n.er.   0,00 0:39,00    2? 581,25");
}

TEST(ResultListing, TeamLinesWithoutHlwOrDisciplines) {
    Competition c;
    c.SetKind(competition_kind::kTeam);
    AgeClass& youth = AddAgeClass(c, "Jugend", 1980, 1990, 0, 0);
    auto toelz = std::make_unique<Participant>();
    toelz->SetTeamName("OG Bad T\x94lz-Wolfratshausen e.V");  // 30 characters
    toelz->SetBranchCode("BY");
    // The class has no HLW flag and therefore no HLW column, yet these points still make up the
    // total of 50,00.
    toelz->SetHlwPoints(5000);
    youth.InsertParticipant(std::move(toelz));
    auto koeln = std::make_unique<Participant>();
    koeln->SetTeamName("K\x94ln");
    koeln->SetBranchCode("NR");
    youth.InsertParticipant(std::move(koeln));

    EXPECT_EQ(ListingLine(c, 0, 0, true, true), "Pl.  GesamtP. Glied. Mannschaft                     ");
    EXPECT_EQ(ListingLine(c, 0, 1, true, true), " 1. ?   50,00 BY     OG Bad T\x94lz-Wolfratshausen e.V ");
    EXPECT_EQ(ListingLine(c, 0, 2, true, true), "         0,00 NR     K\x94ln                           ");
    EXPECT_EQ(ListingLineDisciplines(c, 0, 1, true, true), "");
}

TEST(ResultListing, PlaceColumn) {
    struct Case {
        const char* what;
        int32_t hlw;
        int16_t flags, place;
        const char* column;
    };
    const Case cases[] = {
        {"place", 12345, 0, 1, " 1. "},
        {"two digits", 12345, 0, 42, "42. "},
        {"last two digits", 12345, 0, 123, "23. "},
        {"hundred", 12345, 0, 100, "00. "},
        {"out of competition", 1250, participant_flags::kOutOfCompetition, 1, "AK  "},
        {"out of competition without points", 0, participant_flags::kOutOfCompetition, 1, "    "},
        {"no points", 0, 0, 1, "    "},
    };
    for (const Case& k : cases) {
        Competition c;
        AgeClass& a = AddAgeClass(c, "A", 1990, 1990, 0, 0);
        auto p = std::make_unique<Participant>();
        p->SetHlwPoints(k.hlw);
        p->SetFlags(k.flags);
        a.InsertParticipant(std::move(p));
        // Set after the insertion, which gives out places itself and would overwrite the value.
        // The column keeps the last two digits, so 123 prints as "23." and 100 as "00.".
        a.ParticipantAt(0)->SetPlace(k.place);
        EXPECT_EQ(ListingLineBase(c, 0, 1, true, false).substr(0, 4), k.column) << k.what;
    }
}

// A damaged record at every extreme: each field is still padded or cut to
// its column, as the string forms of its values would be.
TEST(ResultListing, FieldsAtTheirExtremesKeepTheirColumns) {
    Competition c;
    c.SetKind(competition_kind::kIndividual);
    AgeClass& ageClass = AddAgeClass(c, "AK", 1985, 1986, age_class_flags::kWithHlw, 5);
    ASSERT_EQ(ageClass.InsertParticipant(std::make_unique<Participant>()), nullptr);
    Participant& p = *ageClass.ParticipantAt(0);
    p.SetTeamName(std::string(30, 'N'));  // the whole room of the record's first text
    p.SetFirstName(std::string(20, 'V'));
    p.SetBranchCode("ABCDE");
    p.SetBirthDateText("0123456789");
    // These values go in after the insertion, so that no recompute replaces the extremes.
    p.SetTotalPoints(std::numeric_limits<int32_t>::max());
    p.SetPlace(std::numeric_limits<int16_t>::min());
    p.SetHlwPoints(std::numeric_limits<int32_t>::min());
    for (int n = 1; n <= 5; ++n) {
        p.SetTime(n, std::numeric_limits<int32_t>::min());
        p.SetPenalty(n, std::numeric_limits<int16_t>::max());
        p.SetPoints(n, std::numeric_limits<int32_t>::min());
    }
    // Numbers lose their leading characters: place -32768 leaves "68", the total 21474836,47
    // leaves "74836,47", and the birth text keeps its last two digits, "89". The HLW column stays
    // blank at this value but keeps its width.
    EXPECT_EQ(ListingLineBase(c, 0, 1, true, false),
              "68.  74836,47 ABCDE  89 " + std::string(20, 'N') + " " + std::string(20, 'V') + "         ");
    std::string disciplines;
    // The time keeps its first seven characters, the minutes -357913. Penalty and points keep
    // their ends: 32767 becomes "2767" and -21474836,48 becomes "4836,48".
    for (int n = 1; n <= 5; ++n) disciplines += " -357913 2767 4836,48";
    EXPECT_EQ(ListingLineDisciplines(c, 0, 1, true, false), disciplines);
    EXPECT_EQ(ListingLine(c, 0, 1, true, false),
              ListingLineBase(c, 0, 1, true, false) + ListingLineDisciplines(c, 0, 1, true, false));
}

TEST(ResultListing, OutOfRangeGivesEmptyText) {
    HlwClass h;
    const Competition& c = h.competition;
    const std::pair<int, int> outside[] = {{-1, 0}, {1, 0}, {0, -1}, {0, 5}, {0, 1000}};
    for (const auto& [position, line] : outside) {
        EXPECT_EQ(ListingLineBase(c, position, line, true, true), "") << position << "/" << line;
        EXPECT_EQ(ListingLineDisciplines(c, position, line, true, true), "") << position << "/" << line;
        EXPECT_EQ(ListingLine(c, position, line, true, true), "") << position << "/" << line;
    }
    EXPECT_NE(ListingLine(c, 0, 4, true, true), "");
}

TEST(ResultListing, DamagedDisciplineCountStopsAtFive) {
    Competition c;
    AgeClass& a = AddAgeClass(c, "A", 1990, 1990, 0, 5);
    // Written straight into the record behind the preset's valid 5, and before the insertion. Five
    // parts of 21 characters give the expected 105.
    a.Block().SetInt16At(age_class_layout::kDisciplineCount, 300);
    auto p = std::make_unique<Participant>();
    p->SetTime(1, 2600);
    a.InsertParticipant(std::move(p));
    EXPECT_EQ(ListingLineDisciplines(c, 0, 0, true, true).size(), 105u);
    EXPECT_EQ(ListingLineDisciplines(c, 0, 1, true, true).size(), 105u);
}

}  // namespace
}  // namespace vivure

namespace vivure {
namespace {

// Every mark converts the best and the record of its discipline, shown or
// not; a faulty formula reports each conversion with a time.
TEST(ResultListing, MarksEvaluateBestAndRecordForEveryDisciplineLine) {
    Competition c;
    std::array<DisciplineRecord, 5> records{};
    records[0].SetName("Formel");
    records[0].SetKind(scoring_kind::kFormula);
    records[0].SetFormula("T+");
    auto ageClass = std::make_unique<AgeClass>();
    ageClass->SetAgeClassPreset("AK", 80, 81, 0, 1, records);
    c.Insert(std::move(ageClass));
    AgeClass& held = *c.AgeClassAt(0);
    held.Entry(1).SetRecordTime(2500);
    held.Entry(2).SetRecordTime(2500);  // keeps the records when the bests are computed
    std::vector<std::string> messages;
    SetMessageHook([&](const std::string& text) { messages.push_back(text); });
    for (const char* name : {"Adler", "Bauer"}) {
        auto p = std::make_unique<Participant>();
        p->SetName(name);
        p->SetTime(1, 3000);
        held.InsertParticipant(std::move(p));
    }
    // Without a best time there would be one conversion less to report, and the count of two below
    // would not hold.
    ASSERT_EQ(held.Entry(1).BestTime(), 3000);
    for (bool marks : {true, false}) {
        // Drops the messages of the insertions and of the previous call, so that the count belongs
        // to a single line.
        messages.clear();
        ListingLine(c, 0, 1, true, marks);
        EXPECT_EQ(messages.size(), 2u) << "best and record, marks " << marks;
        messages.clear();
        ListingLine(c, 0, 1, false, marks);
        EXPECT_EQ(messages.size(), 0u) << "no discipline part, no conversion";
    }
    // The hook refers to the local vector, so it is taken out before the vector goes out of scope.
    SetMessageHook(nullptr);
}

}  // namespace
}  // namespace vivure
