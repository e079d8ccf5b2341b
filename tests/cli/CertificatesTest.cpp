// The certificates through the converter, read back with pdfinfo, pdftotext
// and pdfimages: one page per chosen participant with its texts in the
// template's places, hostile names as plain text, a background kept once,
// and every bad template or empty choice refused in one line.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <sys/wait.h>

#include "files/ExportDispatch.h"
#include "files/LXFile.h"
#include "model/AgeClass.h"
#include "model/Competition.h"
#include "output/CellTexts.h"
#include "output/RealReaders.h"
#include "support/CertificateCompetition.h"
#include "support/TestSupport.h"

namespace vivure {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

// Makes one shell word of the text. Within single quotes only the quote itself is special, so it
// closes the word, adds an escaped quote and opens the word again: a'b becomes 'a'\''b'.
std::string Quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

using Person = test::CertificatePerson;

// The tests below also name the file this writes by its bare name, wettkampf.erg, which works
// because Convert runs in the same folder.
std::string WriteCompetition(const TempDir& dir, const test::CertificateClasses& classes, bool individual = true) {
    return test::WriteCertificateCompetition(dir, classes, individual);
}

// A status of -1 means that there is no exit code to report.
struct Outcome {
    int status = -1;
    std::string err;
};

// Runs the converter through the shell from within the temporary folder, so that relative names
// such as u.pdf or aus land there. The fixed SOURCE_DATE_EPOCH keeps the current time out of the
// output, which the comparison of two PDFs byte by byte needs. Each argument is quoted by itself,
// so spaces and shell characters reach the converter unchanged.
Outcome Convert(const TempDir& dir, const std::vector<std::string>& arguments) {
    std::string command = "cd " + Quote(dir.Path().string()) + " && SOURCE_DATE_EPOCH=946728000 LC_ALL=C " +
                          Quote(VIVURE_CONVERT);
    for (const std::string& a : arguments) command += " " + Quote(a);
    // Each run overwrites the file, so the text read back below is that of this run alone.
    command += " 2>" + Quote(dir.File("err.txt"));
    Outcome run;
    const int raw = std::system(command.c_str());
    // system() returns a wait status, not the exit code, which has to be taken out of it; a shell
    // ended by a signal has none.
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    const auto err = test::ReadFileBytes(dir.File("err.txt"));
    run.err.assign(err.begin(), err.end());
    return run;
}

// Returns -1 when pdfinfo prints no page count, as for a file that is missing or unreadable. No
// expected count is negative, so the comparison in the test fails then.
int Pages(const std::string& pdf) {
    const test::CommandResult info = test::RunCommand("pdfinfo " + Quote(pdf));
    std::smatch m;
    static const std::regex pages(R"(Pages:\s+(\d+))");
    return std::regex_search(info.output, m, pages) ? std::stoi(m[1]) : -1;
}

// Pages count from 1. First and last page are the same, so the text of the neighbouring pages
// stays out, and the final "-" sends the text to standard output, where RunCommand picks it up.
std::string PageText(const std::string& pdf, int page) {
    const std::string n = std::to_string(page);
    return test::RunCommand("pdftotext -f " + n + " -l " + n + " " + Quote(pdf) + " -").output;
}

// The participants of the file in display order, with the grid's texts.
struct Row {
    std::string name, place, points;
    bool outOfCompetition;
};
// Reads the file through the model instead of the converter, which gives the tests their expected
// places and points without writing them down a second time. The list holds those without a place
// too; a class with nobody in it adds no row.
std::vector<Row> Rows(const std::string& input) {
    TLXFile document(nullptr, input);
    std::vector<Row> rows;
    const Competition& competition = *document.GetCompetition();
    for (int k = 0; k < competition.Count(); ++k) {
        const AgeClass& ageClass = *competition.AgeClassAt(k);
        for (int i = 0; i < ageClass.Count(); ++i) {
            const Participant& p = *ageClass.ParticipantAt(i);
            rows.push_back({ParticipantCellText(p, competition.IsIndividual() ? "NAME" : "MANNSCHAFT"),
                            ParticipantCellText(p, "PLATZ"), ParticipantCellText(p, "GESAMTPKT"),
                            p.IsOutOfCompetition()});
        }
    }
    return rows;
}

// GoogleTest builds a new fixture for each test, so each gets a temporary folder of its own and
// finds no files of another.
class Certificates : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip in SetUp also keeps the test's body from running.
        if (!test::HasProgram("pdftotext") || !test::HasProgram("pdfinfo")) GTEST_SKIP() << "poppler-utils missing";
    }
    void WriteText(const std::string& name, const std::string& text) const {
        // Copies by the string's length, so zero bytes within the text are written as well.
        test::WriteFileBytes(dir_.File(name), std::vector<uint8_t>(text.begin(), text.end()));
    }
    TempDir dir_;
};

// Fewer points rank higher. In AK Eins this gives Alpha, Beta and Omega the places 1 to 3. Gamma,
// marked as out of competition, takes no place although its 2850 points lie between Alpha and
// Beta; Delta with 0 points gets no page at all. With the two of AK Zwei that makes five
// certificates by default and six with --with-ak.
const test::CertificateClasses kClasses = {
    {"AK Eins",
     {{"Alpha", "Anna", 2800},
      {"Beta", "Berta", 2900},
      {"Gamma", "Greta", 2850, true},
      {"Delta", "Dora", 0},
      {"Omega", "Olga", 3000}}},
    {"AK Zwei", {{"Kappa", "Karla", 3100}, {"Sigma", "Sina", 3050}}},
    {"AK Leer", {}},
};

// One page per participant with a place, in display order, each holding
// that participant's name, place and points; the choices narrow them.
TEST_F(Certificates, OnePagePerChosenParticipantWithItsTexts) {
    const std::string input = WriteCompetition(dir_, kClasses);
    const std::vector<Row> rows = Rows(input);
    struct Case {
        std::vector<std::string> options;
        // May name Gamma even where --with-ak is missing; the loop takes it out then. The order in
        // the table does not matter, as the loop sorts by the file's order.
        std::vector<std::string> names;  // pages in the file's display order
    };
    // Place 2 falls to Beta, not Gamma, because Gamma is not counted. A range chooses by place but
    // leaves Gamma in when --with-ak is given. A range may reach past the last place: 3-9 finds
    // Omega alone, as AK Zwei has only two places. Several --age-class options add up.
    const std::vector<Case> cases = {
        {{}, {"Alpha", "Gamma", "Beta", "Omega", "Sigma", "Kappa"}},
        {{"--with-ak"}, {"Alpha", "Gamma", "Beta", "Omega", "Sigma", "Kappa"}},
        {{"--places", "1-1"}, {"Alpha", "Sigma"}},
        {{"--places", "2"}, {"Beta", "Kappa"}},
        {{"--places", "1-2", "--with-ak"}, {"Alpha", "Gamma", "Beta", "Sigma", "Kappa"}},
        {{"--age-class", "AK Zwei"}, {"Sigma", "Kappa"}},
        {{"--age-class", "AK Zwei", "--age-class", "AK Eins", "--places", "3-9"}, {"Omega"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> arguments = {"--format", "urkunden"};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        arguments.insert(arguments.end(), {input, "u.pdf"});
        // Without this, a run that wrote nothing could pass on the PDF of the case before.
        fs::remove(dir_.File("u.pdf"));
        const Outcome run = Convert(dir_, arguments);
        SCOPED_TRACE(::testing::PrintToString(c.options));
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        std::vector<std::string> expected = c.names;
        // Without --with-ak the one out of competition has none.
        const bool withAk = std::find(c.options.begin(), c.options.end(), "--with-ak") != c.options.end();
        if (!withAk) std::erase(expected, "Gamma");
        // The index of the name in the file's display order. An unknown name gets rows.size() and
        // so sorts to the end, where the ASSERT_NE below reports it.
        const auto position = [&](const std::string& name) {
            return std::find_if(rows.begin(), rows.end(), [&](const Row& r) { return r.name == name; }) - rows.begin();
        };
        std::sort(expected.begin(), expected.end(),
                  [&](const std::string& a, const std::string& b) { return position(a) < position(b); });
        // Has to stop the test on a mismatch, since the loop below reads one page for each
        // expected name.
        ASSERT_EQ(Pages(dir_.File("u.pdf")), static_cast<int>(expected.size()));
        for (std::size_t page = 0; page < expected.size(); ++page) {
            const auto row = std::find_if(rows.begin(), rows.end(),
                                          [&](const Row& r) { return r.name == expected[page]; });
            ASSERT_NE(row, rows.end());
            const std::string text = PageText(dir_.File("u.pdf"), static_cast<int>(page) + 1);
            EXPECT_NE(text.find(row->name), std::string::npos) << text;
            // The line breaks on both sides ask for the place on a line of its own; a bare "2"
            // would also be found within points such as 2900.
            EXPECT_NE(text.find("\n" + row->place + "\n"), std::string::npos) << row->place << "\n" << text;
            EXPECT_NE(text.find(row->points), std::string::npos) << row->points << "\n" << text;
            EXPECT_NE(text.find("Stadtmeisterschaft"), std::string::npos);
            EXPECT_NE(text.find("3. Mai 1997 in Hallenbad West"), std::string::npos);
            // No page may carry the name of another chosen participant, as it would if texts were
            // left over from the page before.
            for (const std::string& other : expected) {
                if (other == row->name) continue;
                EXPECT_EQ(text.find(other), std::string::npos) << other << " on " << row->name;
            }
        }
        if (withAk) {
            // The index in the sorted list is also the page's index. Out of competition, "AK"
            // stands where the place would be; the line breaks tell it from the class name "AK
            // Eins".
            const auto gamma = std::find(expected.begin(), expected.end(), "Gamma") - expected.begin();
            EXPECT_NE(PageText(dir_.File("u.pdf"), static_cast<int>(gamma) + 1).find("\nAK\n"), std::string::npos);
        }
    }

    // In a folder: NAME-urkunden.pdf, beside the other formats.
    const Outcome folder = Convert(dir_, {"--format", "urkunden,pdf", "--output-dir", "aus", input});
    ASSERT_EQ(folder.status, 0) << folder.err;
    // Three placed in AK Eins and two in AK Zwei. Both formats end in .pdf, so the suffix in the
    // name keeps the certificates from colliding with the result list.
    EXPECT_EQ(Pages(dir_.File("aus/wettkampf-urkunden.pdf")), 5);
    EXPECT_TRUE(fs::exists(dir_.File("aus/wettkampf.pdf")));

    // The same input gives the same bytes.
    ASSERT_EQ(Convert(dir_, {"--format", "urkunden", input, "zwei.pdf"}).status, 0);
    // Writes under another name than the run before, so the comparison also shows that the
    // output's name does not get into the PDF.
    ASSERT_EQ(Convert(dir_, {"--format", "urkunden", input, "u.pdf"}).status, 0);
    EXPECT_EQ(test::ReadFileBytes(dir_.File("u.pdf")), test::ReadFileBytes(dir_.File("zwei.pdf")));

    // A team competition names the team.
    const std::string teams = WriteCompetition(dir_, {{"Staffel", {{"Haie", "", 2800}, {"Wale", "", 2900}}}}, false);
    ASSERT_EQ(Convert(dir_, {"--format", "urkunden", teams, "t.pdf"}).status, 0);
    // Fewer points come first here too: Haie with 2800 on page 1, Wale with 2900 on page 2.
    ASSERT_EQ(Pages(dir_.File("t.pdf")), 2);
    EXPECT_NE(PageText(dir_.File("t.pdf"), 1).find("Haie"), std::string::npos);
    EXPECT_NE(PageText(dir_.File("t.pdf"), 2).find("Wale"), std::string::npos);
}

// Names are text, never markup, and never placeholders again.
TEST_F(Certificates, HostileNamesComeOutAsText) {
    // In turn: a tag and an entity; names that look like placeholders; an OEM umlaut with the end
    // of a CDATA section and a closing tag; a control character, which XML 1.0 does not allow,
    // with a character reference. The points rise from one to the next, so page n belongs to entry
    // n.
    const std::vector<Person> people = {
        {"<b>&amp;", "\"Zitat\"", 2800},
        {"{Name}", "{Punkte}", 2900},
        {"M\x81ller]]>", "</text>", 3000},
        {"x\x01y", "&#60;", 3100},
    };
    const std::string input = WriteCompetition(dir_, {{"AK <&>", people}});
    const Outcome run = Convert(dir_, {"--format", "urkunden", input, "u.pdf"});
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(Pages(dir_.File("u.pdf")), 4);
    // The given name comes first on the page. The OEM byte 0x81 arrives as a UTF-8 "ü", the
    // control character as "?", and the rest letter for letter.
    const std::vector<std::string> shown = {"\"Zitat\" <b>&amp;", "{Punkte} {Name}", "</text> M\xC3\xBCller]]>",
                                            "&#60; x?y"};
    for (int page = 1; page <= 4; ++page) {
        const std::string text = PageText(dir_.File("u.pdf"), page);
        EXPECT_NE(text.find(shown[static_cast<std::size_t>(page) - 1]), std::string::npos) << text;
        EXPECT_NE(text.find("AK <&>"), std::string::npos) << text;
    }
}

// A template of one's own: its texts where it puts them, its background
// picture from its folder on every page and held once in the PDF.
TEST_F(Certificates, ATemplateWithABackgroundKeepsIt) {
    if (!test::HasProgram("pdfimages")) GTEST_SKIP() << "pdfimages missing";
    const std::string input = WriteCompetition(dir_, kClasses);
    // A 2x2 PNG.
    const std::vector<uint8_t> png = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49,
                                      0x48, 0x44, 0x52, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x02, 0x08, 0x02,
                                      0x00, 0x00, 0x00, 0xFD, 0xD4, 0x9A, 0x73, 0x00, 0x00, 0x00, 0x10, 0x49, 0x44,
                                      0x41, 0x54, 0x78, 0xDA, 0x63, 0x38, 0x71, 0xE7, 0x3F, 0x10, 0x31, 0x40, 0x28,
                                      0x00, 0x49, 0x06, 0x0A, 0x8D, 0x45, 0xAE, 0xC6, 0xB3, 0x00, 0x00, 0x00, 0x00,
                                      0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};
    // The picture lies beside the template, not in the folder the converter runs in, so its bare
    // name is found only when it is looked up from the template's folder.
    fs::create_directory(dir_.File("vorlage"));
    test::WriteFileBytes(dir_.File("vorlage/grund.png"), png);
    // The viewBox matches the size in millimetres, so one unit is one millimetre and the positions
    // checked below can be read off the template. The tspan has a position of its own within a
    // text that starts elsewhere.
    WriteText("vorlage/urkunde.svg",
              "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
              "width=\"148mm\" height=\"105mm\" viewBox=\"0 0 148 105\">\n"
              "<image xlink:href=\"grund.png\" x=\"0\" y=\"0\" width=\"148\" height=\"105\" "
              "preserveAspectRatio=\"none\"/>\n"
              "<g font-family=\"DejaVu Sans\" font-size=\"6\">\n"
              "<text x=\"10\" y=\"20\">{Vorname} {Name}</text>\n"
              "<text x=\"10\" y=\"40\">Platz {Platz}</text>\n"
              "<text x=\"100\" y=\"80\">{Punkte}<tspan x=\"10\" y=\"95\">{Disziplin1}: {Zeit1}</tspan></text>\n"
              "<text x=\"10\" y=\"60\">{Disziplin2}{Zeit2}{Altersklasse}</text>\n"
              "</g></svg>\n");
    const Outcome run = Convert(dir_, {"--format", "urkunden", "--template", "vorlage/urkunde.svg", input, "u.pdf"});
    ASSERT_EQ(run.status, 0) << run.err;
    const int pages = Pages(dir_.File("u.pdf"));
    ASSERT_EQ(pages, 5);
    const test::CommandResult info = test::RunCommand("pdfinfo " + Quote(dir_.File("u.pdf")));
    // The template's size in points: 148 mm * 72 / 25.4 = 419.528 and 105 mm * 72 / 25.4 =
    // 297.638.
    EXPECT_NE(info.output.find("419.528 x 297.638 pts"), std::string::npos) << info.output;
    // Every page shows the picture; the PDF holds one.
    const test::CommandResult images = test::RunCommand("pdfimages -list " + Quote(dir_.File("u.pdf")));
    std::istringstream lines(images.output);
    std::string line;
    std::set<std::string> objects;
    int shown = 0;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::vector<std::string> w{std::istream_iterator<std::string>(words), {}};
        // Passes over the two heading lines and entries of another type, such as masks. In the
        // list of pdfimages the third column is the type and the eleventh the number of the PDF
        // object.
        if (w.size() < 12 || w[2] != "image") continue;
        ++shown;
        objects.insert(w[10]);
    }
    EXPECT_EQ(shown, pages) << images.output;
    // Five uses but a single object number: the pages share the picture instead of each holding a
    // copy.
    EXPECT_EQ(objects.size(), 1u) << images.output;

    // The texts where the template puts them (millimetres into points).
    const test::CommandResult boxes = test::RunCommand("pdftotext -f 1 -l 1 -bbox " + Quote(dir_.File("u.pdf")) + " -");
    // The groups are left edge, top, bottom and the word itself; the top is not used. A word that
    // appears twice on the page keeps the position of its last appearance.
    static const std::regex word(
        R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="[0-9.]+" yMax="([0-9.]+)">([^<]*)</word>)re");
    std::map<std::string, std::pair<double, double>> at;  // left edge and baseline region's bottom
    for (std::sregex_iterator m(boxes.output.begin(), boxes.output.end(), word), end; m != end; ++m)
        at[(*m)[4]] = {std::stod((*m)[1]), std::stod((*m)[3])};
    // Points per millimetre, about 2.83; the left margin of 10 mm is therefore expected at about
    // 28.3 points.
    const double mm = 72 / 25.4;
    const Row first = Rows(input).front();
    // Stops here if the name is missing, since reading an absent word with at[] below would
    // quietly add it at position 0, 0.
    ASSERT_TRUE(at.count(first.name)) << boxes.output;
    EXPECT_NEAR(at["Platz"].first, 10 * mm, 1.5);
    // A box's bottom lies below the baseline by the descent, a quarter of the 17 points.
    EXPECT_NEAR(at[first.name].second, 20 * mm, 5);
    EXPECT_NEAR(at["1."].second, 40 * mm, 5);
    EXPECT_NEAR(at[first.points].first, 100 * mm, 1.5) << boxes.output;
    // The first word of the first discipline stands at the tspan's own height of 95 mm, not at the
    // 80 mm of the text around it.
    EXPECT_NEAR(at["Strecke"].second, 95 * mm, 5);
    // A discipline the class does not have is empty.
    EXPECT_NEAR(at["AK"].first, 10 * mm, 1.5);
}

// Every bad template and every empty choice: one line naming the file and
// what is wrong, exit status 1, nothing written.
TEST_F(Certificates, BadInputIsOneLineAndWritesNothing) {
    const std::string input = WriteCompetition(dir_, kClasses);
    fs::create_directory(dir_.File("v"));
    // A file that does exist outside the template's folder, so that the references to it below are
    // refused for where they lead and not because nothing is there.
    test::WriteFileBytes(dir_.File("bild.png"), {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'});
    // Named like a picture but holding text: the refusal has to come from the content, not from
    // the ending.
    test::WriteFileBytes(dir_.File("v/text.png"), {'<', 's', 'v', 'g'});
    const std::string head =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"210mm\" "
        "height=\"297mm\">";
    struct Case {
        std::string content;
        // A part of the error line. Some literals below are split after an escape because the next
        // letter is a hex digit: in "\x9F" "erhalb" the "e" would otherwise be read as part of the
        // escape.
        std::string message;
    };
    // Groups of cases: not SVG at all, broken XML, entities, unknown placeholders, references,
    // page size and fields. The string with zero bytes needs its length given, or it would end at
    // the first of them. Some references are written in a roundabout way and must be judged by
    // what they mean: %2e%2e is "..", &#104;ttps is "https", and u\72l is "url" in CSS.
    const std::vector<Case> cases = {
        {"Das ist keine Vorlage.", "keine SVG-Datei"},
        {std::string("\x89PNG\r\n\x1A\n\0\0", 10), "keine SVG-Datei"},
        {"<html><body/></html>", "keine SVG-Datei"},
        {head + "<text>{Name}</tex></svg>", "beschädigte SVG-Datei: Endtag </tex> passt nicht zu <text> (Zeile 1)"},
        {head + "<text>{Name}", "beschädigte SVG-Datei: Dokument endet mitten in einem Element"},
        {head + "<text>&ent;</text></svg>", "unbekannte Entity &ent;"},
        {"<!DOCTYPE svg [<!ENTITY e SYSTEM \"file:///etc/passwd\">]>" + head + "<text>&e;</text></svg>",
         "Entity-Deklaration"},
        {head + "\n<text>{Nmae}</text></svg>", "unbekannter Platzhalter {Nmae} (Zeile 2)"},
        {head + "<text>{Disziplin6}</text></svg>", "unbekannter Platzhalter {Disziplin6}"},
        {head + "<image xlink:href=\"../bild.png\"/></svg>",
         "Verweis auf \xE2\x80\x9E../bild.png\xE2\x80\x9C au\xC3\x9F"
         "erhalb des Vorlagenordners (Zeile 1)"},
        {head + "<image href=\"" + dir_.File("bild.png") + "\"/></svg>", "außerhalb des Vorlagenordners"},
        {head + "<image href=\"file://" + dir_.File("bild.png") + "\"/></svg>", "außerhalb des Vorlagenordners"},
        {head + "<image href=\"%2e%2e/bild.png\"/></svg>", "außerhalb des Vorlagenordners"},
        {head + "<image xlink:href=\"http://127.0.0.1:9/bild.png\"/></svg>", "Verweis ins Netz"},
        {head + "<image xlink:href=\"&#104;ttps://example.org/b.png\"/></svg>", "Verweis ins Netz"},
        {head + "<rect style=\"fill:u\\72l(https://example.org/f.svg#g)\"/></svg>", "Verweis ins Netz"},
        {head + "<rect fill=\"url(muster.svg#g)\"/></svg>", "Verweis auf eine andere Datei"},
        {head + "<style>@import url(#x);</style></svg>", "@import"},
        {"<?xml-stylesheet href=\"a.css\"?>" + head + "</svg>", "xml-stylesheet"},
        {head + "<use xlink:href=\"andere.svg#x\"/></svg>", "nur Bilder dürfen Dateien nennen"},
        {head + "<image href=\"fehlt.png\"/></svg>",
         "Datei \xE2\x80\x9E"
         "fehlt.png\xE2\x80\x9C nicht gefunden"},
        {head + "<image href=\"text.png\"/></svg>", "ist kein Bild im Format PNG, JPEG oder GIF"},
        {head + "<image href=\"data:image/svg+xml;base64,PHN2Zz4=\"/></svg>", "image/svg+xml"},
        {head + "<xi:include xmlns:xi=\"http://www.w3.org/2001/XInclude\" href=\"a.svg\"/></svg>", "XInclude"},
        {"<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100%\"><text>{Name}</text></svg>", "keine Seitengröße"},
        {head + "\n<text data-feld=\"nix\">{Name}</text></svg>",
         "Feld \xE2\x80\x9Enix\xE2\x80\x9C ist kein rect mit lesbarer Lage (Zeile 2)"},
        {head + "<defs><rect id=\"f\" x=\"100\" width=\"50\" height=\"5\"/></defs><text x=\"10\" data-feld=\"f\">"
                "{Name}</text></svg>",
         "der Text steht außerhalb seines Feldes \xE2\x80\x9E"
         "f\xE2\x80\x9C (Zeile 1)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        WriteText("v/vorlage.svg", c.content);
        const Outcome run = Convert(dir_, {"--format", "urkunden", "--template", "v/vorlage.svg", input, "u.pdf"});
        EXPECT_EQ(run.status, 1);
        // The message starts with the template's path just as it was given on the command line.
        EXPECT_TRUE(run.err.starts_with("vivure-convert: v/vorlage.svg: ")) << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        // No run in this test is meant to succeed, so the file is missing from the start; once it
        // appears, a refused run has written it.
        EXPECT_FALSE(fs::exists(dir_.File("u.pdf")));
    }
    const Outcome missing = Convert(dir_, {"--format", "urkunden", "--template", "nicht-da.svg", input, "u.pdf"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err, "vivure-convert: nicht-da.svg: Datei nicht gefunden\n");

    // Choices that hold nobody: one line about the input, no empty PDF.
    const std::vector<std::pair<std::vector<std::string>, std::string>> empty = {
        {{"--age-class", "AK Leer"}, "keine Urkunden: kein Teilnehmer mit Platz in AK Leer"},
        {{"--places", "7-9"}, "keine Urkunden: kein Teilnehmer mit Platz 7-9"},
    };
    for (const auto& [options, message] : empty) {
        std::vector<std::string> arguments = {"--format", "urkunden"};
        arguments.insert(arguments.end(), options.begin(), options.end());
        // Given by its bare name because the error line repeats the path as given and is compared
        // whole below.
        arguments.insert(arguments.end(), {"wettkampf.erg", "u.pdf"});
        const Outcome run = Convert(dir_, arguments);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, "vivure-convert: wettkampf.erg: " + message + "\n");
        EXPECT_FALSE(fs::exists(dir_.File("u.pdf")));
    }
    const Outcome unknown = Convert(dir_, {"--format", "urkunden", "--age-class", "AK Neun", "wettkampf.erg", "u.pdf"});
    // A class that does not exist gets another message than AK Leer, which exists but has nobody
    // to print.
    EXPECT_EQ(unknown.status, 1);
    EXPECT_EQ(unknown.err, "vivure-convert: wettkampf.erg: keine Altersklasse AK Neun\n");
    const Outcome places = Convert(dir_, {"--format", "urkunden", "--places", "3-1", "wettkampf.erg", "u.pdf"});
    // A range that runs backwards is a fault of the command line itself and ends with status 2;
    // the refusals above, which concern files and their contents, end with 1.
    EXPECT_EQ(places.status, 2);
    EXPECT_NE(places.err.find("falsche Plätze: 3-1"), std::string::npos) << places.err;
}

// A text of each certificate inside a group drawn as one picture is drawn
// with its group for every page (librsvg draws such a group as outlines).
TEST_F(Certificates, TextsInBlendedGroupsAreDrawnWithTheirGroup) {
    const std::string input = WriteCompetition(dir_, kClasses);
    // The half-transparent group holds one text that changes from page to page and one that stays
    // the same.
    WriteText("halb.svg",
              "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100mm\" height=\"50mm\" viewBox=\"0 0 100 50\">"
              "<rect width=\"100\" height=\"50\" fill=\"#ddeeff\"/>"
              "<g style=\"opacity:0.5\"><text x=\"5\" y=\"20\" font-size=\"5\">{Name} {Platz}</text>"
              "<text x=\"5\" y=\"30\" font-size=\"5\">fest</text></g></svg>");
    const Outcome run = Convert(dir_, {"--format", "urkunden", "--template", "halb.svg", input, "u.pdf"});
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(Pages(dir_.File("u.pdf")), 5);
    // Comes after the page count, so that much is checked even without pdftoppm.
    if (!test::HasProgram("pdftoppm")) GTEST_SKIP() << "pdftoppm missing";
    // The group's texts are outlines in the PDF, which pdftotext cannot read, so the pages are
    // compared as pictures. Without an output name pdftoppm writes the picture to standard output;
    // a coarse grey one is enough to tell two names apart.
    const auto picture = [&](int page) {
        const std::string n = std::to_string(page);
        return test::RunCommand("pdftoppm -r 30 -gray -f " + n + " -l " + n + " " + Quote(dir_.File("u.pdf"))).output;
    };
    EXPECT_NE(picture(1), picture(2)) << "each page its own name";
    // Guards against comparing mere scraps of output. A page of 100 by 50 mm at 30 dpi has about
    // 118 by 59 pixels, so some 7000 bytes of grey values are expected.
    EXPECT_GT(picture(1).size(), 1000u);
}

}  // namespace
}  // namespace vivure
