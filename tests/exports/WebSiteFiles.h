#pragma once
// The results web site written into memory, and what the tests of its
// pages and data files read from it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "exports/WebSite.h"
#include "foundation/MemoryStream.h"

namespace vivure::test {

using Site = std::map<std::string, std::string>;

inline Site WriteSite(const Competition& competition, const WebSiteOptions& options = {}) {
    Site site;
    const bool written = ExportWebSite(
        competition,
        [&](const std::string& name, const std::function<bool(Stream&)>& content) {
            MemoryStream stream;
            if (!content(stream) || site.count(name) != 0) return false;
            site[name] = std::string(stream.Bytes().begin(), stream.Bytes().end());
            return true;
        },
        options);
    EXPECT_TRUE(written);
    return site;
}

inline nlohmann::json JsonOf(const Site& site, const std::string& name) {
    const auto found = site.find(name);
    if (found == site.end()) {
        ADD_FAILURE() << name << " is not in the site";
        return {};
    }
    return nlohmann::json::parse(found->second);
}

// An environment variable set for one case, then as it was.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value != nullptr)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
        ::tzset();
    }
    ~ScopedEnv() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
        ::tzset();
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

inline std::string Unescaped(std::string text) {
    static const std::pair<const char*, const char*> kReferences[] = {
        {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&#39;", "'"}, {"&amp;", "&"}};
    for (const auto& [reference, character] : kReferences)
        for (std::size_t at = 0; (at = text.find(reference, at)) != std::string::npos; ++at)
            text.replace(at, std::strlen(reference), character);
    return text;
}

// A table of a page as its markup holds it.
struct PageTable {
    std::string kind;                                           // its class: "ergebnis" or "liste", and more
    std::vector<std::string> groups;                            // the headings over groups of columns
    std::vector<std::pair<std::string, std::string>> headings;  // data-key and text, in the markup's order
    std::vector<std::string> rowIds;
    std::vector<std::vector<std::string>> rows;  // every cell's text, without its tags, unescaped
};

// Without its tags, unescaped. (Plain scanning: std::regex recurses, and a
// damaged file's page is long.)
inline std::string TextOfMarkup(const std::string& markup) {
    std::string text;
    bool inTag = false;
    for (const char c : markup) {
        if (c == '<') inTag = true;
        if (!inTag) text += c;
        if (c == '>') inTag = false;
    }
    return Unescaped(text);
}

// What stands between open (from the end of the tag it begins) and close, each time.
struct Piece {
    std::string attribute;  // the quoted value right after open, where it ends with one
    std::string content;
};
inline std::vector<Piece> PiecesOf(const std::string& text, const std::string& open, const std::string& close) {
    std::vector<Piece> pieces;
    for (std::size_t at = text.find(open); at != std::string::npos; at = text.find(open, at)) {
        at += open.size();
        Piece piece;
        if (!open.empty() && open.back() == '"') piece.attribute = text.substr(at, text.find('"', at) - at);
        const std::size_t start = text.find('>', at) + 1;
        const std::size_t end = text.find(close, start);
        if (end == std::string::npos) break;
        piece.content = text.substr(start, end - start);
        pieces.push_back(std::move(piece));
        at = end;
    }
    return pieces;
}

// Every table of the page, in order.
inline std::vector<PageTable> TablesOf(const std::string& page) {
    std::vector<PageTable> tables;
    for (const Piece& t : PiecesOf(page, "<table class=\"", "</table>")) {
        PageTable& parsed = tables.emplace_back();
        parsed.kind = t.attribute;
        for (const Piece& g : PiecesOf(t.content, "<th scope=\"colgroup\"", "</th>"))
            parsed.groups.push_back(TextOfMarkup(g.content));
        for (const Piece& h : PiecesOf(t.content, "data-key=\"", "</th>"))
            parsed.headings.emplace_back(h.attribute, TextOfMarkup(h.content));
        for (const Piece& r : PiecesOf(t.content, "<tr data-id=\"", "</tr>")) {
            parsed.rowIds.push_back(r.attribute);
            std::vector<std::string>& cells = parsed.rows.emplace_back();
            std::string row = r.content;
            // A row's cells: each <th> or <td> to its end.
            for (std::size_t at = 0; (at = row.find("<t", at)) != std::string::npos;) {
                const char kind = row[at + 2];
                const std::size_t start = row.find('>', at) + 1;
                const std::size_t end = row.find(std::string("</t") + kind + ">", start);
                cells.push_back(TextOfMarkup(row.substr(start, end - start)));
                at = end + 5;
            }
        }
    }
    return tables;
}

}  // namespace vivure::test
