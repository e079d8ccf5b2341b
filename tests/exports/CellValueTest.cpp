#include "exports/CellValue.h"

#include <gtest/gtest.h>

#include "exports/ExportsFixture.h"
#include "output/CellTexts.h"
#include "output/GridColumns.h"

namespace vivure {
namespace {

const Participant& Named(const Competition& c, const std::string& name) {
    for (int a = 0; a < c.Count(); ++a)
        for (int i = 0; i < c.AgeClassAt(a)->Count(); ++i)
            if (c.AgeClassAt(a)->ParticipantAt(i)->Name() == name) return *c.AgeClassAt(a)->ParticipantAt(i);
    throw std::runtime_error("no participant " + name);
}

// The text of every typed cell is the grid's, for every column of every
// class, and so are kind and number when one value is filled again and again.
TEST(CellValue, CarriesTheGridText) {
    for (const bool individual : {true, false}) {
        const auto sample = individual ? test::MixedIndividualSample() : test::MakeTeamSample();
        const Competition& c = *sample.competition;
        CellValue reused;
        for (int a = 0; a < c.Count(); ++a)
            for (int i = 0; i < c.AgeClassAt(a)->Count(); ++i)
                for (const std::string& key : GridColumnKeys(*c.AgeClassAt(a), individual)) {
                    const Participant& p = *c.AgeClassAt(a)->ParticipantAt(i);
                    const CellValue fresh = ParticipantCellValue(p, key);
                    EXPECT_EQ(fresh.text, ParticipantCellText(p, key)) << key;
                    FillParticipantCellValue(reused, p, CellColumnOfKey(key));
                    EXPECT_EQ(reused.text, fresh.text) << key;
                    EXPECT_EQ(reused.kind, fresh.kind) << key;
                    EXPECT_EQ(reused.number, fresh.number) << key;
                }
    }
}

TEST(CellValue, NumbersWhereTheGridShowsNumbersStatesStayTexts) {
    const auto sample = test::MixedIndividualSample();
    struct Case {
        std::string name, key;
        CellKind kind;
        int64_t number;
    };
    const std::vector<Case> cases = {
        {"Stra\xE1"
         "e",
         "PLATZ", CellKind::kPlace, 1},
        {"Stra\xE1"
         "e",
         "GESAMTPKT", CellKind::kHundredths, 12345},
        {"Stra\xE1"
         "e",
         "ZEIT2", CellKind::kTime, 60000},
        {"Stra\xE1"
         "e",
         "STRAFPKT2", CellKind::kWhole, 5},
        {"Stra\xE1"
         "e",
         "LAUF1", CellKind::kWhole, 2},
        {"Stra\xE1"
         "e",
         "BAHN2", CellKind::kWhole, 6},
        {"Stra\xE1"
         "e",
         "JAHRGANG", CellKind::kText, 0},
        {"\x80"
         "elik",
         "PLATZ", CellKind::kText, 2},  // "AK"
        {"\x80"
         "elik",
         "STRAFPKT2", CellKind::kText, -2},  // "n.a."
        {"\x80"
         "elik",
         "PUNKTE2", CellKind::kHundredths, 0},
        {"M\x81ller", "PLATZ", CellKind::kEmpty, 0},  // total 0: no place
        {"M\x81ller", "VORNAME", CellKind::kEmpty, 0},
        {"M\x81ller", "HLW", CellKind::kText, -400},  // "n.er."
        {"Garc\xA1"
         "a",
         "HLW", CellKind::kHundredths, 1550},
        {"Garc\xA1"
         "a",
         "PUNKTE1", CellKind::kHundredths, 0},  // the grid's 0,00 under "disq."
        {"Nowak", "ZEIT2", CellKind::kTime, 0},
    };
    for (const Case& c : cases) {
        const CellValue value = ParticipantCellValue(Named(*sample.competition, c.name), c.key);
        EXPECT_EQ(value.kind, c.kind) << c.name << " " << c.key;
        if (value.kind != CellKind::kEmpty) {
            EXPECT_EQ(value.number, c.number) << c.name << " " << c.key;
        }
    }
    // A damaged negative time keeps the grid's text, not a time value.
    Participant damaged;
    damaged.SetTime(1, -6000);
    EXPECT_EQ(ParticipantCellValue(damaged, "ZEIT1").kind, CellKind::kText);
}

TEST(GridColumns, FollowTheGrid) {
    const std::vector<std::string> individual = GridColumnKeys(true, 1, true);
    EXPECT_EQ(individual, (std::vector<std::string>{"PLATZ", "GESAMTPKT", "GLIEDERUNG", "JAHRGANG", "NAME", "VORNAME",
                                                    "ZEIT1", "STRAFPKT1", "PUNKTE1", "LAUF1", "BAHN1", "HLW"}));
    EXPECT_EQ(GridColumnKeys(false, 0, false),
              (std::vector<std::string>{"PLATZ", "GESAMTPKT", "GLIEDERUNG", "MANNSCHAFT"}));
    // A damaged count gives no column past the fifth discipline, and none for a negative one.
    EXPECT_EQ(GridColumnKeys(true, 32767, false).size(), 31u);
    EXPECT_EQ(GridColumnKeys(true, -3, false).size(), 6u);
}

}  // namespace
}  // namespace vivure
