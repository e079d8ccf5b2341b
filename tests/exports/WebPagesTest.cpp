// The pages of the results web site beside the age classes' tables: a page
// per branch with its participants in every age class, a page per
// discipline with its heats in order, the overview with counts, newest
// results and links to every page, and what every page's script follows
// while the site is live.
#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "exports/WebSiteFiles.h"
#include "exports/WebSiteSamples.h"
#include "model/Branch.h"

namespace vivure {
namespace {

using Json = nlohmann::json;
using test::AddNamedAgeClass;
using test::AddSwimmer;
using test::PageTable;
using test::Site;
using test::SwimmerNamed;
using test::TablesOf;
using test::WriteSite;

// Two branches over two age classes; heats and lanes in the first
// discipline, in the second of the second age class only, none in "50 m Retten".
std::unique_ptr<Competition> Pool() {
    auto c = std::make_unique<Competition>();
    c->SetKind(competition_kind::kIndividual);
    c->SetTitle("Stadtmeisterschaft");
    AddNamedAgeClass(*c, "AK 12", {"50 m Hindernis", "50 m Retten"});
    AddNamedAgeClass(*c, "AK 13", {"50 m Hindernis", "100 m Lifesaver"});
    AddSwimmer(*c, {"Albers", "AK 12", {4000, 0, 0}, {0, 0, 0}, "OG A", {2, 0, 0}, {3, 0, 0}});
    AddSwimmer(*c, {"Brandt", "AK 12", {4100, 5000, 0}, {0, -1, 0}, "OG B", {1, 0, 0}, {4, 0, 0}});
    AddSwimmer(*c, {"Claasen", "AK 13", {3900, 8000, 0}, {0, 0, 0}, "OG A", {1, 1, 0}, {2, 5, 0}});
    AddSwimmer(*c, {"Dahl", "AK 13", {0, 0, 0}, {0, 0, 0}, "OG A", {0, 0, 0}, {0, 0, 0}});
    auto branch = std::make_unique<Branch>();
    branch->SetCode("OG A");
    branch->SetName("Ortsgruppe \"Adorf\"");
    c->Branches().Insert(std::move(branch));
    return c;
}

std::vector<std::string> Column(const PageTable& table, const std::string& key) {
    std::size_t at = 0;
    while (at < table.headings.size() && table.headings[at].first != key) ++at;
    std::vector<std::string> cells;
    for (const auto& row : table.rows) cells.push_back(at < row.size() ? row[at] : "?");
    return cells;
}

std::vector<std::string> Keys(const PageTable& table) {
    std::vector<std::string> keys;
    for (const auto& [key, text] : table.headings) keys.push_back(key);
    return keys;
}

// The ids of an age class's rows, by the swimmers' names.
std::map<std::string, std::string> IdsByName(const Site& site, const std::string& ageClassPage) {
    const PageTable table = TablesOf(site.at(ageClassPage)).at(0);
    std::map<std::string, std::string> ids;
    const std::vector<std::string> names = Column(table, "NAME");
    for (std::size_t r = 0; r < names.size(); ++r) ids[names[r]] = table.rowIds[r];
    return ids;
}

TEST(WebBranchPages, EachBranchWithItsParticipantsInEveryAgeClass) {
    const auto c = Pool();
    const Site site = WriteSite(*c);
    const std::string& page = site.at("gliederung-og-a.html");
    EXPECT_NE(page.find("<h1>Ortsgruppe &quot;Adorf&quot; (OG A)</h1>"), std::string::npos);
    EXPECT_NE(page.find("3 Teilnehmer in 2 Altersklassen"), std::string::npos);
    const std::vector<PageTable> tables = TablesOf(page);
    ASSERT_EQ(tables.size(), 2u);
    auto ids12 = IdsByName(site, "ak-12.html");
    auto ids13 = IdsByName(site, "ak-13.html");
    EXPECT_EQ(tables[0].rowIds, std::vector<std::string>{ids12.at("Albers")});
    EXPECT_EQ(tables[1].rowIds, (std::vector<std::string>{ids13.at("Claasen"), ids13.at("Dahl")}));
    EXPECT_EQ(Keys(tables[1]), (std::vector<std::string>{"PLATZ", "NAME", "VORNAME", "ALTERSKLASSE", "JAHRGANG",
                                                         "GESAMTPKT", "ERGEBNIS1", "PUNKTE1", "ERGEBNIS2", "PUNKTE2"}));
    EXPECT_EQ(Column(tables[1], "ALTERSKLASSE"), (std::vector<std::string>{"AK 13", "AK 13"}));
    // Age classes of other disciplines: a table each, headed by its age classes.
    EXPECT_NE(page.find("<h2>AK 12</h2>"), std::string::npos);
    EXPECT_NE(page.find("<h2>AK 13</h2>"), std::string::npos);
    EXPECT_EQ(tables[1].groups, (std::vector<std::string>{"50 m Hindernis", "100 m Lifesaver"}));
    // The time or the state; nothing where there is no result yet.
    EXPECT_EQ(Column(tables[1], "ERGEBNIS2"), (std::vector<std::string>{"1:20,00", ""}));
    EXPECT_EQ(Column(tables[1], "PUNKTE2")[1], "");
    const std::vector<PageTable> other = TablesOf(site.at("gliederung-og-b.html"));
    ASSERT_EQ(other.size(), 1u);
    EXPECT_EQ(Column(other[0], "ERGEBNIS2"), std::vector<std::string>{"disq."});
    EXPECT_EQ(Column(other[0], "PUNKTE2"), std::vector<std::string>{""});

    // Every branch cell and the medal table lead there, with the full name escaped for its attribute.
    const std::string link = "<a href=\"gliederung-og-a.html\" title=\"Ortsgruppe &quot;Adorf&quot;\">OG A</a>";
    EXPECT_NE(site.at("ak-12.html").find(link), std::string::npos);
    EXPECT_NE(site.at("ak-13.html").find(link), std::string::npos);
    EXPECT_NE(site.at("index.html").find("<a href=\"gliederung-og-a.html\">OG A</a>"), std::string::npos);
    EXPECT_NE(site.at("index.html").find("<a href=\"gliederung-og-b.html\">OG B</a>"), std::string::npos);
}

// Age classes of the same disciplines share one table, told apart by the age class.
TEST(WebBranchPages, AgeClassesOfTheSameDisciplinesInOneTable) {
    auto c = std::make_unique<Competition>();
    c->SetKind(competition_kind::kIndividual);
    AddNamedAgeClass(*c, "AK 12", {"50 m Hindernis", "50 m Retten"});
    AddNamedAgeClass(*c, "AK 13", {"50 m Hindernis", "50 m Retten"});
    AddSwimmer(*c, {"Albers", "AK 12", {4000, 0, 0}, {0, 0, 0}});
    AddSwimmer(*c, {"Claasen", "AK 13", {3900, 8000, 0}, {0, 0, 0}});
    const Site site = WriteSite(*c);
    const std::vector<PageTable> tables = TablesOf(site.at("gliederung-og-a.html"));
    ASSERT_EQ(tables.size(), 1u);
    EXPECT_EQ(Column(tables[0], "NAME"), (std::vector<std::string>{"Albers", "Claasen"}));
    EXPECT_EQ(Column(tables[0], "ALTERSKLASSE"), (std::vector<std::string>{"AK 12", "AK 13"}));
    EXPECT_NE(site.at("gliederung-og-a.html").find("<td><a href=\"ak-13.html\">AK 13</a></td>"), std::string::npos);
    EXPECT_EQ(site.at("gliederung-og-a.html").find("<h2>"), std::string::npos);
}

TEST(WebHeatPages, TheHeatsInOrderAcrossTheAgeClasses) {
    const auto c = Pool();
    const Site site = WriteSite(*c);
    const std::string& page = site.at("laeufe-50-m-hindernis.html");
    const std::vector<PageTable> tables = TablesOf(page);
    ASSERT_EQ(tables.size(), 3u);
    // Heat 1 with two age classes by lane, heat 2, and the start without a heat last.
    EXPECT_NE(page.find("<h2>Lauf 1</h2>"), std::string::npos);
    EXPECT_LT(page.find("<h2>Lauf 1</h2>"), page.find("<h2>Lauf 2</h2>"));
    EXPECT_LT(page.find("<h2>Lauf 2</h2>"), page.find("<h2>Ohne Laufeinteilung</h2>"));
    EXPECT_EQ(Column(tables[0], "NAME"), (std::vector<std::string>{"Claasen", "Brandt"}));
    EXPECT_EQ(Column(tables[0], "BAHN"), (std::vector<std::string>{"2", "4"}));
    EXPECT_EQ(Column(tables[0], "ALTERSKLASSE"), (std::vector<std::string>{"AK 13", "AK 12"}));
    EXPECT_EQ(Column(tables[0], "ERGEBNIS"), (std::vector<std::string>{"0:39,00", "0:41,00"}));
    EXPECT_EQ(Column(tables[1], "NAME"), std::vector<std::string>{"Albers"});
    EXPECT_EQ(Column(tables[2], "NAME"), std::vector<std::string>{"Dahl"});
    EXPECT_EQ(Column(tables[2], "ERGEBNIS"), std::vector<std::string>{""});
    for (const PageTable& table : tables) EXPECT_EQ(table.kind.substr(0, 6), "liste ");  // heats keep their order

    // A page follows the age classes that swim its discipline, at their hashes.
    const Json stand = test::JsonOf(site, "stand.json");
    const std::string both = "ak-12:" + stand["ageClasses"][0]["hash"].get<std::string>() +
                             " ak-13:" + stand["ageClasses"][1]["hash"].get<std::string>();
    EXPECT_NE(page.find("data-folgt=\"" + both + "\""), std::string::npos);
    EXPECT_NE(site.at("laeufe-100-m-lifesaver.html")
                  .find("data-folgt=\"ak-13:" + stand["ageClasses"][1]["hash"].get<std::string>() + "\""),
              std::string::npos);
    for (const char* heats : {"laeufe-50-m-hindernis.html", "laeufe-100-m-lifesaver.html"})
        EXPECT_NE(site.at("index.html").find(std::string("<a href=\"") + heats + "\">"), std::string::npos) << heats;
    // A discipline whose starts have no heats yet has no page.
    EXPECT_EQ(site.count("laeufe-50-m-retten.html"), 0u);
    EXPECT_EQ(site.at("index.html").find("laeufe-50-m-retten"), std::string::npos);
}

TEST(WebIndexPage, CountsAndTheNewestResults) {
    auto c = Pool();
    std::shared_ptr<const PublishedVersion> first;
    WebSiteOptions options;
    options.Written = [&](std::shared_ptr<const PublishedVersion> v) { first = std::move(v); };
    Site site = WriteSite(*c, options);
    std::vector<PageTable> tables = TablesOf(site.at("index.html"));
    // No newest results yet: no table, a sentence.
    EXPECT_NE(site.at("index.html").find("<p class=\"leer\">Noch keine neuen Ergebnisse.</p>"), std::string::npos);
    ASSERT_EQ(tables.size(), 2u);
    EXPECT_EQ(Column(tables[0], "GEWERTET"), (std::vector<std::string>{"1 von 2 gewertet", "1 von 2 gewertet"}));
    EXPECT_NE(site.at("ak-13.html").find("<span data-live=\"gewertet\">1 von 2 gewertet</span>"), std::string::npos);

    SwimmerNamed(*c, "Dahl").SetTime(1, 4400);
    SwimmerNamed(*c, "Dahl").SetPenalty(2, state_code::kAbsent);
    c->AgeClassAt(1)->RecomputeAgeClass();
    WebSiteOptions next;
    next.Previous = first;
    site = WriteSite(*c, next);
    tables = TablesOf(site.at("index.html"));
    ASSERT_EQ(tables.size(), 3u);
    EXPECT_EQ(Column(tables[0], "TEILNEHMER"), (std::vector<std::string>{"Vorname Dahl", "Vorname Dahl"}));
    EXPECT_EQ(Column(tables[0], "DISZIPLIN"), (std::vector<std::string>{"50 m Hindernis", "100 m Lifesaver"}));
    EXPECT_EQ(Column(tables[0], "ERGEBNIS"), (std::vector<std::string>{"0:44,00", "n.a."}));
    EXPECT_NE(site.at("index.html").find("<a href=\"ak-13.html\">AK 13</a>"), std::string::npos);
    EXPECT_EQ(Column(tables[1], "GEWERTET"), (std::vector<std::string>{"1 von 2 gewertet", "2 von 2 gewertet"}));
}

TEST(WebPages, WhatEveryPageFollowsWhileLive) {
    const auto c = Pool();
    struct Case {
        bool live;
        int refresh;
        const char* attribute;  // the refresh the pages carry, or none
    };
    const Case cases[] = {{false, 15, nullptr}, {true, 15, " data-intervall=\"15\""}, {true, 0, nullptr}};
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.live) + " " + std::to_string(k.refresh));
        WebSiteOptions options;
        options.Live = k.live;
        options.RefreshSeconds = k.refresh;
        const Site site = WriteSite(*c, options);
        const Json stand = test::JsonOf(site, "stand.json");
        for (const auto& [name, content] : site) {
            // The scoreboard follows the site by attributes of its own.
            if (name.size() < 5 || name.compare(name.size() - 5, 5, ".html") != 0 || name == "anzeige.html") continue;
            SCOPED_TRACE(name);
            const std::size_t body = content.find("<body ");
            const std::string tag = content.substr(body, content.find('>', body) - body);
            EXPECT_NE(tag.find("data-version=\"" + stand["version"].get<std::string>() + "\""), std::string::npos);
            EXPECT_NE(tag.find("data-zeit=\"" + stand["time"].get<std::string>() + "\""), std::string::npos);
            EXPECT_EQ(k.attribute != nullptr, tag.find(" data-intervall=") != std::string::npos);
            if (k.attribute) {
                EXPECT_NE(tag.find(k.attribute), std::string::npos);
            }
            // An age class's page takes its table from its data file; the others fetch themselves again.
            for (const Json& entry : stand["ageClasses"]) {
                if (name != entry["id"].get<std::string>() + ".html") continue;
                const std::string id = entry["id"];
                EXPECT_NE(tag.find("data-daten=\"" + id + ".json\""), std::string::npos);
                EXPECT_NE(tag.find("data-folgt=\"" + id + ":" + entry["hash"].get<std::string>() + "\""),
                          std::string::npos);
            }
            if (name == "index.html" || name.rfind("gliederung-", 0) == 0) {
                EXPECT_EQ(tag.find("data-daten="), std::string::npos);
                EXPECT_NE(tag.find("data-folgt=\"*\""), std::string::npos);
            }
        }
    }
}

}  // namespace
}  // namespace vivure
