#include "exports/WebDataFiles.h"

#include <set>

#include "exports/JsonWriter.h"
#include "exports/WebSiteContent.h"
#include "foundation/ContentHash.h"
#include "foundation/MemoryStream.h"
#include "model/AgeClass.h"

namespace vivure {
namespace {

constexpr int kFormatVersion = 1;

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

void WriteColumns(JsonWriter& json, const WebTable& table) {
    json.Key("columns").BeginArray();
    for (const WebColumn& column : table.columns) {
        json.BeginObject().Field("key", column.key).Field("heading", column.heading).Field("number", column.number);
        if (column.group >= 0) json.Field("group", column.group);
        json.EndObject();
    }
    json.EndArray();
}

// The cells as texts; the branches' links come from the file's list of branches.
void WriteTable(JsonWriter& json, const WebTable& table) {
    json.Key("table").BeginObject().Field("id", table.id).Field("caption", table.caption);
    json.Key("groups").BeginArray();
    for (const std::string& group : table.groups) json.String(group);
    json.EndArray();
    WriteColumns(json, table);
    json.Key("rows").BeginArray();
    for (const WebRow& row : table.rows) {
        json.BeginObject().Field("id", row.id).Key("cells").BeginArray();
        for (const WebCell& cell : row.cells) json.String(cell.text);
        json.EndArray().EndObject();
    }
    json.EndArray().EndObject();
}

void WriteBranches(JsonWriter& json, const WebTable& table) {
    std::set<std::string> written;
    json.Key("branches").BeginArray();
    for (const WebRow& row : table.rows)
        for (const WebCell& cell : row.cells)
            if (!cell.link.empty() && written.insert(cell.text).second)
                json.BeginObject()
                    .Field("code", cell.text)
                    .Field("name", cell.title)
                    .Field("page", cell.link)
                    .EndObject();
    json.EndArray();
}

}  // namespace

void MakeAgeClassData(AgeClassContent& content, const AgeClass& ageClass) {
    // Everything after the hash, which covers it: an object whose "{" gives way to the fields before.
    const std::string rest = JsonText([&](JsonWriter& json) {
        json.BeginObject().Field("name", content.title).Field("page", content.page);
        json.Key("birthYears")
            .BeginArray()
            .Integer(ageClass.BirthYearFrom())
            .Integer(ageClass.BirthYearTo())
            .EndArray();
        json.Field("counted", content.counted).Field("participants", content.participants);
        WriteBranches(json, content.table);
        WriteTable(json, content.table);
        json.EndObject();
    });
    content.hash = ContentHashText(ContentHashOf(rest));
    content.data = "{\"format\":\"vivure-site-class\",\"formatVersion\":" + std::to_string(kFormatVersion) +
                   ",\"id\":\"" + content.id + "\",\"hash\":\"" + content.hash + "\"," + rest.substr(1);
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
