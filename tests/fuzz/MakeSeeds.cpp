// Writes the crafted seeds of the fuzz corpora (the inputs a campaign finds
// come on top of them, in corpus/NAME/found):
//   make-fuzz-seeds SOURCE_DIR
// load: the examples and rich competitions (formula disciplines with "^" and
// every function, supplementary records, teams) with every output and
// choices of options; titles and age-class names of 60 to 80 characters
// with ";", "&", "<" and bytes of every class at the places where page
// titles are cut. formula: the functions and powers. cli: calls of the
// converter, their words split by NUL bytes. template: certificate templates.
// svg_values: colours, transform lists and lengths of a template.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "LoadInput.h"
#include "exports/CertificateTemplate.h"
#include "exports/PrintDigests.h"
#include "files/LXFile.h"
#include "foundation/MemoryStream.h"
#include "support/ResultFileBuilder.h"

namespace {

namespace fs = std::filesystem;
using vivure::fuzz::LoadInputWriter;
namespace print_flag = vivure::fuzz::print_flag;
namespace save_format = vivure::save_format;
using Bytes = std::vector<uint8_t>;

// The layout of the result file's blocks, as far as the seeds change them.
constexpr std::size_t kTitle = 0;
constexpr std::size_t kOrganiser = 83;
constexpr std::size_t kVenue = 326;
constexpr std::size_t kAgeClassName = 0;
constexpr std::size_t kFirstDiscipline = 39;
constexpr std::size_t kDisciplineSize = 442;
constexpr std::size_t kDisciplineKind = 81;
constexpr std::size_t kDisciplineFormula = 103;
constexpr int16_t kFormulaKind = 0;

const char* const kFormulas[] = {
    "1000*(V1/T)^2-SP*10",
    "ABS(T-V1)+ATAN(SP)+COS(V2)+EXP(-1)+LN(T)+NEG(V3)+POS(V4)",
    "ROUND(T/7)+SIN(V1)+SQRT(T)+SQR(V2)+TRUNC(T/3)^V5",
    "2^3^2-(-2)^0.5+T^-1",
    "1000*EXP(LN(V1/T)*1.5)-SP*V2",
};

void WriteFile(const fs::path& path, const std::vector<uint8_t>& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<uint8_t> ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The choices: an output and a set of options, one of a few shapes.
std::vector<uint8_t> WithChoices(int format, int shape, const std::vector<uint8_t>& file,
                                 const std::string& digests = {}) {
    LoadInputWriter w;
    std::size_t output = 0;
    while (vivure::fuzz::kOutputs[output] != format) ++output;
    w.Byte(static_cast<uint8_t>(output));
    w.Byte(shape == 0 ? 7 : static_cast<uint8_t>(shape));  // HTML: table, jump targets, disciplines
    w.Byte(static_cast<uint8_t>(shape));                   // a page colour of the list
    w.Text(shape == 2 ? "hintergrund \"bild\".png" : "");
    for (int text = 0; text < 7; ++text) w.Text(shape == 1 ? "PDF (Angabe) \\ " + std::to_string(text) : "");
    const uint16_t everything = print_flag::kWithDisciplines | print_flag::kWithCompetitionData |
                                print_flag::kWithPrintHeader | print_flag::kWithFooter | print_flag::kWithBranches;
    const uint16_t flags[] = {
        print_flag::kAllAgeClasses | print_flag::kWithPrintHeader | print_flag::kWithFooter,
        static_cast<uint16_t>(everything | print_flag::kAllAgeClasses | print_flag::kAgeClassNewPage |
                              print_flag::kBranchesNewPage | print_flag::kPrintTimeFromMoment |
                              print_flag::kPrintTimeInUtc),
        static_cast<uint16_t>(everything | print_flag::kPrintTimeFromMoment | print_flag::kPrintTimeFromEnvironment)};
    w.Word(flags[shape % 3]);
    w.Byte(shape == 2 ? 3 : 0);  // the age class at position 1, or none
    w.Byte(shape == 2 ? 0 : 2);  // two age classes by name: one of the file's, one of its own
    if (shape != 2) {
        w.Byte(1);
        w.Byte(vivure::fuzz::kOwnAgeClassName);
        w.Text("AK 99");
    }
    const int margins[3][6] = {{0, 0, 0, 0, 0, 0}, {60, 30, 60, 60, 30, 60}, {-5, 1000000, 1, 7, -1, 2147483647}};
    for (const int margin : margins[shape % 3]) w.Int32(margin);
    // Control characters, quotes and a byte that is no UTF-8 too.
    w.Text(shape == 0   ? ""
           : shape == 1 ? "Kopfzeile mit (Klammern) und \\"
                        : "Kopfzeile\t(mit)\x01\x1F\"\\ \xC3\xA4 \xFF");
    w.Text(shape == 0 ? "" : std::string(200, 'F'));
    if (flags[shape % 3] & print_flag::kPrintTimeFromMoment)
        w.Int32(shape == 1 ? 0x5A000000 : 0);
    else
        for (int text = 0; text < 2; ++text) w.Text("");
    // SOURCE_DATE_EPOCH: unset, a moment, a text that is no number.
    w.Byte(static_cast<uint8_t>(shape));
    if (shape == 1) w.Int32(1798207380);
    if (shape == 2) w.Text("12x");
    // Certificates: the first three places; everyone with a place; the age class
    // at position 1 with those out of competition, places 2 to 1 (nobody).
    w.Byte(shape == 2 ? 3 : 0);
    w.Byte(shape == 2 ? 3 : 0);
    w.Byte(shape == 0 ? 1 : shape == 1 ? 0 : 2);
    w.Byte(shape == 0 ? 3 : shape == 1 ? 0 : 1);
    // The site: not live; live every 20 s with the address also in the print
    // layout; one address of its own; the next version after the files of
    // this one (the two live ones). Digests of a print: none, the file's own,
    // those given.
    w.Byte(shape == 0 ? 0 : shape == 1 ? 11 : 9);
    w.Byte(static_cast<uint8_t>(20 * shape));
    w.Byte(static_cast<uint8_t>(shape));
    if (shape == 2) w.Text("http://127.0.0.1:8080/ergebnisse/index.html");
    w.Byte(digests.empty() ? static_cast<uint8_t>(shape == 1 ? 2 : 0) : 1);
    if (!digests.empty()) w.Text(digests);
    return w.Input(file);
}

vivure::test::ResultFileDraft WithFormulas(vivure::test::ResultFileDraft draft) {
    std::size_t next = 0;
    for (auto& ageClass : draft.ageClasses) {
        for (std::size_t n = 0; n < 2; ++n) {
            uint8_t* d = ageClass.block.data() + kFirstDiscipline + kDisciplineSize * n;
            vivure::test::PutInt16(d + kDisciplineKind, kFormulaKind);
            vivure::test::PutText(d + kDisciplineFormula, kFormulas[next++ % std::size(kFormulas)]);
        }
    }
    return draft;
}

// Texts of 80 characters (age-class names: 30) with the character at the
// given place, among others of one class of bytes.
std::string Filled(std::size_t length, char filler, std::size_t place, char special) {
    std::string text(length, filler);
    if (place >= 1 && place <= length) text[place - 1] = special;
    return text;
}

void LoadSeeds(const fs::path& source, const fs::path& corpus) {
    const int formats[] = {save_format::kResultFile, save_format::kDbf,        save_format::kHtml,
                           save_format::kXls,        save_format::kPdf,        save_format::kXlsx,
                           save_format::kCsv,        save_format::kJson,       save_format::kPrint,
                           save_format::kWeb,        vivure::fuzz::kPdfWriter, save_format::kCertificates};
    int shape = 0;
    for (const auto& entry : fs::directory_iterator(source / "examples")) {
        if (entry.path().extension() != ".erg") continue;
        const std::vector<uint8_t> file = ReadFile(entry.path());
        for (const int format :
             {save_format::kHtml, save_format::kPrint, save_format::kWeb, save_format::kCertificates}) {
            WriteFile(corpus / ("example-" + entry.path().stem().string() + "-" + std::to_string(format)),
                      WithChoices(format, shape, file));
            shape = (shape + 1) % 3;
        }
    }
    for (const bool team : {false, true}) {
        const std::vector<uint8_t> file = vivure::test::BuildResultFile(
            WithFormulas(vivure::test::RichCompetitionDraft(7, team)));
        // The digests of a print of another version of it: some age classes changed.
        vivure::MemoryStream other(vivure::test::BuildResultFile(vivure::test::RichCompetitionDraft(8, team)));
        const std::unique_ptr<vivure::Competition> before = vivure::LoadCompetitionFromStream(other);
        const std::string digests = vivure::PrintDigestsText(vivure::PrintDigestsOf(*before));
        for (const int format : formats) {
            WriteFile(corpus / (std::string(team ? "team-" : "individual-") + std::to_string(format)),
                      WithChoices(format, shape, file, format == save_format::kPrint ? digests : std::string()));
            shape = (shape + 1) % 3;
        }
    }
    // The cut of a page title, for a special character at every place from 60
    // to 80, among characters of every class: the overview's title is the
    // competition's; an age class's page has its name (30 characters here),
    // " – " and the title, so the title holds the character 33 places earlier too.
    const char fillers[] = {'x', '\x81', ' ', '\x01', '\xFF', '"', '\x7F', '>'};
    int seed = 0;
    for (const char special : {';', '&', '<'}) {
        for (std::size_t place = 60; place <= 80; ++place) {
            const char filler = fillers[(place + static_cast<std::size_t>(special)) % std::size(fillers)];
            vivure::test::ResultFileDraft draft = vivure::test::RichCompetitionDraft(100 + seed++, false);
            draft.ageClasses.resize(1);
            draft.ageClasses[0].participants.resize(1);
            draft.ageClasses[0].frame = {5, 5};
            uint8_t* c = draft.competition.data();
            std::string title = Filled(80, filler, place, special);
            title[place - 34] = special;
            vivure::test::PutText(c + kTitle, title);
            vivure::test::PutText(c + kOrganiser, Filled(80, special, place, filler));
            vivure::test::PutText(c + kVenue, Filled(70, filler, place - 10, special));
            vivure::test::PutText(draft.ageClasses[0].block.data() + kAgeClassName, Filled(30, filler, 1, 'A'));
            WriteFile(corpus / ("title-" + std::to_string(static_cast<int>(special)) + "-" + std::to_string(place)),
                      WithChoices(save_format::kWeb, seed % 3, vivure::test::BuildResultFile(draft)));
        }
    }
}

void FormulaSeeds(const fs::path& corpus) {
    int n = 0;
    for (const char* formula : kFormulas) {
        // T, SP and V1..V5 first, 32 bits each.
        const int32_t fields[7] = {4512, 2, 3000, 7, 0, -1, 2};
        std::vector<uint8_t> bytes;
        for (const int32_t field : fields)
            for (int b = 0; b < 4; ++b) bytes.push_back(static_cast<uint8_t>(static_cast<uint32_t>(field) >> (8 * b)));
        bytes.insert(bytes.end(), formula, formula + std::char_traits<char>::length(formula));
        WriteFile(corpus / ("every-function-" + std::to_string(n++)), bytes);
    }
}

// Templates: the built-in ones, the example, one that names the pictures of
// its folder (TemplateFolder in fuzz_template.cpp) and every placeholder,
// and ones that break a rule each.
void TemplateSeeds(const fs::path& source, const fs::path& corpus) {
    const auto write = [&](const std::string& name, std::string_view text) {
        WriteFile(corpus / name, Bytes(text.begin(), text.end()));
    };
    write("built-in-individual", vivure::BuiltInCertificateTemplate(true));
    write("built-in-team", vivure::BuiltInCertificateTemplate(false));
    const std::vector<uint8_t> example = ReadFile(source / "examples/urkunde-vorlage.svg");
    WriteFile(corpus / "example", example);
    const std::string head =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"210mm\" "
        "height=\"297mm\">";
    write("pictures-and-placeholders",
          head +
              "<image href=\"bild.png\" width=\"10\" height=\"10\"/><image xlink:href=\"bilder/klein.gif\"/>"
              "<image href=\"foto.jpg\"/><image href=\"data:image/png;base64,iVBORw0KGgo=\"/>"
              "<rect fill=\"url(#g)\" style=\"stroke:url(&quot;#g&quot;)\"/><use href=\"#g\"/>"
              "<text><tspan>{Name} {Vorname} {Mannschaft} {Platz} {Altersklasse} {Jahrgang} {Gliederung} "
              "{Punkte} {Wettkampf} {Veranstalter} {Ausrichter} {Datum} {Ort} {Disziplin1} {Zeit2} {Punkte5}"
              "</tspan> &amp; &lt;&gt; &#x41;&#66; <![CDATA[<roh>]]></text></svg>");
    const std::string broken[] = {
        head + "<text>{Name}</tex></svg>",
        head + "<text>&ent;</text></svg>",
        "<!DOCTYPE svg [<!ENTITY e SYSTEM \"file:///etc/passwd\">]>" + head + "<text>&e;</text></svg>",
        head + "\n<text>{Nmae}</text></svg>",
        head + "<image xlink:href=\"../bild.png\"/></svg>",
        head + "<image href=\"%2e%2e/bild.png\"/></svg>",
        head + "<image xlink:href=\"&#104;ttps://example.org/b.png\"/></svg>",
        head + "<rect style=\"fill:u\\72l(https://example.org/f.svg#g)\"/></svg>",
        head + "<rect fill=\"url(muster.svg#g)\"/></svg>",
        head + "<style>@import url(#x);</style></svg>",
        "<?xml-stylesheet href=\"a.css\"?>" + head + "</svg>",
        head + "<use xlink:href=\"andere.svg#x\"/></svg>",
        head + "<image href=\"text.png\"/></svg>",
        head + "<image href=\"data:image/svg+xml;base64,PHN2Zz4=\"/></svg>",
        head + "<xi:include xmlns:xi=\"http://www.w3.org/2001/XInclude\" href=\"a.svg\"/></svg>",
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100%\"><text>{Name}</text></svg>",
        // Found by fuzzing: an end tag before any element; control characters quoted in a problem.
        "<?xml version=\"1.0\"?>\n</svg>",
        head + "<rect style=\"fill:url(https://a\\a b\\1B c\\9B/f)\"/><text>&#x\t\n;</text></svg>",
    };
    int n = 0;
    for (const std::string& text : broken) write("refused-" + std::to_string(n++), text);
    // Texts with the properties, styles, transforms and spans a text set by
    // Pango may have, and some that leave it to librsvg; padded to a length
    // the target draws (a multiple of four).
    const std::string styled[] = {
        "<g transform=\"translate(5 5) rotate(3)\" font-family=\"'DejaVu Sans'\" color=\"RGB(10%,20%,30%)\">"
        "<text x=\"100\" y=\"50\" transform=\"scale(1.5) skewX(2)\" font-weight=\"bold\" font-style=\"italic\" "
        "text-anchor=\"middle\" fill=\"currentColor\" fill-opacity=\"0.5\" letter-spacing=\"normal\" "
        "xml:space=\"preserve\" >{Name}\t{Vorname}</text></g>",
        "<text x=\"0\" y=\"20\" style=\"font-weight:600; font-style:oblique; text-anchor:end; fill:#123; "
        "display:inline; font-size:12px; word-spacing:0; opacity:1.0; stroke-width:2\">{Name}</text>"
        "<text style=\"font-weight:lighter\">{Name}</text><text font-style=\"normal\" text-anchor=\"start\" "
        "font-weight=\"normal\" fill=\"none\" letter-spacing=\"0\">{Vorname}</text>",
        "<text y=\"30\"><tspan><tspan font-family=\"serif\" dx=\"0\">{Name}</tspan></tspan></text>"
        "<text xml:lang=\"de\">{Name}</text><text font-weight=\"1000\" fill=\"lime\" display=\"none\">{Name}"
        "</text><text direction=\"rtl\" writing-mode=\"lr\">{Name}</text><text style=\"fill:red!important\">x</text>",
    };
    n = 0;
    for (std::string text : styled) {
        text = head + text;
        while ((text.size() + 6) % 4 != 0) text += ' ';
        write("styled-" + std::to_string(n++), text + "</svg>");
    }
}

void CliSeeds(const fs::path& corpus) {
    const std::vector<std::vector<std::string>> calls = {
        {"--format", "print", "--age-class", "AK 12w", "--age-class=AK 12m", "--with-disciplines",
         "--with-competition-data", "--with-branches", "--branches-new-page", "--page-per-class",
         "--margins=10,20,30,40,5,6", "--header-text", "Kopf", "--footer-text=Fu\xC3\x9F", "in.erg", "out.pdf"},
        {"--format=html,pdf,json,csv,xlsx,xls,dbf,erg,print,web", "--output-dir", "aus", "--html-text",
         "--no-jump-targets", "--no-disciplines", "--background-colour=wei\xC3\x9F", "--background-image", "b.png",
         "a.erg", "b.erg"},
        {"--watch", "--settle=600000", "--format", "web", "--output-dir=o", "--upload", "ftp://127.0.0.1/",
         "--netrc-file", "n", "--", "-x.erg"},
        {"--no", "--margins", "1,2,3", "--settle", "12a", "-q", "--format=", "a\nb"},
        {"--no-print-header", "--no-footer", "--format", "print", "<unbenannt>", "x.PDF"},
        {"--help"},
        {"--version", "--background-colour", "Lila"},
        {"in.erg", "out.HTM"},
        {"--format", "print", "--site-url=https://ergebnisse.example.org/wk/", "--changed-since", "alt.erg", "in.erg",
         "out.pdf"},
        {"--format=web,print", "--site-url", "http://127.0.0.1/x/index.html", "--output-dir", "o", "in.erg"},
        {"--format=urkunden", "--places", "1-3", "--with-ak", "--age-class", "AK 12w", "--template", "v.svg", "in.erg",
         "u.pdf"},
        {"--watch", "--stop-timeout=0", "--allow-cleartext", "--upload", "ftp://127.0.0.1/", "--output-dir", "o",
         "in.erg"},
        {"--format=print,pdf", "--output-dir", "o", "a/in.erg", "b/in.erg"},
        {"--watch", "--format=erg", "--output-dir", ".", "in.erg"},
    };
    int n = 0;
    for (const auto& call : calls) {
        std::vector<uint8_t> bytes;
        for (std::size_t w = 0; w < call.size(); ++w) {
            if (w > 0) bytes.push_back(0);
            bytes.insert(bytes.end(), call[w].begin(), call[w].end());
        }
        WriteFile(corpus / ("call-" + std::to_string(n++)), bytes);
    }
}

// A colour, a transform list or a length (the first byte), then its text.
void SvgValueSeeds(const fs::path& corpus) {
    const std::vector<std::pair<char, std::string>> values = {
        {0, "#1f4e79"},
        {0, " #FfF "},
        {0, "rgb(31, 78, 121)"},
        {0, "RGB(10%,20.5%, 130%)"},
        {0, "rgb(-5, 300, 1e2)"},
        {0, "DarkSlateGray"},
        {0, "currentColor"},
        {1, "translate(10 20) rotate(5)"},
        {1, "matrix(1,0,0,1,2,3) scale(2) skewX(30)"},
        {1, "rotate(-45 100 50), skewY(10) translate(-1.5e1)"},
        {1, "scale(.5 -2)translate(+3,4.)"},
        {1, "scale(0)"},
        {2, "12.5px"},
        {2, " -3e2 "},
        {2, "1.5.5"},
        {2, "4mm"},
    };
    int n = 0;
    for (const auto& [kind, text] : values) {
        Bytes bytes(1, static_cast<uint8_t>(kind));
        bytes.insert(bytes.end(), text.begin(), text.end());
        WriteFile(corpus / ("value-" + std::to_string(n++)), bytes);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s SOURCE_DIR\n", argv[0]);
        return 2;
    }
    const fs::path source = argv[1];
    const fs::path corpora = source / "tests/fuzz/corpus";
    LoadSeeds(source, corpora / "load");
    FormulaSeeds(corpora / "formula");
    CliSeeds(corpora / "cli");
    TemplateSeeds(source, corpora / "template");
    SvgValueSeeds(corpora / "svg_values");
    return 0;
}
