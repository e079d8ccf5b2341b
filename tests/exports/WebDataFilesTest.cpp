// The data files of the results web site: the version file names every age
// class's data file with its hash and counts, each data file holds its
// table with the grid's texts, hashes follow exactly their age class, and
// the newest results are what changed from one version to the next, also
// when the version before is read back from its files.
#include <gtest/gtest.h>

#include <array>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "exports/ExportText.h"
#include "exports/ExportsFixture.h"
#include "exports/WebPageNames.h"
#include "exports/WebPublishedVersion.h"
#include "exports/WebSiteFiles.h"
#include "exports/WebSiteSamples.h"
#include "foundation/ContentHash.h"
#include "output/CellTexts.h"
#include "output/GridColumns.h"

namespace vivure {
namespace {

using Json = nlohmann::json;
using test::AddNamedAgeClass;
using test::AddSwimmer;
using test::JsonOf;
using test::ScopedEnv;
using test::Site;
using test::Swimmer;
using test::SwimmerNamed;
using test::TwoClasses;
using test::WriteSite;

// The bytes the hash covers: the file without its first four fields.
std::string HashedPart(const std::string& file) {
    const std::size_t end = file.find(",", file.find("\"hash\":"));
    return "{" + file.substr(end + 1);
}

TEST(WebDataFiles, VersionFileNamesEveryAgeClassWithItsDataFile) {
    const ScopedEnv epoch("SOURCE_DATE_EPOCH", "1798207380");
    const auto sample = test::MixedIndividualSample();
    const Competition& competition = *sample.competition;
    const Site site = WriteSite(competition);
    const Json stand = JsonOf(site, "stand.json");
    EXPECT_EQ(stand["format"], "vivure-site-stand");
    EXPECT_EQ(stand["formatVersion"], 1);
    EXPECT_EQ(stand["time"], "2026-12-25T14:03:00Z");
    EXPECT_TRUE(std::regex_match(stand["version"].get<std::string>(), std::regex("[0-9a-f]{16}")));
    const std::vector<std::string> pages = AgeClassPageNames(competition);
    ASSERT_EQ(stand["ageClasses"].size(), pages.size());
    for (int a = 0; a < competition.Count(); ++a) {
        const AgeClass& ageClass = *competition.AgeClassAt(a);
        const Json& entry = stand["ageClasses"][static_cast<std::size_t>(a)];
        const std::string id = entry["id"];
        SCOPED_TRACE(id);
        EXPECT_EQ(id + ".html", pages[static_cast<std::size_t>(a)]);
        const std::string& text = site.at(id + ".json");
        const Json file = Json::parse(text);
        EXPECT_EQ(file["format"], "vivure-site-class");
        EXPECT_EQ(file["id"], id);
        EXPECT_EQ(file["page"], id + ".html");
        EXPECT_EQ(file["hash"], entry["hash"]);
        EXPECT_EQ(file["hash"], ContentHashText(ContentHashOf(HashedPart(text))));
        EXPECT_EQ(entry["participants"], ageClass.Count());
        EXPECT_EQ(file["participants"], ageClass.Count());
        EXPECT_EQ(file["counted"], entry["counted"]);

        // The table: the grid's columns and every cell's text, the rows in display order.
        const Json& table = file["table"];
        const std::vector<std::string> keys = GridColumnKeys(ageClass, competition.IsIndividual());
        ASSERT_EQ(table["columns"].size(), keys.size());
        for (std::size_t k = 0; k < keys.size(); ++k) {
            EXPECT_EQ(table["columns"][k]["key"], keys[k]);
            const int discipline = CellColumnOfKey(keys[k]).discipline;
            EXPECT_EQ(table["columns"][k].value("group", -1), discipline - 1) << keys[k];
        }
        EXPECT_EQ(table["groups"].size(), static_cast<std::size_t>(ageClass.UsedDisciplineCount()));
        ASSERT_EQ(table["rows"].size(), static_cast<std::size_t>(ageClass.Count()));
        std::set<std::string> ids;
        for (int i = 0; i < ageClass.Count(); ++i) {
            const Json& row = table["rows"][static_cast<std::size_t>(i)];
            EXPECT_TRUE(ids.insert(row["id"].get<std::string>()).second);
            for (std::size_t k = 0; k < keys.size(); ++k)
                EXPECT_EQ(row["cells"][k], ExportText(AgeClassCellText(ageClass, i + 1, keys[k]))) << keys[k];
        }
    }
    // A site written once does not ask for new versions.
    EXPECT_EQ(stand["live"], false);
    EXPECT_EQ(stand["refreshSeconds"], 0);
    const Json newest = JsonOf(site, "neueste.json");
    EXPECT_EQ(newest["format"], "vivure-site-newest");
    EXPECT_TRUE(newest["results"].empty());
}

TEST(WebDataFiles, CountedWithATimeOrAStateInEveryDiscipline) {
    auto c = std::make_unique<Competition>();
    c->SetKind(competition_kind::kIndividual);
    AddNamedAgeClass(*c, "AK 13", {"A", "B", "C"});
    const Swimmer swimmers[] = {
        {"Alle", "AK 13", {4000, 5000, 6000}, {0, 0, 0}},     // counted
        {"Zustand", "AK 13", {4000, 0, 6000}, {0, -1, 0}},    // a state in place of a time
        {"Unbekannt", "AK 13", {4000, 0, 6000}, {0, -9, 0}},  // a state without a word
        {"Fehlt", "AK 13", {4000, 0, 6000}, {0, 0, 0}},       // one discipline still open
        {"Abzug", "AK 13", {4000, 0, 6000}, {0, 3, 0}},       // penalty points are no state
        {"Keine", "AK 13", {0, 0, 0}, {0, 0, 0}},
    };
    for (const Swimmer& s : swimmers) AddSwimmer(*c, s);
    const Json stand = JsonOf(WriteSite(*c), "stand.json");
    EXPECT_EQ(stand["ageClasses"][0]["counted"], 3);
    EXPECT_EQ(stand["ageClasses"][0]["participants"], 6);
}

TEST(WebDataFiles, HashesFollowTheirAgeClassAlone) {
    const ScopedEnv epoch("SOURCE_DATE_EPOCH", "1798207380");
    auto c = TwoClasses();
    const Site first = WriteSite(*c);
    EXPECT_EQ(WriteSite(*c), first);  // the same bytes again
    SwimmerNamed(*c, "Claasen").SetTime(2, 7900);
    const Site second = WriteSite(*c);
    const Json a = JsonOf(first, "stand.json");
    const Json b = JsonOf(second, "stand.json");
    EXPECT_EQ(a["ageClasses"][0]["hash"], b["ageClasses"][0]["hash"]);
    EXPECT_NE(a["ageClasses"][1]["hash"], b["ageClasses"][1]["hash"]);
    EXPECT_NE(a["version"], b["version"]);
    EXPECT_EQ(first.at("ak-12.json"), second.at("ak-12.json"));

    // A change outside the age classes' tables makes a new version all the same.
    c->SetTitle("Stadtmeisterschaft 2026");
    EXPECT_NE(JsonOf(WriteSite(*c), "stand.json")["version"], b["version"]);
}

TEST(WebDataFiles, LiveAndRefreshAsTheCallerAsks) {
    struct Case {
        bool live;
        int refresh;
        int written;
    };
    const Case cases[] = {{true, 15, 15}, {true, 0, 0}, {false, 30, 0}, {true, 1000000, 3600}, {true, -5, 0}};
    auto c = TwoClasses();
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.live) + " " + std::to_string(k.refresh));
        WebSiteOptions options;
        options.Live = k.live;
        options.RefreshSeconds = k.refresh;
        const Json stand = JsonOf(WriteSite(*c, options), "stand.json");
        EXPECT_EQ(stand["live"], k.live);
        EXPECT_EQ(stand["refreshSeconds"], k.written);
    }
}

// Writes the site with the version before; hands back what this version published.
std::shared_ptr<const PublishedVersion> Publish(const Competition& competition,
                                                std::shared_ptr<const PublishedVersion> previous,
                                                Site* site = nullptr) {
    std::shared_ptr<const PublishedVersion> published;
    WebSiteOptions options;
    options.Previous = std::move(previous);
    options.Written = [&](std::shared_ptr<const PublishedVersion> version) { published = std::move(version); };
    const Site written = WriteSite(competition, options);
    if (site != nullptr) *site = written;
    EXPECT_NE(published, nullptr);
    return published;
}

std::vector<std::string> NewestLines(const Site& site) {
    std::vector<std::string> lines;
    const Json newest = JsonOf(site, "neueste.json");
    for (const Json& r : newest["results"])
        lines.push_back(r["participant"].get<std::string>() + " | " + r["ageClass"].get<std::string>() + " | " +
                        r["discipline"].get<std::string>() + " | " + r["result"].get<std::string>() + " | " +
                        (r["points"].is_null() ? "-" : r["points"].get<std::string>()) + " | " +
                        r["page"].get<std::string>());
    return lines;
}

TEST(WebNewestResults, WhatChangedSinceTheVersionBeforeNewestFirst) {
    const ScopedEnv epoch("SOURCE_DATE_EPOCH", "1798207380");
    auto c = TwoClasses();
    Site site;
    auto v1 = Publish(*c, nullptr, &site);
    EXPECT_TRUE(NewestLines(site).empty());  // nothing to compare with

    // A first time, a state over a time, a time corrected, a time taken back, a newcomer.
    SwimmerNamed(*c, "Albers").SetTime(2, 5500);
    SwimmerNamed(*c, "Brandt").SetPenalty(1, state_code::kDisqualified);
    SwimmerNamed(*c, "Claasen").SetTime(3, 4400);
    SwimmerNamed(*c, "Claasen").SetTime(2, 0);
    AddSwimmer(*c, {"Dahl", "AK 13", {4200, 0, 0}, {0, 0, 0}});
    for (int a = 0; a < c->Count(); ++a) c->AgeClassAt(a)->RecomputeAgeClass();
    auto v2 = Publish(*c, v1, &site);
    const std::vector<std::string> second = NewestLines(site);
    const std::vector<std::string> expected = {
        "Vorname Albers | AK 12 | 50 m Retten | 0:55,00 | " +
            ExportText(ParticipantCellText(SwimmerNamed(*c, "Albers"), "PUNKTE2")) + " | ak-12.html",
        "Vorname Brandt | AK 12 | 50 m Hindernis | disq. | - | ak-12.html",
        "Vorname Claasen | AK 13 | 50 m Retten | 0:44,00 | " +
            ExportText(ParticipantCellText(SwimmerNamed(*c, "Claasen"), "PUNKTE3")) + " | ak-13.html",
        "Vorname Dahl | AK 13 | 50 m Hindernis | 0:42,00 | " +
            ExportText(ParticipantCellText(SwimmerNamed(*c, "Dahl"), "PUNKTE1")) + " | ak-13.html",
    };
    EXPECT_EQ(second, expected);
    const Json newest = JsonOf(site, "neueste.json");
    for (const Json& r : newest["results"]) EXPECT_EQ(r["time"], "2026-12-25T14:03:00Z");

    // The same version again brings nothing new and keeps the list.
    auto again = Publish(*c, v2, &site);
    EXPECT_EQ(NewestLines(site), second);

    // The next change comes first; the list holds ten.
    for (int t = 0; t < 12; ++t) {
        SwimmerNamed(*c, "Dahl").SetTime(2, 9000 + t);
        again = Publish(*c, again, &site);
    }
    const std::vector<std::string> lines = NewestLines(site);
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(lines.front().substr(0, 36), "Vorname Dahl | AK 13 | 100 m Lifesav");
    EXPECT_NE(lines.front().find("1:30,11"), std::string::npos) << lines.front();
    EXPECT_NE(lines.back().find("1:30,02"), std::string::npos) << lines.back();
}

// The version before, read back from the files of a site, is the one the
// writer handed over: a single conversion and a watching one agree.
TEST(WebNewestResults, TheFilesHoldWhatTheVersionPublished) {
    auto c = TwoClasses();
    Site site;
    auto v1 = Publish(*c, nullptr, &site);
    SwimmerNamed(*c, "Albers").SetTime(2, 5500);
    auto v2 = Publish(*c, v1, &site);
    const auto read = ReadPublishedVersion([&](const std::string& name) -> std::optional<std::string> {
        const auto found = site.find(name);
        if (found == site.end()) return std::nullopt;
        return found->second;
    });
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->results, v2->results);
    ASSERT_EQ(read->newest.size(), v2->newest.size());
    for (std::size_t i = 0; i < read->newest.size(); ++i) {
        EXPECT_EQ(read->newest[i].participant, v2->newest[i].participant);
        EXPECT_EQ(read->newest[i].result, v2->newest[i].result);
        EXPECT_EQ(read->newest[i].points, v2->newest[i].points);
        EXPECT_EQ(read->newest[i].time, v2->newest[i].time);
        EXPECT_EQ(read->newest[i].page, v2->newest[i].page);
    }
}

// Files that are not ours, or damaged: nothing to compare with, or an age
// class without results; never a failure.
TEST(WebNewestResults, DamagedFilesOfTheVersionBefore) {
    auto c = TwoClasses();
    Site good;
    Publish(*c, nullptr, &good);
    struct Case {
        const char* name;
        const char* file;
        const char* content;
        bool version;  // a version is read at all
    };
    const Case cases[] = {
        {"no JSON", "stand.json", "{\"format\":", false},
        {"another format", "stand.json", "{\"format\":\"vivure-results\",\"formatVersion\":1}", false},
        {"a later format", "stand.json", "{\"format\":\"vivure-site-stand\",\"formatVersion\":2}", false},
        {"an array", "stand.json", "[1,2]", false},
        {"a name outside the folder", "stand.json",
         "{\"format\":\"vivure-site-stand\",\"formatVersion\":1,\"ageClasses\":[{\"id\":\"../ak-12\"},7,null]}", true},
        {"a damaged class file", "ak-12.json",
         "{\"format\":\"vivure-site-class\",\"formatVersion\":1,\"table\":{"
         "\"columns\":[7,{\"group\":\"x\"}],\"rows\":[{\"cells\":[1,null]},3]}}",
         true},
        {"a missing class file", "ak-12.json", nullptr, true},
        {"damaged newest", "neueste.json",
         "{\"format\":\"vivure-site-newest\",\"formatVersion\":1,\"results\":[1,{\"result\":5}]}", true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Site site = good;
        if (k.content == nullptr)
            site.erase(k.file);
        else
            site[k.file] = k.content;
        const auto read = ReadPublishedVersion([&](const std::string& name) -> std::optional<std::string> {
            const auto found = site.find(name);
            if (found == site.end()) return std::nullopt;
            return found->second;
        });
        EXPECT_EQ(read != nullptr, k.version);
        if (read) Publish(*c, read);  // compares with what there is
    }
}

TEST(WebPageNames, TheSitesOwnNamesAndTheOtherPagesStayFree) {
    Competition competition;
    for (const char* name : {"Stand", "Neueste", "Ergebnisse", "Index", "AK 12", "Gliederung OG"})
        test::AddSampleAgeClass(competition, name, 1980, 1990, 0, 1);
    std::set<std::string> names;
    for (const std::string& page : AgeClassPageNames(competition)) names.insert(page);
    for (const char* page :
         {"stand-2.html", "neueste-2.html", "ergebnisse-2.html", "index-2.html", "ak-12.html", "gliederung-og.html"})
        EXPECT_EQ(names.count(page), 1u) << page;

    // Branch and heat pages after the age classes': never one of theirs.
    PageNamer namer;
    EXPECT_EQ(namer.Take(PageStemOf("Gliederung OG")), "gliederung-og.html");
    EXPECT_EQ(namer.Take("gliederung", "OG"), "gliederung-og-2.html");
    EXPECT_EQ(namer.Take("gliederung", "O.G."), "gliederung-o-g.html");
    EXPECT_EQ(namer.Take("laeufe", "<&>"), "laeufe.html");
    EXPECT_EQ(namer.Take("laeufe", ""), "laeufe-2.html");
    EXPECT_EQ(namer.Take("stand"), "stand-2.html");
}

}  // namespace
}  // namespace vivure
