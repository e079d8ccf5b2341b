// The print layout through the converter, read back with pdftotext: what
// every option adds or leaves out, the pages, header and footer, margins and
// the page orientation.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <regex>
#include <sstream>
#include <sys/wait.h>

#include "files/ExportDispatch.h"
#include "files/LXFile.h"
#include "model/AgeClass.h"
#include "model/Branch.h"
#include "model/Competition.h"
#include "output/CellTexts.h"
#include "output/RealReaders.h"
#include "support/TestSupport.h"

namespace vivure {
namespace {

using test::TempDir;

// pdftotext -bbox: every word with its box, y from the top of the page.
struct Word {
    // Boxes are in points (1/72 inch), the unit pdftotext prints, so the checks below convert
    // margins given in millimetres before they compare.
    double xMin, yMin, xMax, yMax;
    std::string text;
};
struct Page {
    double width = 0, height = 0;
    std::vector<Word> words;
    // The words of each text line (same top), joined by one blank, top to bottom.
    std::vector<std::string> Lines() const {
        // The key is the word's top in tenths of a point: 56.73 becomes 567. Words whose tops
        // round to the same tenth share a line, others get lines of their own. The ordered map
        // then yields the lines from top to bottom. Within a line the words keep the order of
        // pdftotext's output; they are not sorted by xMin.
        std::map<long, std::string> lines;
        for (const Word& w : words) {
            std::string& line = lines[std::lround(w.yMin * 10)];
            if (!line.empty()) line += ' ';
            line += w.text;
        }
        std::vector<std::string> out;
        for (auto& [top, line] : lines) out.push_back(line);
        return out;
    }
    // Ends each line with a newline, so a search through Contains cannot match across two lines by
    // accident.
    std::string Text() const {
        std::string all;
        for (const std::string& line : Lines()) all += line + "\n";
        return all;
    }
    // Needs the whole line to be equal, where Contains accepts a part of one. Use it when extra
    // words on the line must count as a failure.
    bool Has(const std::string& line) const {
        for (const std::string& l : Lines())
            if (l == line) return true;
        return false;
    }
    bool Contains(const std::string& part) const { return Text().find(part) != std::string::npos; }
};

// Resolves the entities one kind after the other, with &amp; last: "&amp;lt;" must become the text
// "&lt;" and not "<". The search goes on one character after each replacement, so a "&" just put
// in is not read again as the start of another entity.
std::string Unescaped(std::string text) {
    const std::pair<const char*, const char*> entities[] = {
        {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&amp;", "&"}};
    for (const auto& [entity, plain] : entities)
        for (std::size_t at = text.find(entity); at != std::string::npos; at = text.find(entity, at + 1))
            text.replace(at, std::strlen(entity), plain);
    return text;
}

// Reads the output line by line: a page element opens a new Page, and each word after it goes to
// the page opened last. The exit code is checked with EXPECT because ASSERT cannot be used in a
// function that returns a value; after a failure the caller still gets the pages that could be
// read.
std::vector<Page> ReadPages(const std::string& pdf) {
    const test::CommandResult result = test::RunCommand("pdftotext -bbox '" + pdf + "' -");
    EXPECT_EQ(result.exitCode, 0);
    std::vector<Page> pages;
    static const std::regex page(R"re(<page width="([0-9.]+)" height="([0-9.]+)">)re");
    // The text group stops at the next "<", which works because a "<" in the text itself arrives
    // as "&lt;". The coordinates admit a minus sign, so a word beyond the page's top or left edge
    // is still read and can fail a margin check.
    static const std::regex word(
        R"re(<word xMin="([0-9.-]+)" yMin="([0-9.-]+)" xMax="([0-9.-]+)" yMax="([0-9.-]+)">([^<]*)</word>)re");
    std::istringstream lines(result.output);
    std::string line;
    std::smatch m;
    while (std::getline(lines, line)) {
        if (std::regex_search(line, m, page)) {
            pages.push_back({std::stod(m[1]), std::stod(m[2]), {}});
        } else if (std::regex_search(line, m, word) && !pages.empty()) {
            pages.back().words.push_back(
                {std::stod(m[1]), std::stod(m[2]), std::stod(m[3]), std::stod(m[4]), Unescaped(m[5])});
        }
    }
    return pages;
}

// Makes one shell word of any text. A single quote cannot stand inside single quotes, so the
// quoting is closed, an escaped quote added and the quoting opened again: it's becomes 'it'\''s'.
std::string Quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// A competition written as a result file: age classes with the given
// numbers of disciplines, participants from two branches.
struct ClassDraft {
    std::string name;
    // How many disciplines the age class uses, 1 to 5: WriteCompetition hands over five records
    // whatever stands here, and sets times, heats and lanes for this many.
    int16_t disciplines;
    int participants;
    // Sets the age class's flag and also gives each participant HLW points, which adds an HLW
    // column to the table.
    bool hlw = false;
    int32_t timeShift = 0;  // added to every time: another version of the age class
    int16_t firstYear = 0;  // 0: by the age class's position
};

// The value is a time in hundredths of a second: discipline 1 gets 2600 + 100 = 2700, which the
// print shows as 1000 points at 0:27,00. EachOptionAddsOrLeavesOutItsPart expects that text, so a
// change here must be made there too.
DisciplineRecord Discipline(int n) {
    DisciplineRecord d;
    d.SetName("Strecke " + std::to_string(n));
    d.SetKind(scoring_kind::kCurve);
    d.SetValue(1, 2600 + 100 * n);
    return d;
}

// Builds everything from the drafts with fixed formulas, so two calls with equal arguments
// describe equal competitions; the --changed-since tests rest on that. Returns the path of the
// saved file. A second call with the same directory and file name writes to the same path, so give
// a name of its own to a file that must stay.
std::string WriteCompetition(const TempDir& dir, const std::vector<ClassDraft>& classes, bool individual = true,
                             const std::string& fileName = "wettkampf.erg",
                             const std::string& title = "Stadtmeisterschaft (Probe)") {
    Competition competition;
    competition.SetTitle(title);
    competition.SetKind(individual ? competition_kind::kIndividual : competition_kind::kTeam);
    competition.SetOrganiser("Kreisverband Nord");
    competition.SetHost("Ortsgruppe Ufer");
    competition.SetDateText("3. Mai 1997");
    competition.SetVenue("Hallenbad West");
    for (const auto& [code, name] : {std::pair{"NORD", "Ortsgruppe Nord"}, std::pair{"SUED", "Ortsgruppe Sued"}}) {
        auto branch = std::make_unique<Branch>();
        branch->SetCode(code);
        branch->SetName(name);
        competition.Branches().Insert(std::move(branch));
    }
    // Two-digit birth year of the next age class. Without firstYear the classes get 80 - 81, 82 -
    // 83, 84 - 85 and so on, since the year goes up by two after each.
    int16_t year = 80;
    for (const ClassDraft& draft : classes) {
        // A given year also moves the classes that follow: they count on from it.
        if (draft.firstYear != 0) year = draft.firstYear;
        std::array<DisciplineRecord, 5> records;
        for (int n = 0; n < 5; ++n) records[static_cast<std::size_t>(n)] = Discipline(n + 1);
        auto ageClass = std::make_unique<AgeClass>();
        ageClass->SetAgeClassPreset(draft.name, year, static_cast<int16_t>(year + 1),
                                    draft.hlw ? age_class_flags::kWithHlw : int16_t{0}, draft.disciplines, records);
        // The move empties the unique_ptr, so the plain pointer is kept to add the participants
        // after the age class has gone into the competition.
        AgeClass* inserted = ageClass.get();
        competition.Insert(std::move(ageClass));
        for (int i = 0; i < draft.participants; ++i) {
            auto p = std::make_unique<Participant>();
            if (individual) {
                p->SetName("Name" + std::to_string(i + 1));
                p->SetFirstName("Vorname" + std::to_string(i + 1));
                // The century is part of the literal, so this holds for two-digit years from 10 to
                // 99: year 80 gives 01.01.1980.
                p->SetBirthDateText("01.01.19" + std::to_string(year));
            } else {
                p->SetTeamName("Staffel" + std::to_string(i + 1));
            }
            p->SetBranchCode(i % 2 == 0 ? "NORD" : "SUED");
            for (int n = 1; n <= draft.disciplines; ++n) {
                // In hundredths of a second. In discipline 1 the first participant gets 2700 + 0 +
                // 11 = 2711 and the second 2748, so no two participants of a class tie in a
                // discipline. A timeShift of 5 makes them 2716 and 2753 and leaves their order as
                // it was.
                p->SetTime(n, 2700 + 37 * i + 11 * n + draft.timeShift);
                // Four lanes to a heat: participant i = 5 swims in heat 2, lane 2.
                p->SetHeat(n, static_cast<int16_t>(1 + i / 4));
                p->SetLane(n, static_cast<int16_t>(1 + i % 4));
            }
            if (draft.hlw) p->SetHlwPoints(5000 + i);
            inserted->Insert(std::move(p));
        }
        year = static_cast<int16_t>(year + 2);
    }
    const std::string file = dir.File(fileName);
    EXPECT_TRUE(SaveCompetition(file, competition, save_format::kResultFile, {}));
    return file;
}

struct Layout {
    // Stays -1 unless the converter ran to a normal exit. The pages are filled for status 0 alone,
    // so check the status before indexing them.
    int status = -1;
    std::string err;
    std::vector<Page> pages;
};

// SOURCE_DATE_EPOCH 946728000 is 1 January 2000, 12:00 UTC.
Layout Print(const TempDir& dir, const std::string& input, const std::vector<std::string>& options) {
    const std::string output = dir.File("druck.pdf");
    // All prints into one directory share this file name. Without the removal, a run that wrote
    // nothing could be judged by the pages of the run before.
    std::remove(output.c_str());
    // The assignment stands before the command, so the shell sets the variable for this one run.
    // It fixes the date in the footer, which the tests compare word for word.
    std::string command = "SOURCE_DATE_EPOCH=946728000 " + Quote(VIVURE_CONVERT) + " --format print";
    for (const std::string& o : options) command += " " + Quote(o);
    command += " " + Quote(input) + " " + Quote(output) + " 2>" + Quote(dir.File("err.txt"));
    Layout layout;
    const int raw = std::system(command.c_str());
    // std::system returns a wait status, not the exit code: exit code 1 usually arrives as 256. A
    // converter ended by a signal becomes -1, which no test takes for one of the expected codes 0,
    // 1 and 2.
    layout.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    const auto err = test::ReadFileBytes(dir.File("err.txt"));
    layout.err.assign(err.begin(), err.end());
    if (layout.status == 0) layout.pages = ReadPages(output);
    return layout;
}

class PrintLayout : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip in SetUp keeps the test's body from running, so ReadPages is not reached without
        // its program.
        if (!test::HasProgram("pdftotext")) GTEST_SKIP() << "pdftotext missing";
    }
    TempDir dir_;
};

// Counts pages, not occurrences. The heading of a continued table contains the plain heading too,
// so an age class that runs over two pages counts as 2.
int PagesContaining(const std::vector<Page>& pages, const std::string& text) {
    int count = 0;
    for (const Page& p : pages) count += p.Contains(text) ? 1 : 0;
    return count;
}

TEST_F(PrintLayout, EachOptionAddsOrLeavesOutItsPart) {
    const std::string input = WriteCompetition(dir_, {{"AK Eins", 1, 3}, {"AK Zwei", 1, 2}});
    struct Case {
        std::string option;
        std::string text;  // shown with the option
        // True for the --no- options: their text stands on the plain page and has to vanish with
        // the option. False for the --with- options, which work the other way round.
        bool shownByDefault;
    };
    const std::vector<Case> cases = {
        {"--with-disciplines", "Disziplin 1: Strecke 1", false},
        {"--with-disciplines", "Wertung: Punktkurve, 1000 Punkte bei 0:27,00", false},
        {"--with-disciplines", "Rekord: keiner bekannt", false},
        {"--with-competition-data", "Veranstalter: Kreisverband Nord", false},
        {"--with-competition-data", "Austragungsort: Hallenbad West", false},
        {"--with-competition-data", "Art: Einzelwettbewerb", false},
        {"--with-branches", "Teilnehmende Gliederungen", false},
        {"--with-branches", "Ortsgruppe Nord", false},
        {"--no-print-header", "Kopftext", true},
        {"--no-footer", "Seite 1 von 1", true},
        {"--no-footer", "01.01.2000 12:00", true},
        {"--no-footer", "Fusstext", true},
    };
    // The header and footer texts are given here and in each run below, so that the option under
    // test is the only difference between the two prints. The classes are small enough for one
    // page, as "Seite 1 von 1" requires.
    const Layout plain = Print(dir_, input, {"--header-text", "Kopftext", "--footer-text", "Fusstext"});
    ASSERT_EQ(plain.status, 0) << plain.err;
    ASSERT_EQ(plain.pages.size(), 1u);
    for (const Case& c : cases) {
        const Layout with = Print(dir_, input, {c.option, "--header-text", "Kopftext", "--footer-text", "Fusstext"});
        ASSERT_EQ(with.status, 0) << with.err;
        EXPECT_EQ(PagesContaining(with.pages, c.text) > 0, !c.shownByDefault) << c.option << ": " << c.text;
        EXPECT_EQ(plain.pages[0].Contains(c.text), c.shownByDefault) << c.option << ": " << c.text;
    }
    // The header is the title and the text; both age classes share the page.
    EXPECT_TRUE(plain.pages[0].Contains("Stadtmeisterschaft (Probe) Kopftext"));
    EXPECT_TRUE(plain.pages[0].Has("Altersklasse AK Eins"));
    EXPECT_TRUE(plain.pages[0].Has("Altersklasse AK Zwei"));
    EXPECT_TRUE(plain.pages[0].Has("Jahrg\u00e4nge 80 - 81"));
}

TEST_F(PrintLayout, TheTableRowsHoldTheGridsTexts) {
    const std::string input = WriteCompetition(dir_, {{"AK Eins", 1, 3, true}});
    const Layout layout = Print(dir_, input, {});
    ASSERT_EQ(layout.status, 0) << layout.err;
    ASSERT_EQ(layout.pages.size(), 1u);
    EXPECT_EQ(layout.pages[0].width, 595) << "one discipline fits across a portrait page";

    // Loads the same file in this process, so the expected texts come from AgeClassCellText, while
    // the printed ones come from the converter's PDF.
    TLXFile document(nullptr, input);
    const AgeClass& ageClass = *document.GetCompetition()->AgeClassAt(0);
    // In the order of the printed columns, because the joined line must equal the printed one word
    // for word.
    const std::vector<std::string> keys = {"PLATZ", "GESAMTPKT", "GLIEDERUNG", "JAHRGANG", "NAME",  "VORNAME",
                                           "ZEIT1", "STRAFPKT1", "PUNKTE1",    "LAUF1",    "BAHN1", "HLW"};
    // Runs to Count() inclusive, so 3 participants give four lines to compare.
    for (int row = 0; row <= ageClass.Count(); ++row) {
        std::string line;
        for (const std::string& key : keys) {
            const std::string text = AgeClassCellText(ageClass, row, key);
            // An empty cell leaves no word in the PDF. Adding a blank for it would give two blanks
            // in a row, which Page::Lines does not produce.
            if (text.empty()) continue;
            if (!line.empty()) line += ' ';
            line += text;
        }
        EXPECT_TRUE(layout.pages[0].Has(line)) << line << "\n" << layout.pages[0].Text();
    }
}

TEST_F(PrintLayout, OnlyTheChosenAgeClasses) {
    const std::string input = WriteCompetition(dir_, {{"AK Eins", 1, 2}, {"AK Zwei", 1, 2}, {"AK Drei", 1, 0}});
    const Layout one = Print(dir_, input, {"--age-class", "AK Zwei"});
    ASSERT_EQ(one.status, 0) << one.err;
    EXPECT_EQ(PagesContaining(one.pages, "Altersklasse AK Zwei"), 1);
    EXPECT_EQ(PagesContaining(one.pages, "Altersklasse AK Eins"), 0);

    // Named, an age class without participants prints too; all of them leaves it out.
    const Layout two = Print(dir_, input, {"--age-class", "AK Drei", "--age-class", "AK Eins"});
    ASSERT_EQ(two.status, 0) << two.err;
    EXPECT_EQ(PagesContaining(two.pages, "Altersklasse AK Drei"), 1);
    EXPECT_EQ(PagesContaining(two.pages, "Altersklasse AK Eins"), 1);
    EXPECT_EQ(PagesContaining(two.pages, "Altersklasse AK Zwei"), 0);
    EXPECT_EQ(PagesContaining(Print(dir_, input, {}).pages, "Altersklasse AK Drei"), 0);

    // A name the competition does not have ends with status 1 and a message that names it;
    // malformed options are expected to give 2 in the tests further down.
    const Layout unknown = Print(dir_, input, {"--age-class", "AK Vier"});
    EXPECT_EQ(unknown.status, 1);
    EXPECT_NE(unknown.err.find("keine Altersklasse AK Vier"), std::string::npos) << unknown.err;
}

// The first body line of a page: below the header.
std::string FirstBodyLine(const Page& page) {
    // Takes the header to be exactly one text line, so the body begins at index 1. A page with
    // nothing below its header gives an empty string, which fails the comparisons instead of
    // reading past the end.
    const std::vector<std::string> lines = page.Lines();
    return lines.size() > 1 ? lines[1] : "";
}

TEST_F(PrintLayout, NewPagesForAgeClassesAndBranches) {
    const std::string input = WriteCompetition(dir_, {{"AK Eins", 1, 2}, {"AK Zwei", 1, 2}, {"AK Drei", 1, 2}});
    const Layout flowing = Print(dir_, input, {"--with-branches"});
    ASSERT_EQ(flowing.status, 0) << flowing.err;
    EXPECT_EQ(flowing.pages.size(), 1u);

    // Without --branches-new-page the branch list follows the last age class, so three classes
    // make three pages and not four.
    const Layout perClass = Print(dir_, input, {"--page-per-class", "--with-branches"});
    ASSERT_EQ(perClass.pages.size(), 3u);
    // In the competition's order.
    TLXFile document(nullptr, input);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(FirstBodyLine(perClass.pages[static_cast<std::size_t>(k)]),
                  "Altersklasse " + document.GetCompetition()->AgeClassAt(k)->Name());
    EXPECT_TRUE(perClass.pages[2].Contains("Teilnehmende Gliederungen"));

    // Here the classes flow together on the first page and the branch list alone moves to the
    // second.
    const Layout branches = Print(dir_, input, {"--with-branches", "--branches-new-page"});
    ASSERT_EQ(branches.pages.size(), 2u);
    EXPECT_EQ(FirstBodyLine(branches.pages[1]), "Teilnehmende Gliederungen");
    EXPECT_TRUE(branches.pages[1].Contains("Ortsgruppe Sued"));
}

TEST_F(PrintLayout, HeaderAndFooterOnEveryPage) {
    // 150 participants are enough to fill at least three pages, so there is a first page, a last
    // one and one between them.
    const std::string input = WriteCompetition(dir_, {{"AK Lang", 2, 150}});
    const Layout layout = Print(dir_, input, {"--header-text", "Aushang", "--footer-text", "Schiedsgericht"});
    ASSERT_EQ(layout.status, 0) << layout.err;
    const int count = static_cast<int>(layout.pages.size());
    ASSERT_GE(count, 3);
    for (int n = 1; n <= count; ++n) {
        const Page& page = layout.pages[static_cast<std::size_t>(n - 1)];
        const std::vector<std::string> lines = page.Lines();
        EXPECT_EQ(lines.front(), "Stadtmeisterschaft (Probe) Aushang");
        EXPECT_EQ(lines.back(),
                  "01.01.2000 12:00 Schiedsgericht Seite " + std::to_string(n) + " von " + std::to_string(count));
        // A table that goes on repeats the age class and its heading row.
        if (n > 1) {
            EXPECT_EQ(lines[1], "Altersklasse AK Lang (Fortsetzung)");
            // Eleven characters are the length of "Pl. GesPkt " with its closing blank; the
            // columns after these two are not compared.
            EXPECT_EQ(lines[2].substr(0, 11), "Pl. GesPkt ");
        }
    }
}

// Wherever a page break falls inside an age class (in its disciplines, before
// a table, between its tables, inside a table), the new page names the age
// class before any of its lines, so that a page hung up alone says whose
// results it shows.
TEST_F(PrintLayout, EveryPageOfAnAgeClassNamesIt) {
    const std::string input = WriteCompetition(
        dir_, {{"AK Eins", 5, 12, true}, {"AK Zwei", 5, 30, true}, {"AK Drei", 5, 7, true}});
    // The margins shrink the page step by step, top and bottom, so the breaks fall at different
    // places in the same content. The last pair differs only at the bottom, by 8 mm, to move them
    // once more.
    for (const char* margins : {"0,0,0,0", "30,0,30,0", "45,0,45,0", "60,0,60,0", "60,0,52,0"}) {
        SCOPED_TRACE(margins);
        const Layout layout = Print(dir_, input, {"--with-disciplines", "--margins", margins});
        ASSERT_EQ(layout.status, 0) << layout.err;
        ASSERT_GE(layout.pages.size(), 2u);
        for (std::size_t p = 0; p < layout.pages.size(); ++p) {
            const std::string first = FirstBodyLine(layout.pages[p]);
            // rfind with position 0 tests the beginning of the line alone. Both the first heading
            // of an age class and its "(Fortsetzung)" heading pass.
            EXPECT_EQ(first.rfind("Altersklasse AK ", 0), 0u) << "page " << p + 1 << " begins with: " << first;
        }
    }
}

// Every word of every page inside the margins, for the default margins
// and for chosen ones; 0.5 points for the readers' rounding.
void ExpectInsideMargins(const Layout& layout, double top, double right, double bottom, double left) {
    // Points per millimetre: the default margin of 15 mm is about 42.5 points.
    constexpr double kMm = 72.0 / 25.4;
    for (const Page& page : layout.pages)
        for (const Word& w : page.words) {
            EXPECT_GE(w.xMin, left * kMm - 0.5) << w.text;
            EXPECT_LE(w.xMax, page.width - right * kMm + 0.5) << w.text;
            EXPECT_GE(w.yMin, top * kMm - 0.5) << w.text;
            EXPECT_LE(w.yMax, page.height - bottom * kMm + 0.5) << w.text;
        }
}

TEST_F(PrintLayout, EveryTextInsideTheMargins) {
    const std::string input = WriteCompetition(dir_, {{"AK Breit", 5, 60, true}, {"AK Schmal", 1, 40}});
    // The header and footer texts are 120 letters without a blank, so there is no place to wrap
    // them between words and they press hardest on the side margins.
    const std::vector<std::string> everything = {"--with-disciplines", "--with-competition-data", "--with-branches",
                                                 "--header-text",      std::string(120, 'K'),     "--footer-text",
                                                 std::string(120, 'F')};
    struct Case {
        std::string margins;
        double top, right, bottom, left;
    };
    // In the order top, right, bottom, left. The empty text leaves the option out. Four zeros are
    // held to 15 mm like the default, so zero does not mean printing up to the paper's edge. The
    // last entry adds a fifth and a sixth value, which must not disturb the four sides.
    for (const Case& c : std::vector<Case>{{"", 15, 15, 15, 15},
                                           {"0,0,0,0", 15, 15, 15, 15},
                                           {"30,10,40,25", 30, 10, 40, 25},
                                           {"60,60,60,60,30,30", 60, 60, 60, 60}}) {
        std::vector<std::string> options = everything;
        if (!c.margins.empty()) options.insert(options.end(), {"--margins", c.margins});
        const Layout layout = Print(dir_, input, options);
        ASSERT_EQ(layout.status, 0) << layout.err;
        ASSERT_FALSE(layout.pages.empty());
        ExpectInsideMargins(layout, c.top, c.right, c.bottom, c.left);
        // Nothing is lost when the room is small: the last participant and the last branch still show.
        EXPECT_GE(PagesContaining(layout.pages, "Name60 Vorname60"), 1) << c.margins;
        EXPECT_EQ(PagesContaining(layout.pages, "Ortsgruppe Sued"), 1) << c.margins;
    }
    // Each text breaks one rule: three values, something that is no number, 61 where 60 was
    // accepted above, a negative value, and 31 in fifth place where 30 was accepted. All are
    // refused as wrong usage with status 2.
    for (const std::string bad : {"10,10,10", "10,10,10,x", "10,10,10,61", "-1,10,10,10", "10,10,10,10,31,0"}) {
        const Layout refused = Print(dir_, input, {"--margins", bad});
        EXPECT_EQ(refused.status, 2) << bad;
    }
}

TEST_F(PrintLayout, ATableTooWideForPortraitTurnsThePageAndGoesOnBelow) {
    const std::string input = WriteCompetition(dir_, {{"AK Breit", 5, 4, true}});
    const Layout layout = Print(dir_, input, {});
    ASSERT_EQ(layout.status, 0) << layout.err;
    ASSERT_EQ(layout.pages.size(), 1u);
    // A4 in points lying on its side; a portrait page is 595 wide.
    EXPECT_EQ(layout.pages[0].width, 842);
    EXPECT_EQ(layout.pages[0].height, 595);
    ExpectInsideMargins(layout, 15, 15, 15, 15);
    // Two tables, the second beginning with place and names again.
    int headingRows = 0;
    for (const std::string& line : layout.pages[0].Lines())
        if (line.rfind("Pl. ", 0) == 0) ++headingRows;
    EXPECT_EQ(headingRows, 2) << layout.pages[0].Text();
    // Headings from the first discipline, the last one and the column after it, so a split that
    // dropped columns at its end would be noticed.
    for (const char* heading : {"Zeit1", "Bahn5", "HLW"}) EXPECT_TRUE(layout.pages[0].Contains(heading)) << heading;
    // This can match the second table only: in the first one GesPkt follows the place.
    EXPECT_TRUE(layout.pages[0].Contains("Pl. Name Vorname Zeit")) << layout.pages[0].Text();

    // A team competition of one discipline stays portrait.
    TempDir teams;
    // The false makes it a team competition, whose participants have a team name in place of name,
    // first name and birth date; that keeps the table narrow.
    const Layout team = Print(teams, WriteCompetition(teams, {{"Staffeln", 1, 3}}, false), {});
    ASSERT_EQ(team.status, 0) << team.err;
    EXPECT_EQ(team.pages[0].width, 595);
    EXPECT_TRUE(team.pages[0].Contains("Staffel1")) << team.pages[0].Text();
}

}  // namespace
}  // namespace vivure

namespace vivure {
namespace {

// The footer's QR code (--site-url) sits at the right of the footer, at
// least 18 mm across: the footer's texts end left of it with its white, the
// body ends above it, and every page keeps all its rows.
TEST_F(PrintLayout, TheQrCodeLeavesTheFooterTextsAndTheBodyTheirRoom) {
    const std::string input = WriteCompetition(dir_, {{"AK Eins", 1, 70}, {"AK Zwei", 1, 30}});
    const std::vector<std::string> texts = {"--footer-text", "Aushang Halle 2"};
    const Layout plain = Print(dir_, input, texts);
    std::vector<std::string> withCode = texts;
    withCode.insert(withCode.end(), {"--site-url", "https://ergebnisse.example.org/wk/"});
    const Layout coded = Print(dir_, input, withCode);
    ASSERT_EQ(coded.status, 0) << coded.err;
    // The code takes height from the body, so the same rows may need more pages but never fewer.
    ASSERT_GE(coded.pages.size(), plain.pages.size());
    const double mm = 72 / 25.4;
    int rows = 0;
    for (std::size_t p = 0; p < coded.pages.size(); ++p) {
        const Page& page = coded.pages[p];
        // The corner of an 18 mm square set 15 mm in from the right and bottom edges. On a page
        // 595 by 842 points, 33 mm are about 93.5 points, which puts the corner near 501.5 and
        // 748.5.
        const double codeLeft = page.width - 15 * mm - 18 * mm;
        const double codeTop = page.height - 15 * mm - 18 * mm;
        const std::string count = "Seite " + std::to_string(p + 1) + " von " + std::to_string(coded.pages.size());
        EXPECT_TRUE(page.Contains(count)) << page.Text();
        EXPECT_TRUE(page.Contains("01.01.2000 12:00"));
        EXPECT_TRUE(page.Contains("Aushang Halle 2"));
        for (const Word& w : page.words) {
            // A word counts as the footer's when its top lies below the upper edge of the code. A
            // body row that reached down there would be judged as footer text and fail the pattern
            // below.
            const bool footer = w.yMin > codeTop;
            // Counts the participants by their generated names, Name1 and up; the bare "Name" is
            // the column heading. This stands before the footer check so that it sees each word of
            // the page.
            if (w.text.starts_with("Name") && w.text != "Name") ++rows;
            if (!footer) continue;
            // Only the footer's words beside the code: the body ends above it.
            static const std::regex kFooterWord(R"(01\.01\.2000|12:00|Aushang|Halle|Seite|von|\d+)");
            EXPECT_TRUE(std::regex_match(w.text, kFooterWord)) << "page " << p + 1 << ": " << w.text;
            EXPECT_LT(w.xMax, codeLeft) << "page " << p + 1 << ": " << w.text;
        }
    }
    // Each participant's row in each of the classes' tables, nothing lost.
    EXPECT_EQ(rows, 100);
}

TEST_F(PrintLayout, TheSiteAddressMustBeAnAbsoluteWebAddress) {
    const std::string input = WriteCompetition(dir_, {{"AK Eins", 1, 2}});
    // One fault each: another scheme, no scheme, no host, a query, a fragment, a login, a
    // character that is not allowed, a blank, and a script in place of an address.
    for (const std::string address :
         {"ftp://127.0.0.1/", "example.org/wk/", "https://", "https://a.org/?x=1", "https://a.org/#x",
          "https://user:pw@a.org/", "https://a.org/<b>/", "https://a.org/ wk/", "javascript:alert(1)"}) {
        const Layout layout = Print(dir_, input, {"--site-url", address});
        EXPECT_EQ(layout.status, 2) << address;
        // The message must name the option, so the user knows which argument was refused.
        EXPECT_NE(layout.err.find("--site-url"), std::string::npos) << layout.err;
    }
}

// --changed-since OLD.erg: only the age classes whose rows differ from OLD.
TEST_F(PrintLayout, ChangedSincePrintsOnlyTheChangedAgeClasses) {
    const std::vector<ClassDraft> before = {{"AK Eins", 1, 3}, {"AK Zwei", 1, 2}, {"AK Drei", 2, 2}};
    const std::string old = WriteCompetition(dir_, before, true, "alt.erg");
    struct Case {
        const char* what;
        std::vector<ClassDraft> now;
        std::vector<std::string> extra;
        // Names of the age classes in the order they are printed; a missing, extra or repeated one
        // fails the comparison.
        std::vector<std::string> printed;
    };
    // In the moved case the years are set by hand: by position AK Eins would come second and get
    // 82 instead of 80, which would be a real change. Only AK Drei differs there, through its
    // times. In the last case AK Eins has changed but is not named, and AK Drei is named but has
    // not changed, which leaves AK Zwei.
    const std::vector<Case> cases = {
        {"one time changed", {{"AK Eins", 1, 3}, {"AK Zwei", 1, 2, false, 5}, {"AK Drei", 2, 2}}, {}, {"AK Zwei"}},
        {"a participant more", {{"AK Eins", 1, 4}, {"AK Zwei", 1, 2}, {"AK Drei", 2, 2}}, {}, {"AK Eins"}},
        {"a new age class",
         {{"AK Eins", 1, 3}, {"AK Zwei", 1, 2}, {"AK Drei", 2, 2}, {"AK Vier", 1, 1}},
         {},
         {"AK Vier"}},
        {"moved, not changed",
         {{"AK Zwei", 1, 2, false, 0, 82}, {"AK Eins", 1, 3, false, 0, 80}, {"AK Drei", 2, 2, false, 1, 84}},
         {},
         {"AK Drei"}},
        {"a discipline more", {{"AK Eins", 1, 3}, {"AK Zwei", 2, 2}, {"AK Drei", 2, 2}}, {}, {"AK Zwei"}},
        {"among the named",
         {{"AK Eins", 1, 3, false, 1}, {"AK Zwei", 1, 2, false, 1}, {"AK Drei", 2, 2}},
         {"--age-class", "AK Zwei", "--age-class", "AK Drei"},
         {"AK Zwei"}},
    };
    for (const Case& c : cases) {
        // Overwritten for each case, while the earlier version in alt.erg stays the same for all
        // of them.
        const std::string now = WriteCompetition(dir_, c.now, true, "neu.erg");
        std::vector<std::string> options = {"--changed-since", old};
        options.insert(options.end(), c.extra.begin(), c.extra.end());
        const Layout layout = Print(dir_, now, options);
        ASSERT_EQ(layout.status, 0) << c.what << ": " << layout.err;
        EXPECT_EQ(layout.err, "") << c.what;
        std::vector<std::string> printed;
        // Collects the first heading of each age class. "Altersklasse " has 13 characters, so the
        // rest of the line is the name; continued headings are left out, or a class on two pages
        // would be listed twice.
        for (const Page& page : layout.pages)
            for (const std::string& line : page.Lines())
                if (line.starts_with("Altersklasse ") && !line.ends_with("(Fortsetzung)"))
                    printed.push_back(line.substr(13));
        EXPECT_EQ(printed, c.printed) << c.what;
    }
}

TEST_F(PrintLayout, ChangedSinceWithNothingChangedOrAnotherCompetition) {
    const std::vector<ClassDraft> classes = {{"AK Eins", 1, 3}, {"AK Zwei", 1, 2}};
    const std::string old = WriteCompetition(dir_, classes, true, "alt.erg");
    const std::string same = WriteCompetition(dir_, classes, true, "neu.erg");
    const std::string output = dir_.File("druck.pdf");

    // Nothing changed: status 0, one line, no pages, an earlier print left as it was.
    test::WriteFileBytes(output, {'a'});
    // Built by hand because Print removes druck.pdf before it runs, and this check needs the file
    // to be there already.
    const std::string command = Quote(VIVURE_CONVERT) + " --format print --changed-since " + Quote(old) + " " +
                                Quote(same) + " " + Quote(output);
    const test::CommandResult none = test::RunCommand(command + " 2>&1");
    EXPECT_EQ(none.exitCode, 0);
    // Compares the whole output, so a second line or a different wording fails.
    EXPECT_EQ(none.output,
              "vivure-convert: " + same + ": seit " + old + " keine Altersklasse geändert; nichts gedruckt\n");
    EXPECT_EQ(test::ReadFileBytes(output), std::vector<uint8_t>{'a'});

    // Another competition: every age class, and a line that says so.
    const std::string other = WriteCompetition(dir_, classes, true, "anders.erg", "Kreismeisterschaft");
    const Layout all = Print(dir_, same, {"--changed-since", other});
    ASSERT_EQ(all.status, 0) << all.err;
    // The note goes to the error stream although the status is 0: a different title widens the
    // print to all classes and is not treated as an error.
    EXPECT_EQ(all.err, "vivure-convert: " + same + ": " + other +
                           " ist ein anderer Wettkampf; alle Altersklassen werden gedruckt\n");
    EXPECT_EQ(PagesContaining(all.pages, "Altersklasse AK Eins"), 1);
    EXPECT_EQ(PagesContaining(all.pages, "Altersklasse AK Zwei"), 1);

    // An earlier version that cannot be loaded fails; the option only with one print layout.
    EXPECT_EQ(Print(dir_, same, {"--changed-since", dir_.File("fehlt.erg")}).status, 1);
    // Three wrong combinations: a format other than print, an output directory in place of one
    // output file, and an empty value for the option. They give status 2, unlike the file that
    // cannot be loaded, which gives 1.
    for (const std::vector<std::string>& wrong :
         {std::vector<std::string>{"--format", "pdf", "--changed-since", old, same, output},
          std::vector<std::string>{"--format", "print", "--changed-since", old, "--output-dir", dir_.File("o"), same},
          std::vector<std::string>{"--format", "print", "--changed-since=", same, output}}) {
        std::string call = Quote(VIVURE_CONVERT);
        for (const std::string& word : wrong) call += " " + Quote(word);
        EXPECT_EQ(test::RunCommand(call + " 2>/dev/null").exitCode, 2) << call;
    }
}

}  // namespace
}  // namespace vivure
