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

// One typed cell: the grid's text, spelt out, and what the spreadsheet
// exports write for it.
struct Case {
    std::string name, key, text;
    CellKind kind;
    int64_t number;
    bool team = false;  // of the team sample
};

const std::string kStrasse =
    "Stra\xE1"
    "e";
const std::string kCelik =
    "\x80"
    "elik";
const std::string kMueller = "M\x81ller";
const std::string kGarcia =
    "Garc\xA1"
    "a";
const std::string kToelz = "OG Bad T\x94lz-Wolfratshausen e.V";  // the longest a cell holds
const std::string kKoeln =
    "K\x94ln-S\x81"
    "d";

// Long texts beside short and empty ones, so that a value filled again and
// again would show anything left over from the cell before.
const std::vector<Case> kCases = {
    {kStrasse, "PLATZ", "1.", CellKind::kPlace, 1},
    {kStrasse, "GESAMTPKT", "123,45", CellKind::kHundredths, 12345},
    {kStrasse, "ZEIT2", "10:00,0", CellKind::kTime, 60000},
    {kStrasse, "STRAFPKT2", "5", CellKind::kWhole, 5},
    {kStrasse, "NAME", kStrasse, CellKind::kText, 0},
    {kStrasse, "LAUF1", "2", CellKind::kWhole, 2},
    {kStrasse, "BAHN2", "6", CellKind::kWhole, 6},
    {kStrasse, "JAHRGANG", "85", CellKind::kText, 0},
    {kCelik, "PLATZ", "AK", CellKind::kText, 2},
    {kCelik, "STRAFPKT2", "n.a.", CellKind::kText, -2},
    // Under a state neither time nor points: the grid's zeros stay texts only.
    {kCelik, "ZEIT2", "0:00,05", CellKind::kEmpty, 0},
    {kCelik, "PUNKTE2", "0,00", CellKind::kEmpty, 0},
    {kMueller, "PLATZ", "", CellKind::kEmpty, 0},  // total 0: no place
    {kMueller, "HLW", "n.er.", CellKind::kText, -400},
    {kMueller, "ZEIT1", "0:00,00", CellKind::kEmpty, 0},
    {kGarcia, "HLW", "15,50", CellKind::kHundredths, 1550},
    {kGarcia, "ZEIT1", "0:35,99", CellKind::kEmpty, 0},  // disqualified
    {kGarcia, "PUNKTE1", "0,00", CellKind::kEmpty, 0},
    {kGarcia, "ZEIT2", "2:00,00", CellKind::kTime, 12000},
    {"Nowak", "PUNKTE1", "500,00", CellKind::kHundredths, 50000},
    // No time taken and no points, without a state: nothing swum.
    {"Nowak", "ZEIT2", "0:00,00", CellKind::kEmpty, 0},
    {"Nowak", "PUNKTE2", "0,00", CellKind::kEmpty, 0},
    {"Nowak", "ZEIT3", "59:59,9", CellKind::kTime, 359999},
    {"Nowak", "ZEIT4", "2:00,00", CellKind::kEmpty, 0},  // "n.er."
    {kToelz, "MANNSCHAFT", kToelz, CellKind::kText, 0, true},
    {kToelz, "ZEIT3", "5:45,67", CellKind::kEmpty, 0, true},  // disqualified
    {kToelz, "ZEIT4", "7:36,78", CellKind::kTime, 45678, true},
    {kKoeln, "ZEIT1", "1:30,00", CellKind::kTime, 9000, true},
    {kKoeln, "PUNKTE1", "5,00", CellKind::kHundredths, 500, true},
};

void ExpectCase(const CellValue& value, const Case& c) {
    EXPECT_EQ(value.text, c.text) << c.name << " " << c.key;
    EXPECT_EQ(value.kind, c.kind) << c.name << " " << c.key;
    EXPECT_EQ(value.number, c.number) << c.name << " " << c.key;
}

TEST(CellValue, NumbersWhereTheGridShowsNumbersStatesStayTexts) {
    const auto individual = test::MixedIndividualSample();
    const auto team = test::MakeTeamSample();
    const auto named = [&](const Case& c) -> const Participant& {
        return Named(*(c.team ? team : individual).competition, c.name);
    };
    for (const Case& c : kCases) ExpectCase(ParticipantCellValue(named(c), c.key), c);
    CellValue reused;
    for (const Case& c : kCases) {
        FillParticipantCellValue(reused, named(c), CellColumnOfKey(c.key));
        ExpectCase(reused, c);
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
