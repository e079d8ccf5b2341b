/*
 * Pins down how an age class orders and places its participants, computes their points and keeps
 * the best results and records of its disciplines. Most tests build a class with the fixtures,
 * insert participants and then read places, totals or bests back from it, so insertion has to
 * leave them up to date. Others call the scoring functions directly, either on a lone participant
 * or to compare a second computation with the first. The rest cover damaged counts, discipline
 * numbers out of range, const access, the order of classes and the reading of birth years.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <type_traits>
#include <utility>

#include "ModelFixtures.h"
#include "foundation/Hooks.h"
#include "model/Scoring.h"

namespace vivure {
namespace {

using test::Curve;
using test::MakeAgeClass;
using test::WithTotal;

constexpr int16_t kOut = participant_flags::kOutOfCompetition;

// Reads the places row by row as the class shows its participants, not as they were inserted, so
// an expected list has to follow the display order.
std::vector<int16_t> PlacesInDisplayOrder(const AgeClass& ageClass) {
    std::vector<int16_t> places;
    for (int i = 0; i < ageClass.Count(); ++i) places.push_back(ageClass.ParticipantAt(i)->Place());
    return places;
}

TEST(AgeClass, PlacesFollowStandardCompetitionRanking) {
    struct Case {
        std::vector<std::pair<int32_t, int16_t>> totalsAndFlags;
        std::vector<int16_t> places;
    };
    // Equal totals share a place and the next one is skipped, so 100, 100, 90 gives 1, 1, 3. A
    // participant out of competition is given a place but uses none up: beside 100 and 90, one
    // with 95 gets 2 and the 90 still gets 2. With an equal total it does not share the place
    // either, so 100 and 100 out of competition give 1 and 2.
    const std::vector<Case> cases = {
        {{{100, 0}, {100, 0}, {90, 0}}, {1, 1, 3}},
        {{{100, 0}, {95, kOut}, {90, 0}}, {1, 2, 2}},
        {{{100, 0}, {100, kOut}, {90, 0}}, {1, 2, 2}},
        {{{0, 0}, {0, 0}}, {1, 1}},
    };
    for (const Case& c : cases) {
        auto ageClass = MakeAgeClass("AK", 80, 81, 2, {}, 0);
        // The names rise with insertion, so a tie settled by name keeps the rows in the order of
        // the table above.
        char name = 'A';
        for (auto [total, flags] : c.totalsAndFlags)
            ageClass->InsertParticipant(WithTotal(std::string(1, name++), total, flags));
        EXPECT_EQ(PlacesInDisplayOrder(*ageClass), c.places);
    }
}

// A time of 2600 on these curves gives 100000 points, so two disciplines and 150 HLW points make
// 200150. A state code stored as a penalty takes the points of its own discipline, and
// kAbsentVoidsTotal also clears the total. Stored as HLW points, a code leaves the discipline's
// points alone: kDisqualified merely adds nothing (200000), while kAbsentVoidsTotal brings the
// total to 0.
TEST(AgeClass, StateCodesAndHlw) {
    auto ageClass = MakeAgeClass("AK", 80, 81, 2, {Curve("a", 2600), Curve("b", 2600)}, 2);
    struct Case {
        int16_t penalty1;
        int32_t hlw;
        int32_t total;
        int32_t points1;
    };
    using namespace state_code;
    for (const Case c : {Case{0, 150, 200150, 100000}, Case{kAbsentVoidsTotal, 150, 0, 0},
                         Case{kAbsent, 150, 100150, 0}, Case{0, Hlw(kAbsentVoidsTotal), 0, 100000},
                         Case{0, Hlw(kDisqualified), 200000, 100000}, Case{kDisqualified, 0, 100000, 0}}) {
        Participant p;
        p.SetTime(1, 2600);
        p.SetTime(2, 2600);
        p.SetPenalty(1, c.penalty1);
        p.SetHlwPoints(c.hlw);
        ComputeParticipantPoints(*ageClass, p);
        EXPECT_EQ(p.TotalPoints(), c.total) << c.penalty1 << "/" << c.hlw;
        EXPECT_EQ(p.Points(1), c.points1);
        // The computation also writes the class's name into the participant, which was never given
        // one here.
        EXPECT_EQ(p.AgeClassName(), "AK");
    }
}

// The class declares one discipline in use, yet the fifth slot holds a curve and the participant
// has a time only there. Points are summed over all the slots, while bests stop at the declared
// count.
TEST(AgeClass, PointsOfAllFivePositionsCount) {
    std::array<DisciplineRecord, 5> disciplines{Curve("a", 2600)};
    disciplines[4] = Curve("extra", 2600);
    auto ageClass = MakeAgeClass("AK", 80, 81, 0, disciplines, 1);
    auto p = std::make_unique<Participant>();
    p->SetTime(5, 2600);
    // Taken before the move, because the class owns the participant afterwards; the pointer is
    // valid only while the class keeps it.
    Participant* held = p.get();
    ageClass->InsertParticipant(std::move(p));
    EXPECT_EQ(held->TotalPoints(), 100000);
    EXPECT_EQ(ageClass->Entry(5).BestTime(), 0) << "bests only for the disciplines in use";
}

// The flags change only the display order. Adam, with 100 points, is listed before Zeller with 500
// but keeps place 2, and a front group member goes ahead of a higher total.
TEST(AgeClass, OrderingFlags) {
    auto byName = MakeAgeClass("AK", 80, 81, age_class_flags::kNameOrdering, {}, 0);
    byName->InsertParticipant(WithTotal("Zeller", 500));
    byName->InsertParticipant(WithTotal("Adam", 100));
    EXPECT_EQ(byName->ParticipantAt(0)->Name(), "Adam");
    EXPECT_EQ(byName->ParticipantAt(0)->Place(), 2) << "places stay those of the points order";

    auto front = MakeAgeClass("AK", 80, 81, age_class_flags::kFrontGroupOrdering, {}, 0);
    front->InsertParticipant(WithTotal("Stark", 500));
    front->InsertParticipant(WithTotal("Vorne", 100, participant_flags::kFrontGroup));
    EXPECT_EQ(front->ParticipantAt(0)->Name(), "Vorne");

    auto plain = MakeAgeClass("AK", 80, 81, 0, {}, 0);
    plain->InsertParticipant(WithTotal("Bauer", 100));
    plain->InsertParticipant(WithTotal("Adler", 100));
    EXPECT_EQ(plain->ParticipantAt(0)->Name(), "Adler") << "equal totals: by name";
}

TEST(AgeClass, BestsOfTheCompetition) {
    std::array<DisciplineRecord, 5> disciplines{Curve("a", 2600), Curve("b", 2600)};
    auto ageClass = MakeAgeClass("AK", 80, 81, 0, disciplines, 2);
    // A record in one of the first two disciplines is needed here, since computing the bests
    // clears all records when both lack one.
    ageClass->Entry(1).SetRecordTime(2500);
    ageClass->TotalEntry().SetRecordTotal(123);
    auto make = [](const char* name, int32_t t1, int16_t p1, int32_t t2, int16_t flags = 0) {
        auto p = std::make_unique<Participant>();
        p->SetName(name);
        p->SetTime(1, t1);
        p->SetPenalty(1, p1);
        p->SetTime(2, t2);
        p->SetFlags(flags);
        return p;
    };
    ageClass->InsertParticipant(make("Schnell", 2600, 0, 3000));
    ageClass->InsertParticipant(make("Gleich", 2600, 0, 3100));  // same points in discipline 1, later in display order
    ageClass->InsertParticipant(make("Ausser", 2000, 0, 2000, kOut));
    // The time of 1000 must not become the best of discipline 1 because of the penalty of -1, but
    // the same participant's 2900 still counts as the best of discipline 2.
    ageClass->InsertParticipant(make("Disq", 1000, -1, 2900));
    EXPECT_EQ(ageClass->Entry(1).BestTime(), 2600);
    EXPECT_EQ(ageClass->Entry(2).BestTime(), 2900);
    EXPECT_EQ(ageClass->Entry(1).RecordTime(), 2500) << "records are kept";
    const Participant& last = *ageClass->ParticipantAt(ageClass->Count() - 1);
    EXPECT_GT(ageClass->TotalEntry().BestTotal(), 0);
    // Being out of competition does not move a participant to the end of the list.
    EXPECT_NE(last.Name(), "Ausser");
    int32_t best = 0;
    for (int i = 0; i < ageClass->Count(); ++i)
        if (!ageClass->ParticipantAt(i)->IsOutOfCompetition())
            best = std::max(best, ageClass->ParticipantAt(i)->TotalPoints());
    EXPECT_EQ(ageClass->TotalEntry().BestTotal(), best) << "out of competition never holds the best";
}

// A recomputation takes the bests of curve and linear disciplines from the
// points it has just computed; they must be those the times give. A formula
// is evaluated again for every best, so a faulty one is reported as often.
TEST(AgeClass, RecomputedBestsAreThoseOfTheTimes) {
    DisciplineRecord faulty;
    faulty.SetName("c");
    faulty.SetKind(scoring_kind::kFormula);
    faulty.SetFormula("T+*2");
    std::array<DisciplineRecord, 5> disciplines{Curve("a", 2600), test::Linear("b", 100000, 50), faulty};
    auto ageClass = MakeAgeClass("AK", 80, 81, 0, disciplines, 3);
    ageClass->Entry(1).SetRecordTime(2500);
    constexpr int kParticipants = 7;
    for (int i = 0; i < kParticipants; ++i) {
        auto p = std::make_unique<Participant>();
        p->SetName("P" + std::to_string(i));
        // The remainder keeps the times from simply rising with insertion: i = 5 gives 2885, i = 6
        // wraps round to 2482. Participant 3 alone gets the penalty of -1.
        p->SetTime(1, 2400 + (i * 97) % 500);
        p->SetPenalty(1, static_cast<int16_t>(i == 3 ? -1 : i % 2));
        p->SetTime(2, 6000 + (i * 311) % 900);
        p->SetTime(3, 3000 + i);
        ageClass->InsertParticipant(std::move(p));
    }
    std::vector<std::string> messages;
    // Set only after the insertions, so that their messages are not counted. With 7 participants
    // the recomputation reports 7 times for the points, 7 times for the candidates and 6 times for
    // the best so far, 20 in all.
    SetMessageHook([&](const std::string& text) { messages.push_back(text); });
    ageClass->RecomputeAgeClass();
    // Every participant's points, then each best against the one so far
    // (there is none before the first).
    EXPECT_EQ(messages.size(), 3u * kParticipants - 1);
    auto bests = [&] {
        std::vector<int32_t> values;
        for (int n = 1; n <= 3; ++n) {
            values.push_back(ageClass->Entry(n).BestTime());
            values.push_back(ageClass->Entry(n).BestPenalty());
        }
        values.push_back(ageClass->TotalEntry().BestTotal());
        return values;
    };
    const std::vector<int32_t> recomputed = bests();
    ComputeBests(*ageClass);
    // The hook refers to the local list of messages, so it has to be removed before that list goes
    // out of scope.
    SetMessageHook(nullptr);
    EXPECT_EQ(bests(), recomputed);
    // Index 0 is the best time of discipline 1 and index 2 that of discipline 2. Without these two
    // checks, bests left at zero by both computations would pass as equal.
    EXPECT_NE(recomputed[0], 0);
    EXPECT_NE(recomputed[2], 0);
}

// The record in discipline 3 does not count as a reason to keep records: with none in disciplines
// 1 and 2, it is cleared together with the record total.
TEST(AgeClass, WithoutRecordsOfTheFirstTwoDisciplinesAllRecordsAreCleared) {
    std::array<DisciplineRecord, 5> disciplines{Curve("a", 2600), Curve("b", 2600), Curve("c", 2600)};
    auto ageClass = MakeAgeClass("AK", 80, 81, 0, disciplines, 3);
    ageClass->Entry(3).SetRecordTime(2000);
    ageClass->TotalEntry().SetRecordTotal(5000);
    ComputeBests(*ageClass);
    EXPECT_EQ(ageClass->Entry(3).RecordTime(), 0);
    EXPECT_EQ(ageClass->TotalEntry().RecordTotal(), 0);
    for (int n = 1; n <= 5; ++n) EXPECT_EQ(ageClass->Entry(n).BestTime(), 0);
}

TEST(AgeClass, DamagedDisciplineCountsStayWithinTheFiveSlots) {
    const std::pair<int16_t, int> cases[] = {{-3, 0}, {0, 0}, {3, 3}, {5, 5}, {6, 5}, {32767, 5}};
    for (const auto& [stored, used] : cases) {
        AgeClassBlock block;
        // Written straight into the block, as a damaged file would hold it. The stored count is
        // handed back unchanged, and only the used count is limited to 0 to 5.
        block.SetInt16At(age_class_layout::kDisciplineCount, stored);
        const AgeClass ageClass(block);
        EXPECT_EQ(ageClass.DisciplineCount(), stored);
        EXPECT_EQ(ageClass.UsedDisciplineCount(), used) << stored;
        EXPECT_EQ(UsedDisciplines(stored), used) << stored;
    }
}

// Discipline numbers start at 1, so 0 is as invalid as 6. Reading, writing and const access all
// have to throw instead of reaching neighbouring memory.
TEST(AgeClass, DisciplineNumbersOutsideTheSlotsAreRefused) {
    AgeClass ageClass;
    const AgeClass& held = ageClass;
    Participant p;
    for (const int n : {-1, 0, kDisciplineSlots + 1, 100}) {
        SCOPED_TRACE(n);
        EXPECT_THROW(held.Discipline(n), std::out_of_range);
        EXPECT_THROW(ageClass.Entry(n), std::out_of_range);
        EXPECT_THROW(held.Entry(n), std::out_of_range);
        EXPECT_THROW(p.Time(n), std::out_of_range);
        EXPECT_THROW(p.SetPenalty(n, 1), std::out_of_range);
    }
    // The five entries lie one behind the other, the total entry behind the last.
    for (int n = 1; n < kDisciplineSlots; ++n)
        EXPECT_EQ(ageClass.Entry(n).Data() + record_entry_layout::kSize, ageClass.Entry(n + 1).Data());
    EXPECT_EQ(ageClass.Entry(kDisciplineSlots).Data() + record_entry_layout::kSize, ageClass.TotalEntry().Data());
}

// Holds when a record time can be set through the type, which lets the next test check at compile
// time that a call is impossible.
template <class Entry>
concept WritableEntry = requires(Entry entry) {
    entry.SetRecordTime(1);
};

TEST(AgeClass, AConstAgeClassHandsOutNothingWritable) {
    static_assert(WritableEntry<RecordEntryRef>);
    static_assert(!WritableEntry<RecordEntryView>);
    // declval of a const reference selects the const overloads without needing an object; a
    // writable return type would stop the build.
    static_assert(std::is_same_v<decltype(std::declval<const AgeClass&>().Entry(1)), RecordEntryView>);
    static_assert(std::is_same_v<decltype(std::declval<const AgeClass&>().TotalEntry()), TotalEntryView>);
    static_assert(std::is_same_v<decltype(std::declval<const AgeClass&>().ParticipantAt(0)), const Participant*>);
    static_assert(std::is_same_v<decltype(std::declval<const Competition&>().AgeClassAt(0)), const AgeClass*>);
    auto ageClass = MakeAgeClass("AK", 80, 81, 0, {Curve("a", 2600)}, 1);
    ageClass->Entry(1).SetRecordTime(2500);
    const AgeClass& held = *ageClass;
    EXPECT_EQ(held.Entry(1).RecordTime(), 2500);
}

// A result of -1 puts the first class ahead: female before male, then later birth years before
// earlier ones, then by name. Belonging depends on the exact name, including its case, and on the
// sex; this participant has no birth date at all.
TEST(AgeClass, IdentityAndBelonging) {
    auto female = MakeAgeClass("AK 12", 85, 88, age_class_flags::kFemale, {}, 0);
    auto male = MakeAgeClass("AK 12", 85, 88, 0, {}, 0);
    EXPECT_EQ(CompareAgeClasses(*female, *male), -1);
    EXPECT_EQ(CompareAgeClasses(*MakeAgeClass("x", 1985, 1988, 0, {}, 0), *MakeAgeClass("x", 1983, 1984, 0, {}, 0)),
              -1);
    EXPECT_EQ(CompareAgeClasses(*MakeAgeClass("A", 80, 81, 0, {}, 0), *MakeAgeClass("B", 80, 81, 0, {}, 0)), -1);
    Participant p;
    p.SetAgeClassName("AK 12");
    p.SetFlags(participant_flags::kFemale);
    EXPECT_TRUE(female->ParticipantBelongsTo(p));
    EXPECT_FALSE(male->ParticipantBelongsTo(p));
    p.SetAgeClassName("ak 12");
    EXPECT_FALSE(female->ParticipantBelongsTo(p));
}

TEST(AgeClass, PresetNameIsCutAndYearsShift) {
    auto ageClass = MakeAgeClass(std::string(35, 'N'), 1978, 1981, 0, {}, 0);
    EXPECT_EQ(ageClass->Name(), std::string(30, 'N'));
    // The years move by the first argument minus the second: 1997 - 1990 = 7 turns 1978 to 1981
    // into 1985 to 1988, and swapping the arguments undoes it.
    ageClass->ShiftAgeClassYears(1997, 1990);
    EXPECT_EQ(ageClass->BirthYearFrom(), 1985);
    EXPECT_EQ(ageClass->BirthYearTo(), 1988);
    ageClass->ShiftAgeClassYears(1990, 1997);
    EXPECT_EQ(ageClass->BirthYearFrom(), 1978);
}

TEST(Participant, BirthYearAndMedalCompleteness) {
    Participant p;
    // The year comes out with two digits, so "1985" and "12.03.85" both give 85; text without a
    // number gives 0.
    for (auto [text, year] :
         std::vector<std::pair<std::string, int>>{{"12.03.85", 85}, {"x", 0}, {"7", 7}, {"", 0}, {"1985", 85}}) {
        p.SetBirthDateText(text);
        EXPECT_EQ(BirthYearOfParticipant(p), year) << text;
    }
    EXPECT_TRUE(IsCompleteForMedals(p));
    p.SetPenalty(4, state_code::kAbsentVoidsTotal);
    EXPECT_FALSE(IsCompleteForMedals(p));
    // The voiding code has to go first, or the next expectation would hold because of discipline 4
    // and say nothing about the HLW code.
    p.SetPenalty(4, state_code::kAbsent);
    p.SetHlwPoints(state_code::Hlw(state_code::kAbsentVoidsTotal));
    EXPECT_FALSE(IsCompleteForMedals(p));
    EXPECT_EQ(Participant().Flags(), participant_flags::kNewEntry);
}

}  // namespace
}  // namespace vivure
