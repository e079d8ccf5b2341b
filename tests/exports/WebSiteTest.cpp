// The results web site as the export writes it: file names, texts escaped
// for where they stand, every table cell the grid's text, the time it
// names, and the same bytes for the same input.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "exports/ExportText.h"
#include "exports/ExportsFixture.h"
#include "exports/HtmlText.h"
#include "exports/JsonExport.h"
#include "exports/WebPageNames.h"
#include "exports/WebSite.h"
#include "exports/WebSiteFiles.h"
#include "exports/WebTimestamp.h"
#include "foundation/MemoryStream.h"
#include "output/CellTexts.h"
#include "output/GridColumns.h"

namespace vivure {
namespace {

using test::ScopedEnv;
using test::Site;
using test::Unescaped;
using test::WriteSite;

TEST(WebSite, PageNamesFromAgeClassNames) {
    struct Case {
        const char* name;
        const char* stem;
    };
    // Letters become lower case, a run of other characters becomes one hyphen, and none stays at
    // either end. Umlauts in code page 850 are spelled out, so byte 81 gives "ue" and 84 gives
    // "ae", while accents are dropped. A name with nothing left falls back to "altersklasse", and
    // a long one is cut. Literals are split after an escape where the next letter, such as the d
    // of "dchen", would be read as another hex digit.
    const Case cases[] = {
        {"AK 12w", "ak-12w"},
        {"AK 13/14w", "ak-13-14w"},
        {"Offene Altersklasse (m)", "offene-altersklasse-m"},
        {"J\x81ngste M\x84"
         "dchen \xE1",
         "juengste-maedchen-ss"},
        {"Ca\x87"
         "ador \x82"
         "lite",
         "cacador-elite"},
        {"  --<b>--  ", "b"},
        {"", "altersklasse"},
        {"\x01\x02", "altersklasse"},
        {"AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA",
         "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"},
    };
    for (const Case& c : cases) EXPECT_EQ(PageStemOf(c.name), c.stem) << c.name;
}

TEST(WebSite, PageNamesAreUniqueAndNeverTheIndex) {
    Competition competition;
    // "AK 12", "ak-12" and "AK 12!" share the stem ak-12, and "ak 12 2" asks for ak-12-2, a name
    // that numbering the others could also produce. "Index" and "Anzeige" would take the names of
    // the site's own index.html and anzeige.html.
    for (const char* name : {"AK 12", "ak-12", "Index", "AK 12!", "ak 12 2", "Anzeige"})
        test::AddSampleAgeClass(competition, name, 1980, 1990, 0, 1);
    // The competition keeps its own order; the names follow it.
    std::map<std::string, std::string> byName;
    // The names run parallel to the age classes, so entry a belongs to AgeClassAt(a). The map ties
    // them to the class names, because the order in the competition need not be that of the
    // inserts.
    const std::vector<std::string> names = AgeClassPageNames(competition);
    for (int a = 0; a < competition.Count(); ++a)
        byName[competition.AgeClassAt(a)->Name()] = names[static_cast<std::size_t>(a)];
    EXPECT_EQ(byName.at("Index"), "index-2.html");
    EXPECT_EQ(byName.at("Anzeige"), "anzeige-2.html");
    std::set<std::string> distinct(names.begin(), names.end());
    // A set drops duplicates, so equal sizes mean that no two age classes share a page.
    EXPECT_EQ(distinct.size(), names.size());
    for (const std::string& name : names) EXPECT_TRUE(std::regex_match(name, std::regex("[a-z0-9-]+\\.html"))) << name;
}

TEST(WebSite, TextsAreEscapedForTextAndAttributes) {
    struct Case {
        const char* cp850;
        const char* html;
    };
    // The input is plain text, so an "&amp;" typed by a user has its ampersand escaped again and
    // shows as typed. Both kinds of quotes are escaped because the same text may stand inside an
    // attribute. A control character becomes U+FFFD, and byte 81 of code page 850 becomes the two
    // UTF-8 bytes of ü.
    const Case cases[] = {
        {"<script>alert('x')</script>", "&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt;"},
        {"A & \"B\"", "A &amp; &quot;B&quot;"},
        {"&amp;", "&amp;amp;"},
        {"M\x81ller \xE1", "M\xC3\xBCller \xC3\x9F"},
        {"a\x01z", "a\xEF\xBF\xBDz"},
    };
    for (const Case& c : cases) {
        std::string out;
        AppendHtmlText(out, c.cp850);
        EXPECT_EQ(out, c.html) << c.cp850;
    }
}

TEST(WebSite, StandTextInLocalTime) {
    // The zone is fixed so that the result does not hang on the machine. Berlin is an hour ahead
    // of UTC in winter: 1798207380 is 14:03 UTC and reads 15:03, and second 0 reads 01:00.
    const ScopedEnv zone("TZ", "Europe/Berlin");
    EXPECT_EQ(StandText(1798207380), "Stand: 25.12.2026, 15:03 Uhr");
    EXPECT_EQ(StandText(0), "Stand: 01.01.1970, 01:00 Uhr");
}

TEST(WebSite, SiteTimeFromSourceDateEpoch) {
    struct Case {
        const char* value;
        bool taken;
    };
    // Only a whole decimal number from zero up that fits is taken. Trailing letters, a sign, an
    // empty value, an unset variable and an overflowing number all fall back to the current time.
    const Case cases[] = {{"1798207380", true},
                          {"0", true},
                          {"12x", false},
                          {"-5", false},
                          {"", false},
                          {nullptr, false},
                          {"99999999999999999999999", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value ? c.value : "(unset)");
        const ScopedEnv epoch("SOURCE_DATE_EPOCH", c.value);
        // Read before SiteTime, so that the fallback can be compared with >= and a second that
        // ticks over between the two calls does no harm.
        const std::time_t before = std::time(nullptr);
        const std::time_t t = SiteTime();
        if (c.taken)
            EXPECT_EQ(t, static_cast<std::time_t>(std::strtoll(c.value, nullptr, 10)));
        else
            EXPECT_GE(t, before);
    }
}

// The results table of an age class's page: every cell the grid's text,
// each column under its discipline's name, headed as the grid heads it
// without the discipline's number ("Zeit", "Abz.", ...).
TEST(WebSite, EveryCellIsTheGridsText) {
    struct Case {
        const char* name;
        std::unique_ptr<Competition> competition;
    };
    // The damaged competitions are here because page and grid must agree on odd values too, not
    // just on tidy ones.
    Case cases[] = {{"individual", std::move(test::MixedIndividualSample().competition)},
                    {"team", std::move(test::MakeTeamSample().competition)},
                    {"damaged", test::DamagedCompetition(false)},
                    {"damaged team", test::DamagedCompetition(true)}};
    // Maps the grid's heading without its number to the heading on the page; only "Abz" and "Pkt"
    // gain a full stop there. A heading that is not listed makes at() throw, so a new kind of
    // column has to be added here.
    const std::map<std::string, std::string> underDiscipline = {
        {"Zeit", "Zeit"}, {"Abz", "Abz."}, {"Pkt", "Pkt."}, {"Lauf", "Lauf"}, {"Bahn", "Bahn"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Site site = WriteSite(*c.competition);
        const std::vector<std::string> pages = AgeClassPageNames(*c.competition);
        for (int a = 0; a < c.competition->Count(); ++a) {
            const AgeClass& ageClass = *c.competition->AgeClassAt(a);
            SCOPED_TRACE(pages[static_cast<std::size_t>(a)]);
            const std::vector<test::PageTable> tables = test::TablesOf(site.at(pages[static_cast<std::size_t>(a)]));
            // An assertion rather than an expectation, since the table is taken by index right
            // after it. The same holds for the row count below.
            ASSERT_EQ(tables.size(), 1u);
            const test::PageTable& table = tables[0];
            const std::vector<std::string> keys = GridColumnKeys(ageClass, c.competition->IsIndividual());
            ASSERT_EQ(table.rows.size(), static_cast<std::size_t>(ageClass.Count()));
            for (std::size_t r = 0; r < table.rows.size(); ++r) {
                // Row 0 of the grid is its heading, so row r of the page's table is compared with
                // grid row r + 1. The whole row is compared at once, which also catches a missing
                // or an extra cell.
                std::vector<std::string> grid;
                for (const std::string& key : keys)
                    grid.push_back(ExportText(AgeClassCellText(ageClass, static_cast<int>(r) + 1, key)));
                EXPECT_EQ(table.rows[r], grid) << "row " << r;
            }
            std::map<std::string, std::string> headings(table.headings.begin(), table.headings.end());
            // The map keeps one heading per key, so equal sizes also show that no key stands twice
            // in the table and none is missing.
            ASSERT_EQ(headings.size(), keys.size());
            for (const std::string& key : keys) {
                std::string grid = ExportText(AgeClassCellText(ageClass, 0, key));
                // The grid's heading of a discipline column ends in the discipline's number, one
                // digit. Cutting the last character turns "Zeit2" into "Zeit", which the table
                // above maps to the page's text. Columns outside a discipline keep their heading
                // whole.
                if (CellColumnOfKey(key).discipline > 0) grid = underDiscipline.at(grid.substr(0, grid.size() - 1));
                EXPECT_EQ(headings[key], grid) << key;
            }
            // The group headings stand above the columns of each discipline. A name that is empty
            // or all blanks would leave a group without a heading, so the page puts "Disziplin"
            // and the number there, counted from 1.
            std::vector<std::string> disciplines;
            for (int n = 1; n <= ageClass.UsedDisciplineCount(); ++n) {
                const std::string name = ExportText(ageClass.Discipline(n).Name());
                disciplines.push_back(
                    name.find_first_not_of(' ') == std::string::npos ? "Disziplin " + std::to_string(n) : name);
            }
            EXPECT_EQ(table.groups, disciplines);
        }
    }
}

TEST(WebSite, FilesOfTheSiteAndTheSameBytesTwice) {
    // Two writes can only match byte for byte if both carry the same time. The fixed epoch
    // provides that, and the fixed zone makes the time's text predictable further down.
    const ScopedEnv epoch("SOURCE_DATE_EPOCH", "1798207380");
    const ScopedEnv zone("TZ", "UTC");
    const auto sample = test::MixedIndividualSample();
    const Site first = WriteSite(*sample.competition);
    EXPECT_EQ(WriteSite(*sample.competition), first);
    std::vector<std::string> expected;
    // Each age class's page and its data file beside it.
    for (const std::string& page : AgeClassPageNames(*sample.competition)) {
        expected.push_back(page);
        // The data file shares the page's stem, so ak-12.html has ak-12.json beside it.
        expected.push_back(StemOfPage(page) + ".json");
    }
    for (const char* name :
         {"index.html", "anzeige.html", "style.css", "tabelle.js", "ergebnisse.json", "stand.json", "neueste.json"})
        expected.emplace_back(name);
    // A page per branch a participant carries, and per discipline's name (or
    // number) its heats, once a start in it has a heat.
    std::set<std::string> others;
    const Competition& competition = *sample.competition;
    for (int a = 0; a < competition.Count(); ++a) {
        const AgeClass& ageClass = *competition.AgeClassAt(a);
        for (int i = 0; i < ageClass.Count(); ++i)
            if (!ageClass.ParticipantAt(i)->BranchCode().empty())
                others.insert("gliederung-" + PageStemOf(ageClass.ParticipantAt(i)->BranchCode()) + ".html");
        for (int n = 1; n <= ageClass.UsedDisciplineCount(); ++n) {
            const std::string name = ageClass.Discipline(n).Name();
            bool heats = false;
            // One participant with a heat above 0 is enough for the discipline to get its page; a
            // heat of 0 means none is set.
            for (int i = 0; i < ageClass.Count(); ++i) heats = heats || ageClass.ParticipantAt(i)->Heat(n) > 0;
            // An unnamed discipline takes its page name from its number, so an unnamed third one
            // gives laeufe-disziplin-3.html.
            if (heats)
                others.insert("laeufe-" + PageStemOf(name.empty() ? "Disziplin " + std::to_string(n) : name) + ".html");
        }
    }
    expected.insert(expected.end(), others.begin(), others.end());
    // Sorted to match the order in which the site's entries come. Comparing the full lists fails
    // on an unexpected file as well as on a missing one.
    std::sort(expected.begin(), expected.end());
    std::vector<std::string> names;
    for (const auto& [name, content] : first) names.push_back(name);
    EXPECT_EQ(names, expected);
    for (const auto& [name, content] : first) {
        // The size check comes first because size() - 5 would wrap around for a shorter name.
        if (name.size() > 5 && name.compare(name.size() - 5, 5, ".html") == 0) {
            // 14:03 here and not 15:03 as in the Berlin case, since the zone is UTC.
            EXPECT_NE(content.find("<p>Stand: 25.12.2026, 14:03 Uhr</p>"), std::string::npos) << name;
        }
    }
    // The site offers the ordinary JSON export for download, so its file must equal what
    // ExportJson writes for the same competition.
    MemoryStream json;
    ExportJson(*sample.competition, json);
    EXPECT_EQ(first.at("ergebnisse.json"), std::string(json.Bytes().begin(), json.Bytes().end()));
}

TEST(WebSite, TitlesAreCutAsTheyStandInThePage) {
    Competition competition;
    // Each ampersand stands as the five characters of "&amp;", so the limit falls among the
    // references: 13 of them and the ellipsis make 66 characters, 14 would make 71. The umlauts
    // behind them ensure that there is more text than fits.
    competition.SetTitle(std::string(40, '&') + std::string(40, '\x81'));
    test::AddSampleAgeClass(competition, "", 1980, 1990, 0, 1);
    for (const auto& [name, page] : WriteSite(competition)) {
        if (name.find(".html") == std::string::npos) continue;
        SCOPED_TRACE(name);
        // 7 is the length of "<title>", so start points at the first character of the title
        // itself.
        const std::size_t start = page.find("<title>") + 7;
        const std::string title = page.substr(start, page.find("</title>") - start);
        // Counted as a validator counts: references by their characters, UTF-8 sequences as one.
        std::size_t characters = 0;
        // Bytes of the form 10xxxxxx continue a UTF-8 sequence and are not counted, so the two
        // bytes of ü count once.
        for (const char ch : title) characters += (static_cast<unsigned char>(ch) & 0xC0) != 0x80;
        EXPECT_LE(characters, 70u);
        // The ellipsis is three bytes long but counts as one character. It must be there, since
        // the title has been cut.
        EXPECT_EQ(title.substr(title.size() - 3), "\xE2\x80\xA6");
        EXPECT_EQ(title.find("&amp&"), std::string::npos);  // no reference cut in half
    }
}

// Characters as a validator counts them in a page: references by their
// characters, a UTF-8 sequence as one.
std::size_t PageCharacters(std::string_view escaped) {
    std::size_t characters = 0;
    for (const char ch : escaped) characters += (static_cast<unsigned char>(ch) & 0xC0) != 0x80;
    return characters;
}

// A character that escapes (or ends a reference) at any place near the cut:
// every page is still written, its title is whole references and whole
// characters, at most 70 of them as they stand, and it is the longest start
// of the text that fits.
TEST(WebSite, TitlesWithReferenceCharactersAtTheCut) {
    struct Filler {
        const char* name;
        char cp850;
    };
    // The fillers move the cut in different ways: x is one byte and one character, the umlaut is
    // two bytes but one character, and blanks before the cut are trimmed away.
    const Filler fillers[] = {{"plain", 'x'}, {"umlaut", '\x81'}, {"blank", ' '}};
    // Matches text made of whole references and characters other than an ampersand. A reference
    // cut short, such as "&am", leaves an ampersand that neither branch accepts. It is static so
    // that the pattern is built once for all rounds of the loops.
    static const std::regex wholeReferences("([^&]|&(amp|lt|gt|quot|#39);)*");
    for (const char special : {';', '&', '<'}) {
        for (const Filler& filler : fillers) {
            // The range spans the limit of 70 on both sides, so the special character stands
            // before, at and behind the cut, including places where only part of its reference
            // would fit.
            for (std::size_t position = 60; position <= 75; ++position) {
                // The age-class page's title is its name (30 at most), " – ", then the competition's title.
                const std::string name = "AK" + std::string(28, filler.cp850);
                std::string title(80, filler.cp850);
                title[position - 1] = special;
                // On the age-class page 33 characters precede the title, 30 of the name and 3 of
                // the dash with its blanks. Position 70 there is therefore index 36 of the title,
                // while index 69 serves the index page. The lowest position, 60, still gives index
                // 26.
                title[position - 1 - 33] = special;
                SCOPED_TRACE(std::string(1, special) + " as character " + std::to_string(position) + ", " +
                             filler.name);
                Competition competition;
                competition.SetTitle(title);
                test::AddSampleAgeClass(competition, name, 1980, 1990, 0, 1);
                const Site site = WriteSite(competition);
                ASSERT_EQ(site.count("index.html"), 1u);
                ASSERT_EQ(site.count(AgeClassPageNames(competition).front()), 1u);
                // Each page is paired with the full text its title starts from, in UTF-8 and not
                // yet escaped, for comparison with what is left after the cut.
                const std::pair<std::string, std::string> pages[] = {
                    {"index.html", ExportText(title)},
                    {AgeClassPageNames(competition).front(), ExportText(name) + " \xE2\x80\x93 " + ExportText(title)}};
                for (const auto& [file, full] : pages) {
                    SCOPED_TRACE(file);
                    const std::string& page = site.at(file);
                    const std::size_t start = page.find("<title>") + 7;
                    const std::string cut = page.substr(start, page.find("</title>") - start);
                    EXPECT_LE(PageCharacters(cut), 70u);
                    EXPECT_TRUE(std::regex_match(cut, wholeReferences)) << cut;
                    ASSERT_EQ(cut.substr(cut.size() - 3), "\xE2\x80\xA6");
                    // Without the ellipsis and with the references resolved, the title must be an
                    // exact start of the full text. Its length then tells where the cut was made.
                    const std::string shown = Unescaped(cut.substr(0, cut.size() - 3));
                    ASSERT_EQ(full.compare(0, shown.size(), shown), 0) << cut;
                    if (filler.cp850 == ' ') continue;  // trailing blanks go: the cut may fall earlier
                    // One more character of the text would not fit beside the ellipsis.
                    const auto lead = static_cast<unsigned char>(full[shown.size()]);
                    // The first byte of a UTF-8 sequence gives its length, so the C3 that begins
                    // an ü means two bytes. Adding a single byte here would split the character.
                    const std::size_t next = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
                    std::string longer;
                    AppendHtmlUtf8(longer, full.substr(0, shown.size() + next));
                    // The start is escaped anew with one character more, and the 1 stands for the
                    // ellipsis. With plain x, 69 characters and the ellipsis make exactly 70; one
                    // more makes 71, so a title cut too early fails here.
                    EXPECT_GT(PageCharacters(longer) + 1, 70u) << cut;
                }
            }
        }
    }
}

}  // namespace
}  // namespace vivure

namespace vivure {
namespace {

// With a site address every page carries the QR code of its own address
// (the index on the screen, the others in print), escaped where it stands;
// without one no page has a code.
TEST(WebSite, SiteAddressInTheQrCodesOfEveryPage) {
    const auto sample = test::MixedIndividualSample();
    // The ampersand and the apostrophe are there to be escaped; an address without them would pass
    // even if it were written raw.
    const std::string address = "https://a.example/wk&1/o'k/";
    const std::string escaped = "https://a.example/wk&amp;1/o&#39;k/";
    WebSiteOptions options;
    options.SiteAddress = address;
    const Site site = WriteSite(*sample.competition, options);
    const std::vector<std::string> pages = AgeClassPageNames(*sample.competition);
    EXPECT_NE(site.at("index.html").find("<figure class=\"qr\"><svg"), std::string::npos);
    EXPECT_NE(site.at("index.html").find("aria-label=\"QR-Code: " + escaped + "\""), std::string::npos);
    EXPECT_NE(site.at("anzeige.html").find("<h2>Ergebnisse auf dem Handy</h2>"), std::string::npos);
    for (const std::string& page : pages)
        EXPECT_NE(site.at(page).find("<figure class=\"qr nur-druck\"><svg"), std::string::npos) << page;
    // An age-class page encodes the site address followed directly by its own file name, which is
    // why the address ends in a slash. The index uses the bare address.
    EXPECT_NE(site.at(pages[0]).find("aria-label=\"QR-Code: " + escaped + pages[0] + "\""), std::string::npos);
    // Looks through every file of the site, not just the pages. The escaped form "wk&amp;1" does
    // not contain "wk&1", so a hit means that the address was written raw somewhere.
    for (const auto& [name, content] : site) {
        EXPECT_EQ(content.find("wk&1"), std::string::npos) << name;
        EXPECT_EQ(content.find("o'k"), std::string::npos) << name;
    }
    // The default options hold no address, and with none given not a single drawing may appear in
    // the files.
    for (const auto& [name, content] : WriteSite(*sample.competition))
        EXPECT_EQ(content.find("<svg"), std::string::npos) << name;
}

// The scoreboard holds every age class under its page's stem, each row with
// place, names, branch and points, and the branch as the address names it.
TEST(WebSite, ScoreboardHoldsEveryAgeClassAndItsRows) {
    struct Case {
        test::ExportSample sample;
        const char* headings;
    };
    // The headings are compared as one string, so their order and the right-hand class "n" on
    // place and points count too. A team has one name column, an individual two.
    Case cases[] = {
        {test::MixedIndividualSample(),
         "<th scope=\"col\" class=\"n\">Platz</th><th scope=\"col\">Name</th><th scope=\"col\">Vorname</th>"
         "<th scope=\"col\">Gliederung</th><th scope=\"col\" class=\"n\">Punkte</th>"},
        {test::MakeTeamSample(),
         "<th scope=\"col\" class=\"n\">Platz</th><th scope=\"col\">Mannschaft</th>"
         "<th scope=\"col\">Gliederung</th><th scope=\"col\" class=\"n\">Punkte</th>"},
    };
    for (const Case& c : cases) {
        const Competition& competition = *c.sample.competition;
        const std::string board = WriteSite(competition).at("anzeige.html");
        EXPECT_NE(WriteSite(competition).at("index.html").find("<a href=\"anzeige.html\">"), std::string::npos);
        const std::vector<std::string> pages = AgeClassPageNames(competition);
        int rows = 0;
        for (int a = 0; a < competition.Count(); ++a) {
            const std::string& page = pages[static_cast<std::size_t>(a)];
            // Cutting the five characters of ".html" leaves the stem, so ak-12.html is looked up
            // as data-ak="ak-12".
            EXPECT_NE(board.find("data-ak=\"" + page.substr(0, page.size() - 5) + "\""), std::string::npos) << page;
            rows += competition.AgeClassAt(a)->Count();
        }
        // Rows are counted by the start of their tag over the whole board. The total must equal
        // the participants of all age classes together, so a dropped or doubled row shows up.
        std::size_t found = 0;
        for (std::size_t at = board.find("<tr data-gl="); at != std::string::npos;
             at = board.find("<tr data-gl=", at + 1))
            ++found;
        EXPECT_EQ(found, static_cast<std::size_t>(rows));
        // Without participants the headings are not asked for.
        if (rows > 0) {
            EXPECT_NE(board.find(c.headings), std::string::npos);
        }
    }
}

}  // namespace
}  // namespace vivure
