// The importer of the sibling program's result files.
#include <gtest/gtest.h>

#include "files/LegacyLayout.h"
#include "files/LegacyTestHelpers.h"
#include "output/CellTexts.h"
#include "support/TestSupport.h"

namespace vivure {
namespace {

using test::ImportPqn;
using test::PqnFile;
using test::SamplePqnFile;

// Event codes 0 and 2 give an individual competition (kind 0), 1 and 3 a team competition (kind
// 1). The two codes outside that range, 7 and -1, come out like code 1. A level code outside the
// range, here 4 and -1, adds no word, so the title ends after "auf ". The trailing space in the
// expected titles is part of the comparison.
TEST(PqnImport, TitleAndKindFollowEventAndLevelCodes) {
    struct Case {
        int16_t event, level;
        std::string title;
        int16_t kind;
    };
    const Case cases[] = {
        {0, 0, "Einzelmeisterschaften auf Ortsgruppenebene ", 0},
        {1, 3, "Mannschaftsmeisterschaften auf Bundesebene ", 1},
        {2, 1, "Einzelwettk\x84mpfe auf Bezirksebene ", 0},
        {3, 2, "Mannschaftswettk\x84mpfe auf Landesebene ", 1},
        {7, 0, "Mannschaftsmeisterschaften auf Ortsgruppenebene ", 1},
        {-1, 4, "Mannschaftsmeisterschaften auf ", 1},
        {0, -1, "Einzelmeisterschaften auf ", 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.title);
        PqnFile draft = SamplePqnFile();
        draft.eventCode = k.event;
        draft.levelCode = k.level;
        auto c = ImportPqn(draft);
        EXPECT_EQ(c->Title(), k.title);
        EXPECT_EQ(c->Kind(), k.kind);
    }
}

TEST(PqnImport, HeaderSettings) {
    PqnFile draft = SamplePqnFile();
    // The pool length code arrives unchanged, while the lanes code goes up by one: the sample's 2
    // is read back as index 3.
    draft.poolLength = 1;
    auto c = ImportPqn(draft);
    EXPECT_EQ(c->Venue(), "Freibad Gr\x81nwald");
    EXPECT_EQ(c->Organiser(), "Bezirk Mittelland");
    // The draft sets no host, so the organiser's name is expected in both fields.
    EXPECT_EQ(c->Host(), "Bezirk Mittelland");
    EXPECT_EQ(c->DateText(), "7. Juni 1996");
    EXPECT_EQ(c->PoolLengthIndex(), 1);
    EXPECT_EQ(c->LanesIndex(), 3);
    const auto& block = c->Block().bytes;
    // From kCarriedSetting to its end the block must be zero. ASSERT stops at the first wrong
    // byte, and the index in the message tells which one.
    for (std::size_t i = competition_layout::kCarriedSetting; i < block.size(); ++i) ASSERT_EQ(block[i], 0) << i;
}

TEST(PqnImport, PositionsGiveSexAndLanesDecideTheHlwFlag) {
    for (int16_t lanesCode : {int16_t{2}, int16_t{4}, int16_t{0}}) {
        SCOPED_TRACE(lanesCode);
        PqnFile draft;
        draft.lanesCode = lanesCode;
        // The sixteen names differ, so a class imported with the wrong sex makes the lookup below
        // return null instead of finding its neighbour.
        for (int p = 1; p <= 16; ++p)
            draft.positions[static_cast<std::size_t>(p - 1)] = {"AK " + std::to_string(p), 80, 81, {}};
        auto c = ImportPqn(draft);
        EXPECT_EQ(c->LanesIndex(), lanesCode + 1);
        ASSERT_EQ(c->Count(), 16);
        for (int p = 1; p <= 16; ++p) {
            // Odd positions hold male classes and even positions female ones.
            const bool female = p % 2 == 0;
            const AgeClass* a = test::FindAgeClass(*c, "AK " + std::to_string(p), female);
            ASSERT_NE(a, nullptr) << p;
            // Position 1 has no HLW flag under any of the three lanes codes. From position 2 on,
            // the codes 2 and 0 set it and 4 leaves it out.
            EXPECT_EQ(a->HasHlw(), p > 1 && lanesCode != 4) << p;
            // Masking with ~3 drops the two lowest flag bits, so the check fails if any higher bit
            // is set.
            EXPECT_EQ(a->Flags() & ~3, 0);
            EXPECT_EQ(a->DisciplineCount(), 0);
        }
    }
}

// Position 2 of the sample is a copy of position 1, so only the position can tell the two classes
// apart. The participants all name "AK 15/16" and are split by their own female flag: Hahn goes to
// the male class, Vogel and Engel to the female one.
TEST(PqnImport, SameNameAtPositionsOneAndTwoGivesMaleAndFemaleClass) {
    test::MessageCapture messages;
    auto c = ImportPqn(SamplePqnFile());
    EXPECT_TRUE(messages.Messages().empty());
    ASSERT_EQ(c->Count(), 3) << "the empty position 3 is skipped";
    const AgeClass* male = test::FindAgeClass(*c, "AK 15/16", false);
    const AgeClass* female = test::FindAgeClass(*c, "AK 15/16", true);
    ASSERT_NE(male, nullptr);
    ASSERT_NE(female, nullptr);
    EXPECT_EQ(male->BirthYearFrom(), 79);
    EXPECT_EQ(male->BirthYearTo(), 80);
    EXPECT_FALSE(male->HasHlw());
    EXPECT_TRUE(female->HasHlw());
    EXPECT_EQ(male->Count(), 1);
    EXPECT_EQ(female->Count(), 2);
}

TEST(PqnImport, NamedDisciplinesKeepTheirPositions) {
    auto c = ImportPqn(SamplePqnFile());
    const AgeClass* open = test::FindAgeClass(*c, "Offene Klasse", true);
    ASSERT_NE(open, nullptr);
    // The gap at position 2 is neither counted nor closed. A loop from 1 to DisciplineCount()
    // would therefore miss the discipline at position 3.
    EXPECT_EQ(open->DisciplineCount(), 2);
    struct Expected {
        int n;
        const char* name;
        int16_t kind;
        int32_t v1, v2;
    };
    // The first value is the draft's number times 100: 2500 becomes 250000 and 1800 becomes
    // 180000. The second value is 100 for a named discipline and 0 for an unnamed one.
    for (const Expected e : {Expected{1, "200m Hindernis", 2, 250000, 100}, Expected{2, "", 0, 0, 0},
                             Expected{3, "100m Lifesaver", 2, 180000, 100}, Expected{4, "", 0, 0, 0}}) {
        SCOPED_TRACE(e.n);
        const DisciplineView d = open->Discipline(e.n);
        EXPECT_EQ(d.Name(), e.name);
        EXPECT_EQ(d.Kind(), e.kind);
        EXPECT_EQ(d.Value(1), e.v1);
        EXPECT_EQ(d.Value(2), e.v2);
        EXPECT_EQ(d.Value(3), 0);
    }
    // Record entries of the sibling program's classes stay zero.
    for (std::size_t i = age_class_layout::kRecordEntries; i < age_class_layout::kSize; ++i)
        ASSERT_EQ(open->Block().bytes[i], 0) << i;
}

TEST(PqnImport, ParticipantsShowComputedPoints) {
    auto c = ImportPqn(SamplePqnFile());
    const AgeClass* female = test::FindAgeClass(*c, "AK 15/16", true);
    ASSERT_NE(female, nullptr);
    // V1 150000 and 130000, step 10 hundredths.
    const Participant* vogel = test::FindParticipant(*female, "Vogel");
    ASSERT_NE(vogel, nullptr);
    EXPECT_EQ(vogel->FirstName(), "Sina");
    EXPECT_EQ(vogel->BirthDateText(), "04.04.80");
    EXPECT_EQ(vogel->BranchCode(), "MIT");
    EXPECT_EQ(vogel->Heat(1), 1);
    EXPECT_EQ(vogel->Lane(2), 4);
    // Times are held in hundredths of a second: "1:21,3" is 81.3 seconds, thus 8130.
    EXPECT_EQ(vogel->Time(1), 8130);
    // 150000 - 8130 * 10 = 68700, and for the second discipline 130000 - 5540 * 10 = 74600. The
    // draft stores 999 for both, so these numbers prove that the points were computed anew.
    EXPECT_EQ(vogel->Points(1), 68700);
    EXPECT_EQ(vogel->Points(2), 74600);
    EXPECT_EQ(vogel->TotalPoints(), 143300);
    EXPECT_EQ(vogel->Place(), 1);
    const Participant* engel = test::FindParticipant(*female, "Engel");
    ASSERT_NE(engel, nullptr);
    EXPECT_EQ(engel->HlwPoints(), 1200);
    // 150000 - 8570 * 10 = 64300 and 130000 - 5810 * 10 = 71900. The sample's HLW value 12 counts
    // as 1200, and the sum of 137400 stays below Vogel's 143300, hence place 2.
    EXPECT_EQ(engel->TotalPoints(), 64300 + 71900 + 1200);
    EXPECT_EQ(engel->Place(), 2);
}

TEST(PqnImport, PenaltyCodesMinusOneAndMinusTwoAreSwapped) {
    PqnFile draft = SamplePqnFile();
    draft.participants.resize(1);
    // Only the first two codes change places; -3, -4 and the positive 7 pass unchanged. After the
    // import -2 is shown as "n.a." and -1 as "disq.", as the cell texts below confirm.
    draft.participants[0].penalties = {-1, -2, -3, -4, 7};
    auto c = ImportPqn(draft);
    const Participant* p = test::FindParticipant(*test::FindAgeClass(*c, "AK 15/16", true), "Vogel");
    ASSERT_NE(p, nullptr);
    const std::array<int16_t, 5> expected = {-2, -1, -3, -4, 7};
    for (int n = 1; n <= 5; ++n) EXPECT_EQ(p->Penalty(n), expected[static_cast<std::size_t>(n - 1)]) << n;
    EXPECT_EQ(ParticipantCellText(*p, "STRAFPKT1"), "n.a.");
    EXPECT_EQ(ParticipantCellText(*p, "STRAFPKT2"), "disq.");
    // Without penalties this participant has 143300 points and place 1. With them the total is
    // zero and the place cell stays empty.
    EXPECT_EQ(ParticipantCellText(*p, "GESAMTPKT"), "0,00");
    EXPECT_EQ(ParticipantCellText(*p, "PLATZ"), "");
}

// An empty class name asks for placement by birth year, a filled one for a class of that name. If
// the first try fails, a second one follows without the female flag, even for a participant who
// did not have it.
TEST(PqnImport, PlacementByBirthYearAndTheRetryWithoutFemaleFlag) {
    struct Case {
        const char* what;
        std::string ageClassName;
        int16_t flags;
        std::vector<std::string> messages;
        const char* placedIn;  // nullptr: discarded
        bool placedFemale;
    };
    const std::string questionMark = "Wolf, Nina (Altersklasse ?) konnte nicht eingef\x81gt werden.";
    const Case cases[] = {
        {"year 85 fits the female class", "", 1, {}, "AK 11/12", true},
        {"year 85 fits the male class", "", 0, {}, "AK 11/12", false},
        // Only the male class covers 85: the first try leaves "?" behind, so
        // the second one does not look at the birth year again.
        {"female, only a male class fits", "", 1, {questionMark, questionMark}, nullptr, false},
        {"named class exists only for men",
         "AK 15/16",
         1,
         {"Wolf, Nina (Altersklasse AK 15/16) konnte nicht eingef\x81gt werden."},
         "AK 15/16",
         false},
        {"unknown class name",
         "AK 99",
         0,
         {"Wolf, Nina (Altersklasse AK 99) konnte nicht eingef\x81gt werden.",
          "Wolf, Nina (Altersklasse AK 99) konnte nicht eingef\x81gt werden."},
         nullptr,
         false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        PqnFile draft = SamplePqnFile();
        draft.positions[1] = {};  // no female AK 15/16
        // Index 4 is position 5 and so a male class; index 5 is position 6 and so a female one.
        // Wolf's birth year 85 fits only 84 to 85, as the other classes end at 80 and 78.
        draft.positions[4] = {"AK 11/12", 84, 85, {{{"50m Retten", 0, 0, 1000}}}};
        // The std::string makes this a comparison of text; two const char pointers would be
        // compared by address.
        if (k.what != std::string("female, only a male class fits")) draft.positions[5] = draft.positions[4];
        test::LegacyParticipant wolf = test::Person("Wolf", "Nina", "12.03.85", "MIT", k.ageClassName, "0:40,0");
        wolf.flags = k.flags;
        draft.participants = {wolf};
        test::MessageCapture messages;
        auto c = ImportPqn(draft);
        // Each failed try leaves one message: none when the first try succeeds, one when the
        // second does, two when the participant is discarded.
        EXPECT_EQ(messages.Messages(), k.messages);
        if (!k.placedIn) {
            EXPECT_EQ(c->TotalParticipants(), 0);
            continue;
        }
        EXPECT_EQ(c->TotalParticipants(), 1);
        const AgeClass* a = test::FindAgeClass(*c, k.placedIn, k.placedFemale);
        ASSERT_NE(a, nullptr);
        ASSERT_EQ(a->Count(), 1);
        // The second try also changes the participant: in the "AK 15/16" case flag 1 goes in and
        // IsFemale() is false afterwards.
        EXPECT_EQ(a->ParticipantAt(0)->IsFemale(), k.placedFemale);
    }
}

TEST(PqnImport, TeamCompetitionMessagesAndTeamNames) {
    PqnFile draft = SamplePqnFile();
    // Code 1 makes this a team competition, so the messages name the team instead of surname and
    // first name.
    draft.eventCode = 1;
    test::LegacyParticipant team;
    team.teamName = "Rettungsstaffel Seeblick";  // 24 characters: runs over the first name's length byte
    team.addition = "";
    team.ageClassName = "AK 15/16";
    // This team has no class name. Both tries fail, and the messages show the empty name as it is,
    // not the "?" of the individual case.
    test::LegacyParticipant lost;
    lost.teamName = "Nordhafen II";
    lost.addition = "Mixed";
    draft.participants = {team, lost};
    test::MessageCapture messages;
    auto c = ImportPqn(draft);
    EXPECT_EQ(messages.Messages(),
              (std::vector<std::string>{"Nordhafen II (Altersklasse ) konnte nicht eingef\x81gt werden.",
                                        "Nordhafen II (Altersklasse ) konnte nicht eingef\x81gt werden."}));
    const AgeClass* male = test::FindAgeClass(*c, "AK 15/16", false);
    ASSERT_NE(male, nullptr);
    ASSERT_EQ(male->Count(), 1);
    const std::string name = male->ParticipantAt(0)->TeamName();
    // The length byte of 24 is followed beyond the 20 characters of the field itself. Index 20
    // falls on the next field's length byte, which is 0 for an empty addition; the characters from
    // index 21 on are still the team name's.
    ASSERT_EQ(name.size(), 24u);
    EXPECT_EQ(name.substr(0, 20), team.teamName.substr(0, 20));
    EXPECT_EQ(name[20], '\0') << "the addition's length byte";
    EXPECT_EQ(name.substr(21), team.teamName.substr(21));
    EXPECT_EQ(male->ParticipantAt(0)->Addition(), "");
}

TEST(PqnImport, BranchCodeTakesUpToFiveCharacters) {
    PqnFile draft = SamplePqnFile();
    draft.participants.resize(1);
    // Length 5 in a four-byte field: the fourth and fifth characters are the
    // age-class name's length byte (0: placed by birth year) and its first byte.
    draft.participants[0].ageClassName = "";
    draft.participants[0].patches = {{legacy_layout::kParticipantPqn.branchCode.offset, {5, 'W', 'E', 'S', 0, 'T'}}};
    auto c = ImportPqn(draft);
    ASSERT_EQ(c->TotalParticipants(), 1);
    // With the class name's length at 0, Vogel's birth year 80 and female flag lead to the class
    // for 79 to 80.
    const AgeClass* female = test::FindAgeClass(*c, "AK 15/16", true);
    ASSERT_EQ(female->Count(), 1);
    // The explicit length 5 is needed: built from the literal alone, the string would end at the
    // zero byte and hold only "WES".
    EXPECT_EQ(female->ParticipantAt(0)->BranchCode(), std::string("WES\0T", 5));
}

TEST(PqnImport, AnIncompleteLastRecordIsIgnoredAndReported) {
    // One byte, a middling piece and a long piece of a record must behave alike.
    for (std::size_t tail : {std::size_t{1}, std::size_t{100}, std::size_t{183}}) {
        SCOPED_TRACE(tail);
        PqnFile draft = SamplePqnFile();
        draft.tail.assign(tail, 0x41);
        test::MessageCapture messages;
        auto c = ImportPqn(draft);
        EXPECT_EQ(messages.Messages(),
                  std::vector<std::string>{"Die Datei endet vorzeitig; nur ein Teil des Wettkampfs wurde gelesen."});
        // The three complete participants stay, and the leftover bytes do not become a fourth.
        EXPECT_EQ(c->TotalParticipants(), 3);
    }
}

}  // namespace
}  // namespace vivure
