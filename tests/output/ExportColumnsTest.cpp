/*
 * Checks that ExportRow puts a participant's values into the right columns as text, for
 * individuals and for teams. ExpectedTexts builds the same row with the shared text helpers, so
 * the test is about order and completeness, not about how a number is formatted. AtEveryExtreme
 * supplies the values with the longest texts.
 */
#include "output/ExportColumns.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "foundation/RaceTimeText.h"
#include "foundation/TextHelpers.h"
#include "model/Participant.h"
#include "output/CellTexts.h"

namespace vivure {
namespace {

// The texts a row must hold: the record's texts, the numbers in their
// string forms.
std::vector<std::string> ExpectedTexts(const Participant& p, bool individual) {
    // The order of these texts is the column order: seven leading ones, five for a discipline
    // slot, three for the HLW. Column 1 holds the first name or a team's addition, and column 2 is
    // empty for teams.
    std::vector<std::string> texts = {p.Name(),
                                      individual ? p.FirstName() : p.Addition(),
                                      individual ? p.BirthDateText() : "",
                                      PointsText(p.TotalPoints(), 2),
                                      IntegerText(p.Place()),
                                      p.AgeClassName(),
                                      p.BranchCode()};
    for (int n = 1; n <= kDisciplineSlots; ++n) {
        texts.push_back(RaceTimeText(p.Time(n)));
        texts.push_back(PenaltyText(p.Penalty(n)));
        texts.push_back(PointsText(p.Points(n), 2));
        texts.push_back(IntegerText(p.Heat(n)));
        texts.push_back(IntegerText(p.Lane(n)));
    }
    texts.push_back(HlwText(p.HlwPoints(), 2));
    texts.push_back(TimeText(p.HlwTime()));
    texts.push_back(IntegerText(p.HlwLane()));
    return texts;
}

Participant AtEveryExtreme() {
    Participant p;
    p.SetTeamName(std::string(30, 'N'));
    p.SetFirstName(std::string(20, 'V'));
    p.SetBirthDateText(std::string(10, 'G'));
    p.SetAgeClassName(std::string(30, 'A'));
    p.SetBranchCode("ABCDE");
    // The minimum is longer than the maximum by its minus sign, so it needs more room.
    p.SetTotalPoints(std::numeric_limits<int32_t>::min());
    p.SetPlace(std::numeric_limits<int16_t>::min());
    for (int n = 1; n <= kDisciplineSlots; ++n) {
        p.SetTime(n, std::numeric_limits<int32_t>::min());
        // Penalties, and the HLW points below, take the maximum instead, because negative values
        // there turn into short codes such as "disq." for -1.
        p.SetPenalty(n, std::numeric_limits<int16_t>::max());
        p.SetPoints(n, std::numeric_limits<int32_t>::min());
        p.SetHeat(n, std::numeric_limits<int16_t>::min());
        p.SetLane(n, std::numeric_limits<int16_t>::min());
    }
    p.SetHlwPoints(std::numeric_limits<int32_t>::max());
    p.SetHlwTime(std::numeric_limits<int16_t>::min());
    p.SetHlwLane(std::numeric_limits<int16_t>::min());
    return p;
}

// One row reused for a record at every extreme, then for a short one: no
// text reaches past its room or stays behind from the row before.
TEST(ExportRow, HoldsEveryColumnAtItsLongestAndForgetsTheRowBefore) {
    Participant small;
    small.SetName("Li");
    small.SetTime(1, 2600);
    small.SetPenalty(2, -1);
    for (const bool individual : {true, false}) {
        SCOPED_TRACE(individual ? "individual" : "team");
        ExportRow row;
        // The long record has to come first: what it left behind would then show after the short
        // "Li".
        for (const Participant& p : {AtEveryExtreme(), small}) {
            row.Fill(p, individual);
            const std::vector<std::string> expected = ExpectedTexts(p, individual);
            ASSERT_EQ(expected.size(), kExportColumnCount);
            for (std::size_t c = 0; c < kExportColumnCount; ++c) {
                // A team has no value in column 2, yet Text must still give an empty string there.
                EXPECT_EQ(row.Has(c), individual || c != 2) << c;
                EXPECT_EQ(row.Text(c), expected[c]) << c;
            }
        }
    }
}

}  // namespace
}  // namespace vivure
