/*
 * Rebuilds from the JSON files of an earlier site what the next version is compared with.
 * ReadPublishedVersion starts from the version file, which lists the age classes with their
 * hashes, and then opens the data files the caller wants. Each of these goes through TableOf into
 * a WebTable, so AddPublishedResults can work on it as it does on a freshly made table. Unusable
 * entries are passed over one by one; a version file that fails its check makes the whole answer
 * null.
 */
#include "exports/WebPublishedVersion.h"

#include <nlohmann/json.hpp>

#include "exports/WebDataFiles.h"
#include "exports/WebTable.h"

namespace vivure {
namespace {

using Json = nlohmann::json;

std::optional<Json> JsonFile(const SiteFileReader& read, const std::string& name, const char* format) {
    const std::optional<std::string> text = read(name);
    if (!text) return std::nullopt;
    // With exceptions off, damaged text gives a discarded value. It is not an object, so it ends
    // like a missing file.
    Json json = Json::parse(*text, nullptr, false);
    // The object test must come first, because value() throws on other types. A missing key yields
    // null, which matches neither the format nor 1.
    if (!json.is_object() || json.value("format", Json()) != format || json.value("formatVersion", Json()) != 1)
        return std::nullopt;
    return json;
}

std::string TextOf(const Json& object, const char* key) {
    const auto found = object.find(key);
    return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// A page's data file names the page; only names of our own make sense.
bool IsOwnStem(const std::string& id) {
    if (id.empty()) return false;
    // The id becomes part of a file name. Without dots and slashes it cannot lead into another
    // folder: "ak-12w" passes, "../ak" does not.
    for (const char c : id)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-')) return false;
    return true;
}

// The table of an age class's data file with what the comparison needs: the
// columns' keys and groups, and the rows' ids and texts.
WebTable TableOf(const Json& file) {
    WebTable table;
    const auto found = file.find("table");
    if (found == file.end() || !found->is_object()) return table;
    const Json& json = *found;
    if (const auto groups = json.find("groups"); groups != json.end() && groups->is_array())
        for (const Json& group : *groups) table.groups.push_back(group.is_string() ? group.get<std::string>() : "");
    if (const auto columns = json.find("columns"); columns != json.end() && columns->is_array())
        for (const Json& column : *columns) {
            if (!column.is_object()) continue;
            // A group that is missing or not an integer ends as -1, which GroupColumnsOf skips.
            const Json group = column.value("group", Json(-1));
            table.columns.push_back(
                {TextOf(column, "key"), {}, false, group.is_number_integer() ? group.get<int>() : -1});
        }
    if (const auto rows = json.find("rows"); rows != json.end() && rows->is_array())
        for (const Json& row : *rows) {
            if (!row.is_object()) continue;
            WebRow& added = table.rows.emplace_back();
            added.id = TextOf(row, "id");
            // A cell that is not a string is kept as an empty text, so that the cells after it
            // stay under their columns.
            if (const auto cells = row.find("cells"); cells != row.end() && cells->is_array())
                for (const Json& cell : *cells)
                    added.cells.push_back({cell.is_string() ? cell.get<std::string>() : "", {}, {}});
        }
    return table;
}

NewestResult NewestResultOf(const Json& entry) {
    return {TextOf(entry, "participant"), TextOf(entry, "ageClass"), TextOf(entry, "page"), TextOf(entry, "discipline"),
            TextOf(entry, "result"),      TextOf(entry, "points"),   TextOf(entry, "time")};
}

}  // namespace

void AddPublishedResults(PublishedVersion& version, const WebTable& table) {
    const std::vector<GroupColumns> groups = GroupColumnsOf(table);
    for (const WebRow& row : table.rows) {
        auto& results = version.results[row.id];
        // Where two rows share an id, the later one replaces the earlier one's results.
        results.clear();
        // ResultOfGroup returns views into the row. They are copied into strings because the
        // version outlives the table.
        for (std::size_t g = 0; g < groups.size(); ++g)
            results.emplace_back(table.groups[g], std::string(ResultOfGroup(row, groups[g]).result));
    }
}

std::shared_ptr<PublishedVersion> ReadPublishedVersion(const SiteFileReader& read, const DataFileWanted& wanted) {
    const std::optional<Json> stand = JsonFile(read, site_file::kVersion, "vivure-site-stand");
    if (!stand) return nullptr;
    auto version = std::make_shared<PublishedVersion>();
    if (const auto classes = stand->find("ageClasses"); classes != stand->end() && classes->is_array())
        for (const Json& entry : *classes) {
            if (!entry.is_object()) continue;
            const std::string id = TextOf(entry, "id");
            if (!IsOwnStem(id)) continue;
            const std::string hash = TextOf(entry, "hash");
            // The hash is noted before the caller is asked, so an age class whose file is skipped
            // is still known, only without results.
            version->hashes[id] = hash;
            if (wanted && !wanted(id, hash)) continue;
            if (const std::optional<Json> file = JsonFile(read, id + site_file::kDataExtension, "vivure-site-class"))
                AddPublishedResults(*version, TableOf(*file));
        }
    // Without a usable file the list of newest results stays empty, and the version still counts.
    if (const std::optional<Json> newest = JsonFile(read, site_file::kNewest, "vivure-site-newest"))
        if (const auto results = newest->find("results"); results != newest->end() && results->is_array())
            for (const Json& entry : *results)
                if (entry.is_object()) version->newest.push_back(NewestResultOf(entry));
    return version;
}

}  // namespace vivure
