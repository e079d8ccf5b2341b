/*
 * Turns the site content into JSON texts: one per age class, one for the newest results and one
 * version file. The latter two go through JsonWriter by way of JsonText, while MakeAgeClassData
 * appends to a string directly and stores the text and its hash in the content it is given. It has
 * to run for every age class before VersionFileOf, which copies the stored hashes; otherwise the
 * version file would list hashes that don't belong to the data.
 */
#include "exports/WebDataFiles.h"

#include <set>

#include "exports/JsonText.h"
#include "exports/JsonWriter.h"
#include "exports/WebSiteContent.h"
#include "foundation/ContentHash.h"
#include "foundation/MemoryStream.h"
#include "model/AgeClass.h"

namespace vivure {
namespace {

constexpr int kFormatVersion = 1;

// The inner block ends the writer's life before the stream's bytes are copied. The callback only
// writes the value, as Finish is called here.
template <typename Fill>
std::string JsonText(Fill fill) {
    MemoryStream stream;
    {
        JsonWriter json(stream);
        fill(json);
        json.Finish();
    }
    return std::string(stream.Bytes().begin(), stream.Bytes().end());
}

// The age class's data, written straight into its text: it has a field for
// every cell of the table.
void AppendField(std::string& out, const char* key) {
    out += '"';
    out += key;
    out += "\":";
}

void AppendFieldText(std::string& out, const char* key, std::string_view text) {
    AppendField(out, key);
    AppendJsonString(out, text);
}

void AppendColumns(std::string& out, const WebTable& table) {
    AppendField(out, "columns");
    out += '[';
    for (std::size_t c = 0; c < table.columns.size(); ++c) {
        const WebColumn& column = table.columns[c];
        out += c == 0 ? "{" : ",{";
        AppendFieldText(out, "key", column.key);
        out += ',';
        AppendFieldText(out, "heading", column.heading);
        out += column.number ? ",\"number\":true" : ",\"number\":false";
        // A column outside the groups has -1 and gets no "group" key; otherwise the number is a
        // zero-based index into the "groups" array.
        if (column.group >= 0) out += ",\"group\":" + std::to_string(column.group);
        out += '}';
    }
    out += ']';
}

// The cells as texts; the branches' links come from the file's list of branches.
void AppendTable(std::string& out, const WebTable& table) {
    AppendField(out, "table");
    out += '{';
    AppendFieldText(out, "id", table.id);
    out += ',';
    AppendFieldText(out, "caption", table.caption);
    out += ',';
    AppendField(out, "groups");
    out += '[';
    for (std::size_t g = 0; g < table.groups.size(); ++g) {
        if (g > 0) out += ',';
        AppendJsonString(out, table.groups[g]);
    }
    out += "],";
    AppendColumns(out, table);
    out += ",\"rows\":[";
    for (std::size_t r = 0; r < table.rows.size(); ++r) {
        const WebRow& row = table.rows[r];
        out += r == 0 ? "{" : ",{";
        AppendFieldText(out, "id", row.id);
        out += ",\"cells\":[";
        for (std::size_t c = 0; c < row.cells.size(); ++c) {
            if (c > 0) out += ',';
            AppendJsonString(out, row.cells[c].text);
        }
        out += "]}";
    }
    out += "]}";
}

// Takes each cell with a link as a branch, with the code in its text and the full name in its
// title. The set holds views into the table's cells and lets a code through once, however many
// rows carry it. Its size is 1 right after the first insert, which marks the entry that needs no
// comma.
void AppendBranches(std::string& out, const WebTable& table) {
    std::set<std::string_view> written;
    AppendField(out, "branches");
    out += '[';
    for (const WebRow& row : table.rows)
        for (const WebCell& cell : row.cells) {
            if (cell.link.empty() || !written.insert(cell.text).second) continue;
            out += written.size() == 1 ? "{" : ",{";
            AppendFieldText(out, "code", cell.text);
            out += ',';
            AppendFieldText(out, "name", cell.title);
            out += ',';
            AppendFieldText(out, "page", cell.link);
            out += '}';
        }
    out += ']';
}

}  // namespace

void MakeAgeClassData(AgeClassContent& content, const AgeClass& ageClass) {
    // Everything after the hash, which covers it: an object whose "{" gives way to the fields before.
    std::string rest = "{";
    // Only an estimate: 20 rows of 12 columns reserve 20 * 12 * 10 + 1024 = 3424 bytes, and the
    // string still grows beyond that if needed.
    rest.reserve(content.table.rows.size() * content.table.columns.size() * 10 + 1024);
    AppendFieldText(rest, "name", content.title);
    rest += ',';
    AppendFieldText(rest, "page", content.page);
    rest += ",\"birthYears\":[" + std::to_string(ageClass.BirthYearFrom()) + "," +
            std::to_string(ageClass.BirthYearTo()) + "],\"counted\":" + std::to_string(content.counted) +
            ",\"participants\":" + std::to_string(content.participants) + ",";
    AppendBranches(rest, content.table);
    rest += ',';
    AppendTable(rest, content.table);
    rest += "}\n";
    // The hash is taken over rest as it stands, from its brace to the final newline, so it depends
    // on the counts and cells but can't include itself.
    content.hash = ContentHashText(ContentHashOf(rest));
    content.data = "{\"format\":\"vivure-site-class\",\"formatVersion\":" + std::to_string(kFormatVersion) +
                   ",\"id\":\"" + content.id + "\",\"hash\":\"" + content.hash + "\",";
    // The 1 is a start position, not a length: all of rest but its brace follows, so the comma
    // written last leads straight to "name".
    content.data.append(rest, 1);
}

std::string NewestDataOf(const std::vector<NewestResult>& newest) {
    return JsonText([&](JsonWriter& json) {
        json.BeginObject().Field("format", "vivure-site-newest").Field("formatVersion", kFormatVersion);
        json.Key("results").BeginArray();
        for (const NewestResult& r : newest) {
            json.BeginObject()
                .Field("participant", r.participant)
                .Field("ageClass", r.ageClass)
                .Field("page", r.page)
                .Field("discipline", r.discipline)
                .Field("result", r.result);
            // Empty points become null, so the key is present in each entry.
            if (r.points.empty())
                json.Key("points").Null();
            else
                json.Field("points", r.points);
            json.Field("time", r.time).EndObject();
        }
        json.EndArray().EndObject();
    });
}

std::string VersionFileOf(const SiteContent& content) {
    return JsonText([&](JsonWriter& json) {
        json.BeginObject()
            .Field("format", "vivure-site-stand")
            .Field("formatVersion", kFormatVersion)
            .Field("version", content.version)
            .Field("time", content.timeText)
            .Field("live", content.live)
            .Field("refreshSeconds", content.refreshSeconds);
        json.Key("ageClasses").BeginArray();
        for (const AgeClassContent& c : content.classes)
            json.BeginObject()
                .Field("id", c.id)
                .Field("hash", c.hash)
                .Field("counted", c.counted)
                .Field("participants", c.participants)
                .EndObject();
        json.EndArray().EndObject();
    });
}

}  // namespace vivure
