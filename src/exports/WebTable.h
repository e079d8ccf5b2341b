#pragma once
// A table of the results web site as its pages show it and its data files
// carry it: columns, some of them under a discipline's name; rows with an
// id that stays the same from one version to the next; cells with the
// texts shown.
#include <string>
#include <string_view>
#include <vector>

namespace vivure {

struct WebColumn {
    std::string key;       // what the column holds: "PLATZ", "ZEIT1", "ALTERSKLASSE"
    std::string heading;   // UTF-8, not yet escaped
    bool number = false;   // aligned to the right, sorted by its numbers
    int group = -1;        // the index of the group it stands under, or -1
    bool ownText = false;  // only texts of our own (numbers, times, states): nothing to escape
};

struct WebCell {
    std::string text;  // UTF-8, not yet escaped
    // A page of the site, or empty; and the full name of a short text (a
    // branch's code), or empty. Both name texts that live as long as the
    // site's content: a table of many rows copies none of them.
    std::string_view link;
    std::string_view title;
};

struct WebRow {
    std::string id;  // [a-z0-9-], unique in its table
    std::vector<WebCell> cells;
};

struct WebTable {
    std::string id;                   // [a-z0-9-], unique on its page: the caption's
    std::string caption;              // UTF-8
    std::string heading;              // a heading above the table, UTF-8, or empty
    std::string headingLink;          // where the heading leads, or empty
    std::vector<std::string> groups;  // the disciplines' names, UTF-8
    std::vector<WebColumn> columns;   // the grouped ones of a group side by side
    std::vector<WebRow> rows;
    bool sortable = false;  // results sort; heats and lists keep their order
    int stickyColumn = -1;  // besides the first, the column that stays at the left (the name)
    std::string emptyText;  // said below the table while it has no rows
    bool tableWhenEmpty = true;
};

// Where a group's cells stand in its table, by what they hold; -1 where it has none.
struct GroupColumns {
    int time = -1;     // ZEITn: the grid's time
    int penalty = -1;  // STRAFPKTn: a whole number, or the state
    int points = -1;   // PUNKTEn
    int result = -1;   // ERGEBNISn: already the time or the state
};
std::vector<GroupColumns> GroupColumnsOf(const WebTable& table);

// A discipline's cells read as one result: the state where there is one,
// else the time where one was taken; and its points where it has some.
// Both empty where there is nothing; the grid shows "0:00,00" and "0,00"
// for a discipline not swum.
struct GroupResult {
    std::string_view result;
    std::string_view points;
};
GroupResult ResultOfGroup(const WebRow& row, const GroupColumns& columns);

}  // namespace vivure
