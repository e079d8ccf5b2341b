// The texts of the certificates as they come out on the page, read back
// with pdftoppm and pdftotext: the texts Pango sets look exactly as librsvg
// draws them, and texts too wide for their fields are narrowed until they
// fit, whoever sets them.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "exports/CertificateTemplate.h"
#include "exports/Certificates.h"
#include "files/LXFile.h"
#include "output/PdfReport.h"
#include "output/RealReaders.h"
#include "support/CertificateCompetition.h"
#include "support/TestSupport.h"

namespace vivure {
namespace {

using test::TempDir;

using test::CertificatePerson;

// The file written and read back, so that places and points are the file's.
std::unique_ptr<TLXFile> ResultFile(const TempDir& dir, const test::CompetitionTexts& texts,
                                    const std::string& ageClass, const std::vector<CertificatePerson>& people,
                                    bool individual = true) {
    return std::make_unique<TLXFile>(nullptr,
                                     test::WriteCertificateCompetition(dir, {{ageClass, people}}, individual, texts));
}

std::vector<uint8_t> Certificates(const TLXFile& file, const std::shared_ptr<const std::string>& svg,
                                  CertificateDrawing& drawing) {
    CertificateOptions options;
    options.TemplateSvg = svg;
    return CertificatesPdf(*file.GetCompetition(), options, StandardPdfDocumentInfo(*file.GetCompetition()), &drawing);
}

std::shared_ptr<const std::string> Template(const std::string& svg) {
    const CheckedTemplate checked = CheckCertificateTemplate(svg, "");
    EXPECT_TRUE(checked.svg) << checked.problem;
    return checked.svg;
}

std::shared_ptr<const std::string> ExampleTemplate() {
    const CheckedTemplate checked = ReadCertificateTemplate(VIVURE_SOURCE_DIR "/examples/urkunde-vorlage.svg");
    EXPECT_TRUE(checked.svg) << checked.problem;
    return checked.svg;
}

std::string Quote(const std::string& s) { return "'" + s + "'"; }

// A page in grey, one byte a pixel, as pdftoppm draws it.
struct Picture {
    int width = 0, height = 0;
    std::string pixels;
    double dotsPerMm = 0;
    int At(double xMm, double yMm) const {
        const int x = static_cast<int>(xMm * dotsPerMm), y = static_cast<int>(yMm * dotsPerMm);
        return static_cast<unsigned char>(
            pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)]);
    }
    // The darkest pixel of a box, in millimetres.
    int Darkest(double x0, double y0, double x1, double y1) const {
        int darkest = 255;
        for (double y = y0; y < y1; y += 1 / dotsPerMm)
            for (double x = x0; x < x1; x += 1 / dotsPerMm) darkest = std::min(darkest, At(x, y));
        return darkest;
    }
};

Picture Draw(const std::string& pdf, int page, int dpi = 100) {
    const std::string n = std::to_string(page);
    const test::CommandResult run = test::RunCommand("pdftoppm -gray -r " + std::to_string(dpi) + " -f " + n + " -l " +
                                                     n + " " + Quote(pdf));
    Picture picture;
    std::istringstream header(run.output);
    std::string magic;
    int depth = 0;
    header >> magic >> picture.width >> picture.height >> depth;
    header.get();
    picture.pixels = run.output.substr(static_cast<std::size_t>(header.tellg()));
    EXPECT_EQ(magic, "P5");
    EXPECT_EQ(picture.pixels.size(), static_cast<std::size_t>(picture.width) * picture.height);
    picture.dotsPerMm = dpi / 25.4;
    return picture;
}

std::string Write(const TempDir& dir, const std::string& name, const std::vector<uint8_t>& pdf) {
    test::WriteFileBytes(dir.File(name), pdf);
    return dir.File(name);
}

int Pages(const std::string& pdf) {
    const test::CommandResult info = test::RunCommand("pdfinfo " + Quote(pdf));
    std::smatch m;
    static const std::regex pages(R"(Pages:\s+(\d+))");
    return std::regex_search(info.output, m, pages) ? std::stoi(m[1]) : -1;
}

class CertificateTexts : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* program : {"pdftoppm", "pdftotext", "pdfinfo"})
            if (!test::HasProgram(program)) GTEST_SKIP() << program << " missing";
    }
    TempDir dir_;
};

// Templates whose texts of each certificate Pango sets: every page looks the
// same, to the pixel, as when librsvg draws them all. Names with runs of
// blanks, blanks at their ends and non-breaking spaces, which both must
// treat alike.
TEST_F(CertificateTexts, PangoSetsThemAsLibrsvgDrawsThem) {
    const std::vector<CertificatePerson> people = {
        {"Alpha", "Anna", 2800},
        {"Be  ta", " Berta ", 2900},
        {"\xFF"
         "Gamma\xFF",
         "Gr\x84te", 2850},
        {"{Name} <&>", "J\x94rg", 3000},
    };
    const std::string head =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:sodipodi=\"urn:s\" width=\"148mm\" height=\"105mm\" "
        "viewBox=\"0 0 148 105\">";
    struct Case {
        const char* what;
        std::shared_ptr<const std::string> svg;  // none: the built-in one
        bool individual;
        int byPango;
    };
    const std::vector<Case> cases = {
        {"built-in", nullptr, true, 6},
        {"built-in for teams", nullptr, false, 5},
        {"example", ExampleTemplate(), true, 7},
        {"as Inkscape writes them",
         Template(head +
                  "<g id=\"layer1\" sodipodi:label=\"Ebene 1\" transform=\"translate(2 3)\">"
                  "<text xml:space=\"preserve\" style=\"font-size:6.35px;line-height:1.25;font-family:'DejaVu Serif';"
                  "font-weight:bold;fill:#1f4e79;stroke:none;stroke-width:0.264583\" x=\"70\" y=\"30\" id=\"t1\">"
                  "<tspan sodipodi:role=\"line\" id=\"s1\" style=\"text-align:center;text-anchor:middle;"
                  "stroke-width:0.26\" x=\"72\" y=\"30\">{Vorname} {Name}</tspan></text>"
                  "<text style=\"font-size:4px;font-family:sans-serif;font-style:italic;letter-spacing:0.4px;"
                  "fill:rgb(200, 30, 30);fill-opacity:0.6\" text-anchor=\"end\" x=\"140\" y=\"50\">{Platz} "
                  "{Punkte}</text></g>"
                  "<text transform=\"rotate(-90 10 90)\" x=\"10\" y=\"90\" font-family=\"DejaVu Sans\" "
                  "font-size=\"5\" fill=\"currentColor\" color=\"navy\">{Altersklasse}: {Zeit1}</text>"
                  // Skewed, and scaled unevenly: librsvg measures and lays these out
                  // otherwise than Pango alone, and the probe leaves them to it.
                  "<text transform=\"matrix(1.2 0.1 -0.2 0.9 60 70)\" font-family=\"DejaVu Sans\" font-size=\"5\" "
                  "font-weight=\"600\">{Disziplin2} {Wettkampf}</text>"
                  "<text transform=\"translate(70 95) scale(1.5 0.8)\" font-family=\"DejaVu Sans\" font-size=\"5\" "
                  "font-weight=\"600\">{Disziplin2} {Wettkampf}</text></svg>"),
         true, 3},
        {"those Pango does not set beside those it sets",
         Template(head +
                  "<g font-family=\"DejaVu Sans\" font-size=\"6\"><text x=\"10\" y=\"20\" stroke=\"#f00\" "
                  "stroke-width=\"0.2\">{Name}</text><text x=\"10\" y=\"30\" text-decoration=\"underline\">{Platz}"
                  "</text><text x=\"10\" y=\"40\">{Punkte}</text><text x=\"10\" y=\"50\" font-size=\"12pt\">"
                  "{Vorname}</text></g></svg>"),
         true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::unique_ptr<TLXFile> file = ResultFile(dir_, {}, "AK Eins", people, c.individual);
        CertificateDrawing fastest, librsvg;
        librsvg.allByLibrsvg = true;
        const std::string ours = Write(dir_, "pango.pdf", Certificates(*file, c.svg, fastest));
        const std::string theirs = Write(dir_, "librsvg.pdf", Certificates(*file, c.svg, librsvg));
        EXPECT_EQ(fastest.textsByPango, c.byPango);
        EXPECT_EQ(librsvg.textsByPango, 0);
        ASSERT_EQ(Pages(ours), 4);
        for (int page = 1; page <= 4; ++page) {
            const Picture mine = Draw(ours, page, 150), reference = Draw(theirs, page, 150);
            EXPECT_TRUE(mine.pixels == reference.pixels) << "page " << page;
            const std::string n = std::to_string(page);
            EXPECT_EQ(test::RunCommand("pdftotext -f " + n + " -l " + n + " " + Quote(ours) + " -").output,
                      test::RunCommand("pdftotext -f " + n + " -l " + n + " " + Quote(theirs) + " -").output);
        }
    }
}

// A template in CSS pixels counts 96 of them to the inch inside as its page
// size does: 12pt are 16 pixels, an inch 96, for librsvg and Pango alike.
TEST_F(CertificateTexts, PhysicalLengthsInAPixelTemplateAreCssInches) {
    const std::unique_ptr<TLXFile> file = ResultFile(dir_, {}, "AK Eins", {{"Alpha", "Anna", 2800}});
    const auto page = [&](const std::string& font, const std::string& width, bool allByLibrsvg) {
        CertificateDrawing drawing;
        drawing.allByLibrsvg = allByLibrsvg;
        const std::shared_ptr<const std::string> svg = Template(
            "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"400\" height=\"300\"><text x=\"20\" "
            "y=\"100\" font-family=\"DejaVu Sans\" font-size=\"" +
            font + "\">Schwimmen {Name}</text><rect x=\"20\" y=\"120\" width=\"" + width + "\" height=\"10\"/></svg>");
        return Draw(Write(dir_, "px.pdf", Certificates(*file, svg, drawing)), 1, 150).pixels;
    };
    const std::string pixels = page("16", "96", false);
    EXPECT_TRUE(page("12pt", "1in", false) == pixels);
    EXPECT_TRUE(page("12pt", "1in", true) == pixels);
    EXPECT_TRUE(page("16px", "25.4mm", true) == pixels);
    EXPECT_FALSE(page("15", "96", true) == pixels);
}

// The words pdftotext finds on a page, with their left and right edges in millimetres.
std::vector<std::tuple<std::string, double, double>> Words(const std::string& pdf, int page) {
    const std::string n = std::to_string(page);
    const std::string boxes = test::RunCommand("pdftotext -f " + n + " -l " + n + " -bbox " + Quote(pdf) + " -").output;
    static const std::regex word(
        R"re(<word xMin="([0-9.]+)" yMin="[0-9.]+" xMax="([0-9.]+)" yMax="[0-9.]+">([^<]*)</word>)re");
    std::vector<std::tuple<std::string, double, double>> words;
    const double mm = 72 / 25.4;
    for (std::sregex_iterator m(boxes.begin(), boxes.end(), word), end; m != end; ++m)
        words.emplace_back((*m)[3], std::stod((*m)[1]) / mm, std::stod((*m)[2]) / mm);
    return words;
}

// Titles, venues, organisers and names of 70 wide letters, whoever sets
// them, in the built-in template, in the example and in a template without
// fields: each one whole on the page (pdftotext reads all of it) and within
// its field; nothing drawn between the field and the frame or off the page.
TEST_F(CertificateTexts, TooWideTextsAreNarrowedToTheirFields) {
    const std::string wide = [] {
        std::string text;
        while (text.size() < 70) text += "WM";
        return text.substr(0, 70);
    }();
    const std::string sentence = "Landesmeisterschaften im Rettungsschwimmen der Ortsgruppe Musterstadt";
    test::CompetitionTexts texts;
    texts.title = wide;
    texts.venue = sentence + "s";
    texts.organiser = wide;
    texts.host = sentence + ".";
    texts.branch = "WWWWW";
    ASSERT_EQ(texts.venue.size(), 70u);
    const std::vector<CertificatePerson> people = {
        {std::string(20, 'W'), std::string(20, 'M'), 2800},
        {"Wolkenmeier-Wellmann", "Maximilian-Wilhelm", 2900},
        {"Kurz", "Li", 3000},
    };
    const std::unique_ptr<TLXFile> file = ResultFile(dir_, texts, "AK " + std::string(27, 'W'), people);
    struct Field {
        double left, right;            // the texts' field, in millimetres
        double top, bottom;            // where the bands beside it are checked
        double frameLeft, frameRight;  // the inner frame's line
    };
    struct Case {
        const char* what;
        std::shared_ptr<const std::string> svg;
        Field field;
        std::vector<std::string> whole;  // texts pdftotext must find whole
    };
    const std::vector<Case> cases = {
        {"built-in", nullptr, {22, 188, 16, 281, 14.5, 195.5}, {wide, "3. Mai 1997 in " + texts.venue, texts.host}},
        {"example", ExampleTemplate(), {22, 275, 12, 150, 10, 287}, {wide, texts.venue + ", 3. Mai 1997"}},
        {"without fields: the page less a twentieth of its width",
         Template("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"210mm\" height=\"297mm\" viewBox=\"0 0 210 "
                  "297\"><g font-family=\"DejaVu Sans\" text-anchor=\"middle\"><text x=\"105\" y=\"40\" "
                  "font-size=\"8\">{Wettkampf}</text><text x=\"105\" y=\"80\" font-size=\"12\">{Vorname} {Name}"
                  "</text><text x=\"30\" y=\"120\" text-anchor=\"start\" font-size=\"6\">{Ausrichter}</text>"
                  "<text x=\"180\" y=\"160\" text-anchor=\"end\" font-size=\"6\">{Ort}</text></g></svg>"),
         {10.5, 199.5, 0, 297, 0, 210},
         {wide, texts.host, texts.venue}},
    };
    for (const Case& c : cases) {
        for (const bool allByLibrsvg : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (allByLibrsvg ? ", all by librsvg" : ", by Pango"));
            CertificateDrawing drawing;
            drawing.allByLibrsvg = allByLibrsvg;
            const std::string pdf = Write(dir_, "lang.pdf", Certificates(*file, c.svg, drawing));
            ASSERT_EQ(Pages(pdf), 3);
            for (int page = 1; page <= 3; ++page) {
                SCOPED_TRACE("page " + std::to_string(page));
                const std::string n = std::to_string(page);
                const std::string text =
                    test::RunCommand("pdftotext -f " + n + " -l " + n + " " + Quote(pdf) + " -").output;
                std::vector<std::string> whole = c.whole;
                const CertificatePerson& person = people[static_cast<std::size_t>(page) - 1];
                whole.push_back(person.firstName + " " + person.name);
                for (const std::string& expected : whole) EXPECT_NE(text.find(expected), std::string::npos) << expected;
                // Every word within the field: a word's box is its letters'
                // advance, wider than what they draw by their side bearings.
                for (const auto& [word, left, right] : Words(pdf, page)) {
                    EXPECT_GE(left, c.field.left - 1) << word;
                    EXPECT_LE(right, c.field.right + 1) << word;
                }
                // Nothing drawn between the field and the frame, or off the page.
                const Picture picture = Draw(pdf, page);
                const Field& f = c.field;
                EXPECT_GT(picture.Darkest(f.frameLeft + 0.7, f.top, f.left - 0.5, f.bottom), 200);
                EXPECT_GT(picture.Darkest(f.right + 0.5, f.top, f.frameRight - 0.7, f.bottom), 200);
            }
        }
    }
}

}  // namespace
}  // namespace vivure
