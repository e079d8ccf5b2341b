/*
 * Exercises Competition through its public calls: the values a new one starts with, the order of
 * inserted age classes, the assignment of participants, and the default preset set. Insert and
 * AddParticipant both take ownership, but AddParticipant hands the object back when no class fits.
 * Refusals are also reported as messages, which a MessageCapture collects so that the exact texts
 * can be compared.
 */
#include <gtest/gtest.h>

#include "ModelFixtures.h"
#include "model/AgeClassPresets.h"
#include "support/TestSupport.h"

namespace vivure {
namespace {

using test::MakeAgeClass;
using test::MessageCapture;

TEST(Competition, NewCompetitionDefaults) {
    Competition c;
    EXPECT_EQ(c.Title(), "Titel des Wettkampfes eingeben");
    EXPECT_EQ(c.Organiser(), "Veranstalter eingeben");
    EXPECT_EQ(c.Host(), "Ausrichter eingeben");
    EXPECT_EQ(c.DateText(), "Sonntag, den 1. April 1997");
    EXPECT_EQ(c.Venue(), "");
    EXPECT_EQ(c.LanesIndex(), 2);
    EXPECT_EQ(c.PoolLengthIndex(), 0);
    EXPECT_TRUE(c.IsIndividual());
    EXPECT_EQ(c.Block().Int16At(411), 2);
    EXPECT_EQ(c.Count(), 0);
    EXPECT_EQ(c.TotalParticipants(), 0);
    EXPECT_EQ(c.Limit(), 50);
    EXPECT_EQ(c.Delta(), 10);
}

TEST(Competition, AgeClassOrderAndDuplicates) {
    Competition c;
    MessageCapture messages;
    // The class of 1983 goes in first and must still end up behind the one of 1985, so index 0
    // proves that later birth years sort to the front.
    c.Insert(MakeAgeClass("AK 13/14", 1983, 1984, 0, {}, 0));
    c.Insert(MakeAgeClass("AK 12w", 1985, 1988, 1, {}, 0));
    c.Insert(MakeAgeClass("AK 12w", 1985, 1988, 1, {}, 0));
    EXPECT_EQ(c.Count(), 2);
    EXPECT_EQ(c.AgeClassAt(0)->BirthYearFrom(), 1985);
    EXPECT_EQ(
        messages.Messages(),
        std::vector<std::string>{"Die Altersklasse AK 12w konnte nicht eingef\x81gt werden (sie existiert bereits)."});
}

TEST(Competition, AddParticipantAssignsAndReports) {
    Competition c;
    // Years are compared as stored: 1978 is greater than 86, so "AK vier" takes index 0. The two
    // classes of 84 to 86 follow, female at 1 and male at 2.
    c.Insert(MakeAgeClass("AK 85w", 84, 86, 1, {}, 0));
    c.Insert(MakeAgeClass("AK 85m", 84, 86, 0, {}, 0));
    c.Insert(MakeAgeClass("AK vier", 1978, 1981, 0, {}, 0));
    MessageCapture messages;

    auto placed = std::make_unique<Participant>();
    placed->SetName("Meier");
    placed->SetBirthDateText("12.03.85");
    EXPECT_EQ(c.AddParticipant(std::move(placed)), nullptr);
    EXPECT_EQ(c.AgeClassAt(2)->Count(), 1) << "the male class of 84 .. 86 (four-digit years come first)";

    // Birth year 90 lies neither in 84 to 86 nor in 1978 to 1981, so the participant comes back
    // with "?" as its class name.
    auto lost = std::make_unique<Participant>();
    lost->SetName("Kr\x81ger");
    lost->SetFirstName("Jan");
    lost->SetBirthDateText("01.01.90");
    auto back = c.AddParticipant(std::move(lost));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->AgeClassName(), "?");
    EXPECT_EQ(messages.Messages(),
              std::vector<std::string>{"Kr\x81ger, Jan (Altersklasse ?) konnte nicht eingef\x81gt werden."});

    Competition teams;
    teams.SetKind(competition_kind::kTeam);
    // Captured messages accumulate, so the one about Krüger has to go before the team's message is
    // compared.
    messages.Clear();
    auto team = std::make_unique<Participant>();
    team->SetTeamName("OG Nord");
    team->SetAgeClassName("Offen");
    EXPECT_NE(teams.AddParticipant(std::move(team)), nullptr);
    EXPECT_EQ(messages.Messages(),
              std::vector<std::string>{"OG Nord (Altersklasse Offen) konnte nicht eingef\x81gt werden."});
}

TEST(Competition, DefaultPresetSet) {
    Competition c;
    ApplyPreset(c, kDefaultPresetKind);
    EXPECT_EQ(c.Kind(), competition_kind::kTeam);
    // The birth years checked below hold only after this shift: "AK 12w" then begins with 1985,
    // twelve years before 1997.
    c.BirthYearShift(1997, 1990);
    // clang-format off
    const std::vector<std::string> names = {"AK 12w",    "AK 12m",    "AK 13/14w", "AK 13/14m",
                                            "AK 15/16w", "AK 15/16m", "AK 17/18w", "AK 17/18m",
                                            "Offene Altersklasse (w)", "Offene Altersklasse (m)"};
    // clang-format on
    ASSERT_EQ(c.Count(), 10);
    for (int i = 0; i < 10; ++i) {
        const AgeClass& a = *c.AgeClassAt(i);
        EXPECT_EQ(a.Name(), names[static_cast<std::size_t>(i)]);
        EXPECT_EQ(a.DisciplineCount(), 4);
        // Discipline slots count from 1. The preset fills four, so the fifth must read as blank.
        EXPECT_EQ(a.Discipline(5).Name(), "");
        EXPECT_EQ(a.Discipline(5).Kind(), 0);
        EXPECT_EQ(a.Discipline(1).Code(), 14);
        EXPECT_EQ(a.Discipline(1).RuleSet(), "Regelwerk 99");
    }
    const AgeClass& first = *c.AgeClassAt(0);
    EXPECT_EQ(first.BirthYearFrom(), 1985);
    EXPECT_EQ(first.BirthYearTo(), 1988);
    EXPECT_TRUE(first.IsFemale());
    EXPECT_FALSE(first.HasHlw());
    EXPECT_EQ(first.Discipline(1).Name(), "4x25m Hindernisstaffel");
    EXPECT_EQ(first.Discipline(1).Value(1), 5700);
    // The octal escape is deliberate: in "\x81c" the c would be read as another hex digit.
    EXPECT_EQ(first.Discipline(4).Name(), "4x25m R\201ckenlage-Beinschlag");
    EXPECT_EQ(c.AgeClassAt(3)->Flags(), 2);
    EXPECT_EQ(c.AgeClassAt(8)->BirthYearFrom(), 1971);
}

}  // namespace
}  // namespace vivure
