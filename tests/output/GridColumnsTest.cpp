/*
 * Checks which columns the grid has for a kind of competition, a number of disciplines and the HLW
 * switch. GridColumnsOf gives keys with widths, GridColumnKeys the keys alone, and the two must
 * agree column by column.
 */
#include "output/GridColumns.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vivure {
namespace {

// The grid's column rule, the one the viewer and the exports share.
TEST(GridColumns, CountKeysAndWidthsOfTheGrid) {
    struct Case {
        bool individual;
        int disciplines;
        bool withHlw;
        std::size_t count;
        const char* last;
        int lastWidth;
    };
    // Individuals start with 6 columns and teams with 4; a discipline adds 5 and the HLW 1. So 4
    // disciplines with HLW give 6 + 20 + 1 = 27. A count of 9 is held to 5, 6 + 25 = 31, and -3 to
    // 0, 6 + 1 = 7.
    const Case cases[] = {
        {true, 4, true, 27, "HLW", 4},
        {true, 0, false, 6, "VORNAME", 20},
        {false, 0, false, 4, "MANNSCHAFT", 30},
        {false, 2, true, 15, "HLW", 4},
        // A damaged count is held to the five slots there are.
        {true, 9, false, 31, "BAHN5", 5},
        {true, -3, true, 7, "HLW", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.disciplines) + (c.individual ? " individual" : " teams"));
        const std::vector<GridColumn> columns = GridColumnsOf(c.individual, c.disciplines, c.withHlw);
        // Must stop the test on a mismatch, since front() and back() are undefined on an empty
        // list.
        ASSERT_EQ(columns.size(), c.count);
        EXPECT_EQ(columns.front().key, "PLATZ");
        EXPECT_EQ(columns.back().key, c.last);
        EXPECT_EQ(columns.back().width, c.lastWidth);
        const std::vector<std::string> keys = GridColumnKeys(c.individual, c.disciplines, c.withHlw);
        ASSERT_EQ(keys.size(), c.count);
        for (std::size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(keys[i], columns[i].key);
    }
}

TEST(GridColumns, DisciplineColumnsComeInFivesInOrder) {
    const std::vector<std::string> keys = GridColumnKeys(false, 2, false);
    // The penalty column is called STRAFPKT here, where the table exports call it ABZUG.
    const std::vector<std::string> expected = {"PLATZ",     "GESAMTPKT", "GLIEDERUNG", "MANNSCHAFT", "ZEIT1",
                                               "STRAFPKT1", "PUNKTE1",   "LAUF1",      "BAHN1",      "ZEIT2",
                                               "STRAFPKT2", "PUNKTE2",   "LAUF2",      "BAHN2"};
    EXPECT_EQ(keys, expected);
}

}  // namespace
}  // namespace vivure
