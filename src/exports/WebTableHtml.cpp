#include "exports/WebTableHtml.h"

#include "exports/HtmlText.h"

namespace vivure {
namespace {

// What a card shows for a value that is not there.
constexpr const char* kNothing = "\xE2\x80\x93";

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
    for (const WebColumn& column : table.columns)
        if (column.group >= 0) AppendHeading(out, column, false);
    out += "</tr>\n</thead>\n";
}

void AppendRow(std::string& out, const WebTable& table, const WebRow& row) {
    out += "<tr data-id=\"";
    out += row.id;
    out += "\">";
    for (std::size_t c = 0; c < row.cells.size() && c < table.columns.size(); ++c) {
        // The first column, the place or the name, is the row's heading.
        const bool heading = c == 0;
        out += heading ? "<th scope=\"row\"" : "<td";
        if (table.columns[c].number) out += " class=\"n\"";
        out += '>';
        AppendCellContent(out, row.cells[c]);
        out += heading ? "</th>" : "</td>";
    }
    out += "</tr>\n";
}

void AppendCardValue(std::string& out, std::string_view text) {
    out += "<dd>";
    if (text.empty())
        out += kNothing;
    else
        AppendHtmlUtf8(out, text);
    out += "</dd>";
}

void AppendCard(std::string& out, const WebTable& table, const std::vector<GroupColumns>& groups, const WebRow& row) {
    out += "<li data-id=\"";
    out += row.id;
    out += "\"><dl>";
    for (std::size_t c = 0; c < row.cells.size() && c < table.columns.size(); ++c) {
        const WebColumn& column = table.columns[c];
        if (column.group >= 0) continue;
        out += IsHeadline(table, c) ? "<div class=\"h\"><dt>" : "<div><dt>";
        AppendHtmlUtf8(out, column.heading);
        out += "</dt><dd>";
        if (row.cells[c].text.empty())
            out += kNothing;
        else
            AppendCellContent(out, row.cells[c]);
        out += "</dd></div>";
    }
    for (std::size_t g = 0; g < groups.size(); ++g) {
        const GroupResult result = ResultOfGroup(row, groups[g]);
        out += "<div class=\"g\"><dt>";
        AppendHtmlUtf8(out, table.groups[g]);
        out += "</dt>";
        AppendCardValue(out, result.result);
        if (!result.points.empty()) {
            out += "<dd>";
            AppendHtmlUtf8(out, result.points);
            out += " Pkt.</dd>";
        }
        out += "</div>";
    }
    out += "</dl></li>\n";
}

}  // namespace

void AppendCellContent(std::string& out, const WebCell& cell) {
    if (cell.link.empty()) {
        AppendHtmlUtf8(out, cell.text);
        return;
    }
    out += "<a href=\"";
    out += cell.link;
    if (!cell.title.empty()) {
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
    if (!table.rows.empty() || table.tableWhenEmpty) {
        out += "<div class=\"rahmen\" role=\"group\" aria-labelledby=\"";
        out += table.id;
        out += "\" tabindex=\"0\">\n<table class=\"";
        out += table.sortable ? "ergebnis" : "liste";
        if (table.stickyColumn > 0) out += " f" + std::to_string(table.stickyColumn + 1);
        out += "\">\n<caption id=\"";
        out += table.id;
        out += "\">";
        AppendHtmlUtf8(out, table.caption);
        out += "</caption>\n";
        if (IsGrouped(table)) AppendColumnGroups(out, table);
        AppendHead(out, table);
        out += "<tbody>\n";
        for (const WebRow& row : table.rows) AppendRow(out, table, row);
        out += "</tbody>\n</table>\n</div>\n<ul class=\"karten\" aria-labelledby=\"";
        out += table.id;
        out += "\">\n";
        const std::vector<GroupColumns> groups = GroupColumnsOf(table);
        for (const WebRow& row : table.rows) AppendCard(out, table, groups, row);
        out += "</ul>\n";
    }
    if (table.rows.empty() && !table.emptyText.empty()) {
        out += "<p class=\"leer\">";
        AppendHtmlUtf8(out, table.emptyText);
        out += "</p>\n";
    }
    out += "</div>\n";
}

}  // namespace vivure
