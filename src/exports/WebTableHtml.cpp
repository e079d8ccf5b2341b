/*
 * Writes a WebTable as the HTML of one page block, appended piece by piece to the caller's string.
 * AppendTableBlock leads: the heading, the framed table with its column groups, head and rows,
 * then the text for a table without rows. A cell belongs to its column by index alone. Texts are
 * escaped, except unlinked cells of an ownText column; ids go out as they are and rely on the
 * character set WebTable.h sets for them.
 */
#include "exports/WebTableHtml.h"

#include "exports/HtmlText.h"

namespace vivure {
namespace {

bool IsGrouped(const WebTable& table) { return !table.groups.empty(); }

void AppendHeading(std::string& out, const WebColumn& column, bool spansTwoRows) {
    out += "<th scope=\"col\"";
    if (spansTwoRows) out += " rowspan=\"2\"";
    if (column.number) out += " class=\"n\"";
    out += " data-key=\"";
    AppendHtmlUtf8(out, column.key);
    out += "\">";
    AppendHtmlUtf8(out, column.heading);
    out += "</th>";
}

// Each group a column group of its own, so that its name heads exactly its columns.
void AppendColumnGroups(std::string& out, const WebTable& table) {
    // No column has group -2, so the first column opens a group, and close() writes nothing while
    // span is 0. Column groups -1, -1, 0, 0, 0, 1 give two single colgroups, one with span 3 and a
    // last single one, which the close() after the loop writes.
    int current = -2;
    int span = 0;
    auto close = [&] {
        if (span == 0) return;
        out += span == 1 ? "<colgroup>" : "<colgroup span=\"" + std::to_string(span) + "\">";
        out += "</colgroup>";
    };
    for (const WebColumn& column : table.columns) {
        // Columns outside the groups stand in groups of one each.
        if (column.group != current || column.group < 0) {
            close();
            current = column.group;
            span = 0;
        }
        ++span;
    }
    close();
    out += '\n';
}

void AppendHead(std::string& out, const WebTable& table) {
    out += "<thead>\n<tr>";
    if (!IsGrouped(table)) {
        for (const WebColumn& column : table.columns) AppendHeading(out, column, false);
        out += "</tr>\n</thead>\n";
        return;
    }
    for (std::size_t c = 0; c < table.columns.size(); ++c) {
        const WebColumn& column = table.columns[c];
        if (column.group < 0) {
            AppendHeading(out, column, true);
            continue;
        }
        // The group's name was written at its first column with a colspan over the whole run, so
        // the rest are skipped. This works only while a group's columns stand side by side; a
        // split group would get its name twice.
        if (c > 0 && table.columns[c - 1].group == column.group) continue;
        std::size_t span = 1;
        while (c + span < table.columns.size() && table.columns[c + span].group == column.group) ++span;
        out += "<th scope=\"colgroup\" colspan=\"";
        out += std::to_string(span);
        out += "\">";
        AppendHtmlUtf8(out, table.groups[static_cast<std::size_t>(column.group)]);
        out += "</th>";
    }
    out += "</tr>\n<tr>";
    // Ungrouped columns already reach into this second row by their rowspan of 2; another heading
    // here would push the grouped ones out of line.
    for (const WebColumn& column : table.columns)
        if (column.group >= 0) AppendHeading(out, column, false);
    out += "</tr>\n</thead>\n";
}

void AppendRow(std::string& out, const WebTable& table, const WebRow& row) {
    out += "<tr data-id=\"";
    out += row.id;
    out += "\">";
    // Cells beyond the last column are dropped, and a short row simply ends early.
    for (std::size_t c = 0; c < row.cells.size() && c < table.columns.size(); ++c) {
        // The first column, the place or the name, is the row's heading.
        const bool heading = c == 0;
        // Aligned by the table's classes, not a class on each of its many cells.
        out += heading ? "<th scope=\"row\">" : "<td>";
        AppendCellContent(out, row.cells[c], table.columns[c].ownText);
        out += heading ? "</th>" : "</td>";
    }
    out += "</tr>\n";
}

}  // namespace

void AppendCellContent(std::string& out, const WebCell& cell, bool ownText) {
    if (cell.link.empty()) {
        if (ownText)
            out += cell.text;
        else
            AppendHtmlUtf8(out, cell.text);
        return;
    }
    out += "<a href=\"";
    out += cell.link;
    if (!cell.title.empty()) {
        // The leading quote ends the href; the quote after the branch ends whichever attribute
        // came last.
        out += "\" title=\"";
        AppendHtmlUtf8(out, cell.title);
    }
    out += "\">";
    AppendHtmlUtf8(out, cell.text);
    out += "</a>";
}

void AppendTableBlock(std::string& out, const WebTable& table) {
    out += "<div class=\"block\" data-block=\"";
    out += table.id;
    out += "\">\n";
    if (!table.heading.empty()) {
        out += "<h2>";
        AppendCellContent(out, {table.heading, table.headingLink, {}});
        out += "</h2>\n";
    }
    // The outer block is written even when the table is left out, so its data-block id stays on
    // the page.
    if (!table.rows.empty() || table.tableWhenEmpty) {
        out += "<div class=\"rahmen\" role=\"group\" aria-labelledby=\"";
        out += table.id;
        out += "\" tabindex=\"0\">\n<table class=\"";
        out += table.sortable ? "ergebnis" : "liste";
        // Counted from 1 like the w classes: stickyColumn 1 gives f2.
        if (table.stickyColumn > 0) out += " f" + std::to_string(table.stickyColumn + 1);
        // The columns of words by their place (w3: the third); the others are aligned as numbers.
        for (std::size_t c = 0; c < table.columns.size(); ++c)
            if (!table.columns[c].number) out += " w" + std::to_string(c + 1);
        out += "\">\n<caption id=\"";
        out += table.id;
        out += "\">";
        AppendHtmlUtf8(out, table.caption);
        out += "</caption>\n";
        if (IsGrouped(table)) AppendColumnGroups(out, table);
        AppendHead(out, table);
        out += "<tbody>\n";
        for (const WebRow& row : table.rows) AppendRow(out, table, row);
        out += "</tbody>\n</table>\n</div>\n";
    }
    if (table.rows.empty() && !table.emptyText.empty()) {
        out += "<p class=\"leer\">";
        AppendHtmlUtf8(out, table.emptyText);
        out += "</p>\n";
    }
    out += "</div>\n";
}

}  // namespace vivure
