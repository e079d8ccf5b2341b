/*
 * Checks the PDF report by reading its bytes back. Competitions are built through the model,
 * Export writes them to memory, and ContentStreams cuts the document into one list of operator
 * lines per page. The tests then compare whole pages, slices of them, or the page on which a text
 * appears. Much of this concerns page breaks, which follow a count of lines already set on the
 * page, so the numbers of participants are chosen to land just below or above a limit. The last
 * tests write real files and let qpdf and pdftotext judge them.
 */
#include "output/PdfReport.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "foundation/FileStream.h"
#include "foundation/MemoryStream.h"
#include "model/Competition.h"
#include "model/MedalTable.h"
#include "output/RealReaders.h"
#include "support/TestSupport.h"

namespace vivure {
namespace {

using Lines = std::vector<std::string>;

// ---- building competitions through the model ----

DisciplineRecord Curve(const std::string& name, int32_t referenceTime) {
    // The reference time is worth 1000,00 points and twice that time 400,00, as the expected
    // result page shows for 5200 and 10400.
    DisciplineRecord discipline;
    discipline.SetName(name);
    discipline.SetKind(scoring_kind::kCurve);
    discipline.SetValue(1, referenceTime);
    return discipline;
}

// Takes at most five disciplines, the size of the array handed to the preset; unused slots stay
// default records, and the discipline count comes from the list. The pointer is taken before the
// move, which leaves ageClass null while the object itself stays where it is.
AgeClass& AddAgeClass(Competition& competition, const std::string& name, int16_t yearFrom, int16_t yearTo,
                      int16_t flags, const std::vector<DisciplineRecord>& disciplines) {
    auto ageClass = std::make_unique<AgeClass>();
    std::array<DisciplineRecord, 5> five{};
    for (std::size_t i = 0; i < disciplines.size(); ++i) five[i] = disciplines[i];
    ageClass->SetAgeClassPreset(name, yearFrom, yearTo, flags, static_cast<int16_t>(disciplines.size()), five);
    AgeClass* raw = ageClass.get();
    EXPECT_EQ(competition.Insert(std::move(ageClass)), nullptr) << "age class " << name << " refused";
    return *raw;
}

// Filled by position in braced lists, so the order of the fields matters. Shorter or empty lists
// leave the remaining times and penalties at their defaults.
struct Person {
    std::string name;
    std::string firstName;
    std::string birth;
    std::string branch;
    std::vector<int32_t> times;
    std::vector<int16_t> penalties;
    int32_t hlw = 0;
};

void AddPerson(AgeClass& ageClass, const Person& person) {
    auto participant = std::make_unique<Participant>();
    participant->SetName(person.name);
    participant->SetFirstName(person.firstName);
    participant->SetBirthDateText(person.birth);
    participant->SetBranchCode(person.branch);
    for (std::size_t n = 0; n < person.times.size(); ++n)
        participant->SetTime(static_cast<int>(n + 1), person.times[n]);
    for (std::size_t n = 0; n < person.penalties.size(); ++n)
        participant->SetPenalty(static_cast<int>(n + 1), person.penalties[n]);
    participant->SetHlwPoints(person.hlw);
    EXPECT_EQ(ageClass.InsertParticipant(std::move(participant)), nullptr);
}

// Participants "<prefix>01" ... in display order: later ones swim slower.
void AddNumbered(AgeClass& ageClass, const std::string& prefix, int count, int disciplines,
                 const std::string& branch = "ABC") {
    for (int i = 1; i <= count; ++i) {
        // The leading zero keeps searches exact: "N03" is not part of "N30", while a plain "N3"
        // would also be found in "N33". Times rise by 10 per number, 2610 for 01 and 3000 for 40,
        // so points fall and the display order follows the numbers. With no disciplines the list
        // of times is empty.
        const std::string number = (i < 10 ? "0" : "") + std::to_string(i);
        AddPerson(ageClass, {prefix + number,
                             "Vorname",
                             "1984",
                             branch,
                             std::vector<int32_t>(static_cast<std::size_t>(disciplines), 2600 + 10 * i),
                             {},
                             0});
    }
}

void AddBranch(Competition& competition, const std::string& code, const std::string& name) {
    auto branch = std::make_unique<Branch>();
    branch->SetCode(code);
    branch->SetName(name);
    EXPECT_EQ(competition.Branches().Insert(std::move(branch)), nullptr);
}

std::unique_ptr<Competition> NewCompetition(const std::string& title) {
    auto competition = std::make_unique<Competition>();
    competition->SetTitle(title);
    // Model texts carry DOS code page bytes, here 0x81 for the u umlaut. Where the next letter is
    // a hex digit, as the d is here, the byte is written in octal, because a hex escape would
    // swallow that letter.
    competition->SetVenue("Hallenbad S\201d");
    competition->SetHost("SV Nordsee");
    competition->SetOrganiser("Bezirk K\x94ln");
    competition->SetDateText("3. Mai 1997");
    competition->SetLanesIndex(5);       // 8 lanes
    competition->SetPoolLengthIndex(1);  // 50 m
    return competition;
}

// ---- reading the document back ----

std::string Export(Competition& competition, const PdfDocumentInfo& info = {}) {
    MemoryStream stream;
    // The medal table has to be prepared before the export, which prints the branches with their
    // medals and places. Preparing it changes the competition: branches are added, removed and
    // sorted.
    PrepareMedalTable(competition);
    ExportPdf(competition, stream, info);
    return std::string(stream.Bytes().begin(), stream.Bytes().end());
}

// The content stream of every page, as lines.
std::vector<Lines> ContentStreams(const std::string& pdf) {
    std::vector<Lines> pages;
    // The end of a stream dictionary whose last entry refers to another object. Finding it in the
    // raw bytes works because the content streams are written uncompressed.
    const std::string open = " 0 R>>stream\n";
    for (std::size_t at = pdf.find(open); at != std::string::npos; at = pdf.find(open, at)) {
        const std::size_t begin = at + open.size();
        const std::size_t end = pdf.find("endstream\n", begin);
        if (end == std::string::npos) break;
        Lines lines;
        std::size_t from = begin;
        // Stops at the first line feed at or after the end of the stream. A complete stream then
        // leaves from exactly at end; a last line without a line feed would leave it short, which
        // the check below reports.
        for (std::size_t nl = pdf.find('\n', from); nl != std::string::npos && nl < end; nl = pdf.find('\n', from)) {
            lines.push_back(pdf.substr(from, nl - from));
            from = nl + 1;
        }
        EXPECT_EQ(from, end) << "content stream does not end with a line feed";
        pages.push_back(std::move(lines));
        at = end;
    }
    return pages;
}

// Expects text that is already converted and escaped for PDF. The operator moves to the next line
// before showing, so one call stands for one printed line.
std::string Show(const std::string& pdfText) { return "T* (" + pdfText + ") Tj"; }
std::string Spaces(std::size_t n) { return std::string(n, ' '); }
bool IsShow(const std::string& line) { return line.rfind("T* (", 0) == 0; }

// The texts a page shows, without the operators around them.
Lines ShownTexts(const Lines& page) {
    // "T* (" and ") Tj" have four characters each, hence the start at 4 and the 8 taken off. A
    // bare "T*" moves down without showing anything and is not collected, while an empty show
    // counts as an empty text.
    Lines shown;
    for (const auto& line : page)
        if (IsShow(line)) shown.push_back(line.substr(4, line.size() - 8));
    return shown;
}

// Eleven lines, two of them shown texts: title and page number. Other helpers rely on both
// numbers. The final ET closes the text object that the page opened with BT, so nothing may follow
// the footer.
Lines Footer(const std::string& pdfTitle, int page) {
    return {"/F1 8 Tf", "1 0 0 1 28 40 Tm",  "0 0 0 rg", "12 TL", Show(pdfTitle),
            "/F1 8 Tf", "1 0 0 1 520 40 Tm", "0 0 0 rg", "12 TL", Show("Seite " + std::to_string(page)),
            "ET"};
}

// The six lines that open a result page or a continued medal page. Expected starts are joined to
// this list, so their indexes count from 6.
const Lines kContinuationStart = {"BT", "/F1 9 Tf", "1 0 0 1 28 814 Tm", "0 0 0 rg", "8 TL", "-0.8 Tc"};

Lines Slice(const Lines& lines, std::size_t from, std::size_t count) {
    // A start past the end gives an empty list and a count that is too large is cut, so a page
    // that is too short shows up as a failed comparison.
    if (from > lines.size()) return {};
    const std::size_t to = std::min(lines.size(), from + count);
    return Lines(lines.begin() + static_cast<std::ptrdiff_t>(from), lines.begin() + static_cast<std::ptrdiff_t>(to));
}

void ExpectEveryFooter(const std::vector<Lines>& pages, const std::string& pdfTitle) {
    for (std::size_t p = 0; p < pages.size(); ++p) {
        const Lines& page = pages[p];
        // Must hold before the subtraction below, which would wrap around on a shorter page.
        ASSERT_GE(page.size(), 11u);
        EXPECT_EQ(Slice(page, page.size() - 11, 11), Footer(pdfTitle, static_cast<int>(p + 1))) << "page " << p + 1;
    }
}

// The page on which a participant's first line is shown (1-based; 0 when absent).
int PageShowing(const std::vector<Lines>& pages, const std::string& name) {
    // Finds any shown text that contains the name and returns the first such page, so the name
    // must not be part of an earlier heading or title.
    for (std::size_t p = 0; p < pages.size(); ++p)
        for (const auto& text : ShownTexts(pages[p]))
            if (text.find(name) != std::string::npos) return static_cast<int>(p + 1);
    return 0;
}

// Counts lines, not occurrences: a line that contains the part twice adds one.
int CountShowsContaining(const Lines& page, const std::string& part) {
    int count = 0;
    for (const auto& text : ShownTexts(page))
        if (text.find(part) != std::string::npos) ++count;
    return count;
}

// ---- the small competition, byte for byte ----

constexpr const char* kTitle = "Cup (Nord) M\x81nchen";
// The title as it must arrive in the PDF: parentheses are escaped, because they delimit a PDF
// string, and the DOS byte 0x81 has become the Latin-1 byte 0xFC.
constexpr const char* kPdfTitle = "Cup \\(Nord\\) M\xFCnchen";
constexpr const char* kClosingLine =
    "Rettungssport - VIVure 1.0 - \\(C\\) 2000 Konrad Feldmeyer, alle Rechte vorbehalten";

std::unique_ptr<Competition> SmallCompetition() {
    auto competition = NewCompetition(kTitle);
    // Empty, and first in order: it prints nothing but shifts the positions.
    AddAgeClass(*competition, "AK leer", 1990, 1991, 0, {Curve("50m Retten", 2600)});
    // The three participants cover a full score, a disqualified HLW and a disqualified discipline.
    // The first gets 1000,00 + 1000,00 + 50,00 = 2050,00. The second gets 581,25 for 3900 with
    // penalty 2 and 400,00 for double the reference time, and the negative HLW adds nothing:
    // 981,25. The third stays at 0,00, as penalty -1 voids the first time and the second is 0.
    AgeClass& ageClass = AddAgeClass(*competition, "AK 13/14", 1983, 1984, age_class_flags::kWithHlw,
                                     {Curve("50m Retten", 2600), Curve("100m kombiniert", 5200)});
    AddPerson(ageClass, {"Strau\xE1", "J\x94rg", "1984", "XY", {2600, 5200}, {0, 0}, 5000});
    AddPerson(ageClass, {"\200elik", "Jos\x82", "1983", "ABC", {3900, 10400}, {2, 0}, -100});
    AddPerson(ageClass, {"Zander", "Uwe", "84", "XY", {3900, 0}, {-1, 0}, 0});
    // XY gets its name from here. ABC has no entry and will appear under its code, and ZZZ has no
    // participant and will be dropped.
    AddBranch(*competition, "XY", "Bad M\x81nster (Ost)");
    AddBranch(*competition, "ZZZ", "Niemand");
    return competition;
}

// The three arguments are the parts that vary between the tests; the other lines are fixed or come
// from NewCompetition. The list stops before the footer, which the callers join on.
Lines TitlePageLines(const std::string& centredTitle, const std::string& kind, const std::string& pool) {
    return {
        "BT",
        "2 w",
        "28 772 m 566 772 l 566 814 l 28 814 l 28 772 l S",
        "/F10 14 Tf",
        "1 0 0 1 42 800 Tm",
        Show("Uferwacht-Gemeinschaft e.V."),
        "1 0 0 1 456 800 Tm",
        Show("Rettungssport"),
        "/F12 18 Tf",
        "1 0 0 1 250 780 Tm",
        "0 0 1 rg",
        Show("Ergebnis"),
        "/F2 12 Tf",
        "1 0 0 1 28 758 Tm",
        "0 0 0 rg",
        "12 TL",
        Show(centredTitle),
        Show(kind),
        "T*",
        Show("Wettkampfdaten:"),
        Show("==============="),
        "T*",
        "/F1 12 Tf",
        Show("Austragungsort: Hallenbad S\374d"),
        Show("Ausrichter:     SV Nordsee"),
        Show("Veranstalter:   Bezirk K\xF6ln"),
        Show("Datum:          3. Mai 1997"),
        Show("Beckengr\xF6\337e:    " + pool),
        "T*",
        "/F2 12 Tf",
        Show("Erl\xE4uterungen:"),
        Show("=============="),
        "T*",
        "/F1 12 Tf",
        Show("Pl       Plazierung"),
        Show("GesamtP. erreichte Gesamtpunkte"),
        Show("Glied.   Gliederung, der der Teilnehmer angeh\xF6rt"),
        Show("Jg       Jahrgang des Teilnehmers"),
        Show("ZeitX    erreichte Zeit in Disziplin X"),
        Show("AbzX     Punktabzug in Disziplin X"),
        Show("PktX     erreichte Punkte in Disziplin X"),
        Show("HLW      Herz-Lungen-Wiederbelebung"),
        Show("R        neue Bestleistung aufgestellt"),
        Show("E        bisherige Bestleistung eingestellt"),
        Show("*        Bestleistung dieses Wettbewerbs"),
        "T*",
        "T*",
        "T*",
        "/F3 8 Tf",
        Show(kClosingLine),
    };
}

Lines Joined(Lines a, const Lines& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(PdfReport, SmallCompetitionPagesAreWrittenLineForLine) {
    auto competition = SmallCompetition();
    const std::vector<Lines> pages = ContentStreams(Export(*competition));
    ASSERT_EQ(pages.size(), 3u);

    // Titles are centred in 72 columns, with an odd remainder rounded up: 18 characters leave 54,
    // so 27 spaces, and the 21 of "Mannschaftswettbewerb" leave 51, so 26. The escaping
    // backslashes do not count as characters. The discipline names on the result page are padded
    // to the same 72.
    const std::string centredTitle = Spaces(27) + kPdfTitle;
    EXPECT_EQ(pages[0], Joined(TitlePageLines(centredTitle, Spaces(28) + "Einzelwettbewerb", "8 x 50m Bahnen"),
                               Footer(kPdfTitle, 1)));

    // clang-format off
    const Lines resultPage = {
        "BT", "/F1 9 Tf", "1 0 0 1 28 814 Tm", "0 0 0 rg", "8 TL", "-0.8 Tc",
        "/F2 12 Tf", "12 TL", "0 Tc",
        Show(Spaces(26) + "Altersklasse AK 13/14"),
        Show(""),
        Show("50m Retten" + Spaces(62)),
        Show("100m kombiniert" + Spaces(57)),
        Show("Herz-Lungen-Wiederbelebung" + Spaces(46)),
        "/F1 9 Tf", "8 TL", "-0.8 Tc",
        Show(""),
        "/F4 9 Tf", "8 TL", "-0.8 Tc",
        Show("Pl.  GesamtP. Glied. Jg Name                 Vorname                  HLW "),
        Show(Spaces(13) + " Zeit 1  Abz1  Pkt. 1 Zeit 2  Abz2  Pkt. 2"),
        "/F1 9 Tf", "8 TL", "-0.8 Tc",
        "10 TL",
        Show(" 1. ? 2050,00 XY     84 Strau\xDF               J\xF6rg                   50,00 "),
        "8 TL",
        Show(Spaces(13) + " 0:26,00    0?1000,00 0:52,00    0?1000,00"),
        "10 TL",
        Show(" 2.    981,25 ABC    83 \307elik                Jos\xE9                   disq. "),
        "8 TL",
        Show(Spaces(13) + " 0:39,00    2  581,25 1:44,00    0  400,00"),
        "10 TL",
        Show("         0,00 XY     84 Zander               Uwe                     0,00 "),
        "8 TL",
        Show(Spaces(13) + " 0:39,00 disq.   0,00 0:00,00    0    0,00"),
        Show(""),
    };
    // clang-format on
    EXPECT_EQ(pages[1], Joined(resultPage, Footer(kPdfTitle, 2)));

    // XY: gold and bronze (place 3 with 0 points still counts); ABC: silver.
    // ZZZ names nobody and is gone; XY keeps the name the file gave it.
    const Lines medalPage = {
        "BT",
        "2 w",
        "28 772 m 566 772 l 566 814 l 28 814 l 28 772 l S",
        "/F10 14 Tf",
        "1 0 0 1 42 800 Tm",
        Show("Uferwacht-Gemeinschaft e.V."),
        "1 0 0 1 456 800 Tm",
        Show("Rettungssport"),
        "/F12 18 Tf",
        "1 0 0 1 210 780 Tm",
        "0 0 1 rg",
        Show("Medaillenspiegel"),
        "/F2 12 Tf",
        "1 0 0 1 28 758 Tm",
        "0 0 0 rg",
        "12 TL",
        Show(centredTitle),
        Show(Spaces(28) + "Einzelwettbewerb"),
        "T*",
        Show("Pl. Abk.   TN  Go  Si  Br Gliederung" + Spaces(43)),
        "/F1 12 Tf",
        Show("  1 XY      2   1   0   1 Bad M\xFCnster \\(Ost\\)" + Spaces(36)),
        Show("  2 ABC     1   0   1   0 ABC" + Spaces(50)),
    };
    // Rows of the medal table are 79 characters wide: 26 for place, code and the four counts, then
    // the name padded to 53. "Bad M\xFCnster (Ost)" has 17 characters without its backslashes and
    // gets 36 spaces.
    EXPECT_EQ(pages[2], Joined(medalPage, Footer(kPdfTitle, 3)));
}

TEST(PdfReport, DocumentFrameCarriesTheInformationAndThreeObjectsPerPage) {
    auto competition = SmallCompetition();
    PdfDocumentInfo info = StandardPdfDocumentInfo(*competition);
    EXPECT_EQ(info.Creator, "LX Dateibetrachter");
    EXPECT_EQ(info.Producer, "LX Dateibetrachter");
    // The record holds the title as the model has it. Conversion and escaping happen when the
    // document is written, as the check of the Subject entry below shows.
    EXPECT_EQ(info.Subject, kTitle);

    const std::string pdf = Export(*competition, info);
    EXPECT_EQ(pdf.rfind("%PDF-1.2\n%\xE2\xE3\xCF\xD3\n1 0 obj", 0), 0u);
    EXPECT_NE(pdf.find("1 0 obj<</Producer(LX Dateibetrachter)/CreationDate(D:20000101120000)"
                       "/Title(SEWA Rettungssport)/Author(Konrad Feldmeyer)/Creator(LX Dateibetrachter)"
                       "/Keywords(SEWA, Rettungssport, Ergebnis)/Subject(Cup \\(Nord\\) M\xFCnchen)>>endobj\n"),
              std::string::npos);
    // Three pages: objects 21 to 29, the page tree last.
    EXPECT_NE(pdf.find("21 0 obj<</Type/Page/Parent 4 0 R/Contents 22 0 R>>endobj\n"), std::string::npos);
    // A page takes three object numbers, so the page objects lie three apart: 21, 24 and 27.
    EXPECT_NE(pdf.find("4 0 obj<</Type /Pages/MediaBox [0 0 595 842]/Resources 7 0 R/Count 3/Kids [21 0 R 24 0 R 27 0 "
                       "R]>>endobj\n"),
              std::string::npos);
    // Size is one more than the highest object number: 21 + 3 * 3 = 30.
    EXPECT_NE(pdf.find("trailer\n<</Size 30/Root 2 0 R/Info 1 0 R>>\nstartxref\n"), std::string::npos);
    EXPECT_EQ(pdf.substr(pdf.size() - 6), "%%EOF\n");

    // The export takes what is in the record at the time, not fixed texts.
    info.Author = "Jemand (anders)";
    // The same competition is exported a second time here, so preparing the medal table twice must
    // do no harm.
    EXPECT_NE(Export(*competition, info).find("/Author(Jemand \\(anders\\))"), std::string::npos);
}

TEST(PdfReport, BranchesStayInMedalOrderAfterTheExport) {
    auto competition = SmallCompetition();
    Export(*competition);
    // The medal order outlives the export, and so does the removal of ZZZ: the collection holds
    // the two branches that have participants, one of which was not in it before.
    const BranchCollection& branches = competition->Branches();
    EXPECT_EQ(branches.Mode(), branch_order::kByMedals);
    ASSERT_EQ(branches.Count(), 2);
    EXPECT_EQ(branches.BranchAt(0)->Code(), "XY");
    EXPECT_EQ(branches.BranchAt(0)->MedalPlace(), 1);
    EXPECT_EQ(branches.BranchAt(1)->Code(), "ABC");
    EXPECT_EQ(branches.BranchAt(1)->MedalPlace(), 2);
}

TEST(PdfReport, TitlePageShowsKindLanesAndPoolLength) {
    struct Case {
        int16_t kind;
        int16_t lanes;
        int16_t pool;
        std::string kindLine;
        std::string poolText;
    };
    // The lanes index counts from 3 lanes, so 0 gives 3, 2 gives 5 and 7 gives 10. The pool index
    // selects a length: 0 is 25 m, 1 is 50 m and 3 is 100 m. Without age classes the title page is
    // the whole document.
    const Case cases[] = {
        {competition_kind::kIndividual, 0, 0, Spaces(28) + "Einzelwettbewerb", "3 x 25m Bahnen"},
        {competition_kind::kTeam, 7, 1, Spaces(26) + "Mannschaftswettbewerb", "10 x 50m Bahnen"},
        {competition_kind::kTeam, 2, 3, Spaces(26) + "Mannschaftswettbewerb", "5 x 100m Bahnen"},
    };
    for (const Case& c : cases) {
        auto competition = NewCompetition("T");
        competition->SetKind(c.kind);
        competition->SetLanesIndex(c.lanes);
        competition->SetPoolLengthIndex(c.pool);
        const std::vector<Lines> pages = ContentStreams(Export(*competition));
        ASSERT_EQ(pages.size(), 1u);
        EXPECT_EQ(pages[0], Joined(TitlePageLines(Spaces(36) + "T", c.kindLine, c.poolText), Footer("T", 1)))
            << c.poolText;
    }
}

// ---- edge cases of the layout ----

TEST(PdfReport, WithoutParticipantsOnlyTheClosedTitlePageIsWritten) {
    auto competition = NewCompetition(kTitle);
    AddAgeClass(*competition, "AK 12", 1985, 1986, age_class_flags::kWithHlw, {Curve("50m Retten", 2600)});
    // No participant belongs to this branch, so preparing the medal table removes it, and with no
    // branch left there is no medal page.
    AddBranch(*competition, "XY", "Aus der Datei");
    const std::string pdf = Export(*competition);

    const std::vector<Lines> pages = ContentStreams(pdf);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(Slice(pages[0], pages[0].size() - 11, 11), Footer(kPdfTitle, 1));
    EXPECT_EQ(CountShowsContaining(pages[0], "Altersklasse"), 0);
    EXPECT_EQ(pdf.find("Medaillenspiegel"), std::string::npos);
    // A single page of three objects: 21 + 3 = 24.
    EXPECT_NE(pdf.find("trailer\n<</Size 24/Root 2 0 R/Info 1 0 R>>\n"), std::string::npos);
    EXPECT_EQ(competition->Branches().Count(), 0);
}

TEST(PdfReport, SingleBranchEndsWithTheLastResultPage) {
    auto competition = NewCompetition(kTitle);
    AgeClass& ageClass = AddAgeClass(*competition, "AK 12", 1985, 1986, 0, {Curve("50m Retten", 2600)});
    AddNumbered(ageClass, "N", 3, 1, "SOLO");
    const std::string pdf = Export(*competition);

    const std::vector<Lines> pages = ContentStreams(pdf);
    ASSERT_EQ(pages.size(), 2u);
    ExpectEveryFooter(pages, kPdfTitle);
    // The footer takes the last eleven lines, so the twelfth from the end is the last line of the
    // page's content.
    EXPECT_EQ(pages[1][pages[1].size() - 12], Show("")) << "the block's closing line comes right before the footer";
    EXPECT_EQ(pdf.find("Medaillenspiegel"), std::string::npos);
}

// After a first class the counter is 6 + 2n (no discipline) or 7 + 2n (one);
// a class of five disciplines needs the counter at 61 or below to stay.
TEST(PdfReport, AgeClassWithFiveDisciplinesStartsANewPageAboveCounter61) {
    struct Case {
        int firstDisciplines;
        int firstParticipants;
        int counterAfterFirst;
        int expectedPage;
        int secondParticipantPage;
    };
    // A class counts 5 heading lines, one per discipline, two per participant and one closing
    // line: 6 + 54 + 1 = 61 in the first case, 5 + 56 + 1 = 62 in the second. The second class
    // needs 10 heading lines. From 61 its first participant starts at 71 and still fits, and the
    // next one moves on; from 62 it would start at 72, so the whole class goes to a new page.
    const Case cases[] = {
        {1, 27, 61, 2, 3},
        {0, 28, 62, 3, 3},
    };
    for (const Case& c : cases) {
        auto competition = NewCompetition(kTitle);
        AgeClass& first = AddAgeClass(
            *competition, "AK A", 1985, 1986, 0,
            std::vector<DisciplineRecord>(static_cast<std::size_t>(c.firstDisciplines), Curve("50m Retten", 2600)));
        AddNumbered(first, "A", c.firstParticipants, c.firstDisciplines);
        AgeClass& five = AddAgeClass(*competition, "AK B", 1983, 1984, 0,
                                     std::vector<DisciplineRecord>(5, Curve("50m Retten", 2600)));
        AddNumbered(five, "B", 3, 5);

        const std::vector<Lines> pages = ContentStreams(Export(*competition));
        EXPECT_EQ(PageShowing(pages, "Altersklasse AK B"), c.expectedPage) << "counter " << c.counterAfterFirst;
        EXPECT_EQ(PageShowing(pages, "B01"), c.expectedPage) << "counter " << c.counterAfterFirst;
        EXPECT_EQ(PageShowing(pages, "B02"), c.secondParticipantPage) << "counter " << c.counterAfterFirst;
        ExpectEveryFooter(pages, kPdfTitle);
    }
}

// With one discipline a participant starts at counter 6 + 2(i - 1), with two at
// 7 + 2(i - 1): participant 34 meets 72 or 73 and goes to the next page.
TEST(PdfReport, FullPageMovesTheParticipantAndRepeatsTheColumnHeading) {
    for (int disciplines : {1, 2}) {
        auto competition = NewCompetition(kTitle);
        AgeClass& ageClass = AddAgeClass(
            *competition, "AK 12", 1985, 1986, 0,
            std::vector<DisciplineRecord>(static_cast<std::size_t>(disciplines), Curve("50m Retten", 2600)));
        AddNumbered(ageClass, "N", 40, disciplines);

        const std::vector<Lines> pages = ContentStreams(Export(*competition));
        ASSERT_EQ(pages.size(), 3u) << disciplines;
        ExpectEveryFooter(pages, kPdfTitle);
        EXPECT_EQ(PageShowing(pages, "N33"), 2) << disciplines;
        EXPECT_EQ(PageShowing(pages, "N34"), 3) << disciplines;
        // Heading and 33 participants: 72 or 73 counted lines, and the footer.
        EXPECT_EQ(ShownTexts(pages[1]).size(), static_cast<std::size_t>(5 + disciplines + 66 + 2)) << disciplines;

        const std::string heading = Show("Pl.  GesamtP. Glied. Jg Name" + Spaces(17) + "Vorname" + Spaces(14));
        const Lines expectedStart = Joined(kContinuationStart, {"/F4 9 Tf", "8 TL", "-0.8 Tc", heading});
        EXPECT_EQ(Slice(pages[2], 0, expectedStart.size()), expectedStart) << disciplines;
        const Lines& next = pages[2];
        ASSERT_GT(next.size(), 14u);
        // The 22 characters cover the show operator, the 13 spaces of indent and " Zeit", so this
        // check holds for one discipline and for two.
        EXPECT_EQ(next[10].substr(0, 22), Show(Spaces(13) + " Zeit 1").substr(0, 22));
        EXPECT_EQ(Slice(next, 11, 4), Lines({"/F1 9 Tf", "8 TL", "-0.8 Tc", "10 TL"})) << disciplines;
        // Ten lines lead up to the first heading line, the second heading line is at 10 and the
        // switch to the normal font and spacing at 11 to 14, so the first participant is at 15.
        EXPECT_NE(next[15].find("N34"), std::string::npos) << disciplines;
        EXPECT_EQ(CountShowsContaining(pages[1], "Pl.  GesamtP."), 1) << disciplines;
    }
}

// Two disciplines and 33 participants leave the counter at 73; the block's
// closing empty line is the 74th and becomes the first, uncounted, line of
// page 3. A second class of two disciplines then fits 33 participants there
// (73 counted lines); had the first line counted, the 33rd would move on.
TEST(PdfReport, LineThatOpensAPageIsNotCountedOnIt) {
    auto competition = NewCompetition(kTitle);
    AgeClass& first = AddAgeClass(*competition, "AK A", 1985, 1986, 0,
                                  {Curve("50m Retten", 2600), Curve("100m Retten", 5200)});
    AddNumbered(first, "A", 33, 2);
    AgeClass& second = AddAgeClass(*competition, "AK B", 1983, 1984, 0,
                                   {Curve("50m Retten", 2600), Curve("100m Retten", 5200)});
    AddNumbered(second, "B", 40, 2);

    // On page 3 the 33rd participant starts at 7 + 64 = 71. With the opening line counted it would
    // be 72, and the participant would go to page 4. Both classes share one branch, so no medal
    // page is added to the four.
    const std::vector<Lines> pages = ContentStreams(Export(*competition));
    ASSERT_EQ(pages.size(), 4u);
    ExpectEveryFooter(pages, kPdfTitle);
    EXPECT_EQ(PageShowing(pages, "A33"), 2);
    EXPECT_EQ(Slice(pages[2], 0, 10), Joined(kContinuationStart, {Show(""), "/F2 12 Tf", "12 TL", "0 Tc"}));
    EXPECT_EQ(PageShowing(pages, "Altersklasse AK B"), 3);
    EXPECT_EQ(PageShowing(pages, "B33"), 3);
    EXPECT_EQ(PageShowing(pages, "B34"), 4);
}

// A damaged file may claim hundreds of disciplines: such a class always asks
// for a new page, which must not leave the page just opened empty, and only
// the five discipline records there are can be named.
TEST(PdfReport, DamagedDisciplineCountNamesFiveAndLeavesNoEmptyPage) {
    auto competition = NewCompetition(kTitle);
    AgeClass& first = AddAgeClass(*competition, "AK A", 1985, 1986, 0,
                                  {Curve("50m Retten", 2600), Curve("100m Retten", 5200)});
    AddNumbered(first, "A", 33, 2);
    AgeClass& damaged = AddAgeClass(*competition, "AK B", 1983, 1984, 0,
                                    std::vector<DisciplineRecord>(5, Curve("Disziplin", 2600)));
    // Overwrites the count behind the preset's back. The five records stay valid, so the
    // participants inserted next still have disciplines to score.
    damaged.Block().SetInt16At(age_class_layout::kDisciplineCount, 300);
    AddNumbered(damaged, "B", 2, 5);

    const std::vector<Lines> pages = ContentStreams(Export(*competition));
    ASSERT_EQ(pages.size(), 3u);
    ExpectEveryFooter(pages, kPdfTitle);
    // Page 3 was opened by the first class's closing line and goes on with the second.
    EXPECT_EQ(Slice(pages[2], 0, 10), Joined(kContinuationStart, {Show(""), "/F2 12 Tf", "12 TL", "0 Tc"}));
    EXPECT_EQ(PageShowing(pages, "Altersklasse AK B"), 3);
    EXPECT_EQ(CountShowsContaining(pages[2], "Disziplin"), 5);
    EXPECT_EQ(PageShowing(pages, "B02"), 3);
}

TEST(PdfReport, MedalTableSetsAnEmptyLineAfterEveryFifthBranchAcrossPages) {
    constexpr int kBranches = 180;
    auto competition = NewCompetition(kTitle);
    AgeClass& ageClass = AddAgeClass(*competition, "AK 12", 1985, 1986, 0, {});
    for (int b = 1; b <= kBranches; ++b) {
        // Starting from 1001 gives all codes and names the same length, so that none is contained
        // in another and their text order is their number order. A branch of its own for each
        // participant gives the table 180 rows.
        const std::string code = "G" + std::to_string(1000 + b);
        AddPerson(ageClass, {"N" + std::to_string(1000 + b), "V", "1985", code, {}, {}, 0});
    }
    const std::vector<Lines> pages = ContentStreams(Export(*competition));
    ExpectEveryFooter(pages, kPdfTitle);

    // Zero stands for not found: index 0 is the title page and cannot be the medal page.
    std::size_t medalPage = 0;
    for (std::size_t p = 0; p < pages.size(); ++p)
        if (CountShowsContaining(pages[p], "Medaillenspiegel") == 1) medalPage = p;
    ASSERT_GT(medalPage, 0u);
    // The index of the first medal page is also the number of pages before it, and the table fills
    // four.
    ASSERT_EQ(pages.size(), medalPage + 4);

    // Rows are counted across the pages; "E" is an empty line, "R<b>" row b.
    std::vector<Lines> layout;
    int row = 0;
    for (std::size_t p = medalPage; p < pages.size(); ++p) {
        Lines shown = ShownTexts(pages[p]);
        // Takes off the title and page number that the footer shows. On the first medal page the
        // six shown texts before the rows are three in the box, the title, the kind and the column
        // heading.
        shown.resize(shown.size() - 2);                   // footer
        const std::size_t skip = p == medalPage ? 6 : 0;  // header box and heading line
        Lines marks;
        for (std::size_t i = skip; i < shown.size(); ++i) {
            if (shown[i].empty()) {
                marks.push_back("E");
            } else {
                EXPECT_EQ(shown[i].size(), 79u);
                marks.push_back("R" + std::to_string(++row));
            }
        }
        layout.push_back(marks);
    }
    EXPECT_EQ(row, kBranches);
    EXPECT_EQ(ShownTexts(pages[medalPage])[5].substr(0, 10), "Pl. Abk.  ");
    EXPECT_EQ(Slice(pages[medalPage + 1], 0, 6), kContinuationStart);

    // Page by page: first and last entry, and empty lines exactly behind rows 5, 10, ...
    const std::vector<std::pair<std::string, std::string>> bounds = {
        {"R1", "R51"}, {"R52", "R113"}, {"R114", "R175"}, {"E", "E"}};
    for (std::size_t p = 0; p < layout.size(); ++p) {
        ASSERT_FALSE(layout[p].empty());
        EXPECT_EQ(layout[p].front(), bounds[p].first) << "medal page " << p + 1;
        EXPECT_EQ(layout[p].back(), bounds[p].second) << "medal page " << p + 1;
    }
    // Page 4 opens with the line behind row 175: it reached the 74th line.
    EXPECT_EQ(layout[3], Lines({"E", "R176", "R177", "R178", "R179", "R180", "E"}));
    // Carried over from page to page, so the empty line that opens the fourth page is still
    // checked against row 175.
    std::string previous;
    for (const auto& page : layout)
        for (const auto& mark : page) {
            if (mark == "E") {
                ASSERT_FALSE(previous.empty());
                EXPECT_EQ(std::stoi(previous.substr(1)) % 5, 0) << "empty line after " << previous;
            } else if (!previous.empty() && previous != "E") {
                EXPECT_NE(std::stoi(previous.substr(1)) % 5, 0) << "no empty line after " << previous;
            }
            previous = mark;
        }
}

// ---- real readers ----

void WriteSample(Competition& competition, const std::string& file) {
    FileStream stream(file, FileStream::kCreate);
    PrepareMedalTable(competition);
    ExportPdf(competition, stream, StandardPdfDocumentInfo(competition));
    // Closed before the status is read and before an outside program opens the file.
    stream.Close();
    ASSERT_EQ(stream.GetStatus(), 0);
}

std::unique_ptr<Competition> SampleCompetition() {
    auto competition = NewCompetition("Bezirksmeisterschaft K\x94ln (Rettungssport)");
    AgeClass& young = AddAgeClass(*competition, "AK 12 weiblich", 1985, 1986, age_class_flags::kFemale,
                                  {Curve("50m Retten", 2600), Curve("25m Flossen", 1500)});
    // Between them the participants bring umlauts, sharp s, cedilla and accents into names, plus
    // penalties, status codes and a negative HLW value. AAC is deliberately not among the branches
    // added below, so the table has to show it by its code.
    AddPerson(young, {"Strau\xE1", "J\x81rgen", "1985", "KOE", {2700, 1600}, {0, 1}, 0});
    AddPerson(young, {"\200elik", "Aylin", "1986", "BON", {2900, 1700}, {0, 0}, 0});
    AgeClass& older = AddAgeClass(
        *competition, "AK 13/14", 1983, 1984, age_class_flags::kWithHlw,
        {Curve("100m Lifesaver", 5200), Curve("50m Hindernis", 3000), Curve("4x25m Staffel", 5700)});
    AddPerson(older, {"Jos\x82", "Garc\241a", "1983", "KOE", {5300, 3100, 5800}, {0, 0, 0}, 4000});
    AddPerson(older, {"M\x81ller", "\x99zlem", "1984", "AAC", {5400, 3000, 5900}, {0, -1, 0}, 3000});
    AddPerson(older, {"B\x84r", "Lukas", "1984", "BON", {6000, 0, 6000}, {0, 0, -2}, -200});
    AddBranch(*competition, "KOE", "DLRG K\x94ln-S\201d");
    AddBranch(*competition, "BON", "Bonn (Beuel)");
    return competition;
}

TEST(PdfReportReaders, QpdfAcceptsAndPdftotextFindsEveryName) {
    // Without these programs the test counts as skipped, not as failed.
    if (!test::HasProgram("qpdf") || !test::HasProgram("pdftotext")) GTEST_SKIP() << "qpdf or pdftotext missing";
    test::TempDir dir;
    const std::string file = dir.File("ergebnis.pdf");
    auto competition = SampleCompetition();
    WriteSample(*competition, file);

    const test::CommandResult check = test::RunCommand("qpdf --check '" + file + "'");
    // qpdf also returns a code other than 0 for mere warnings, so the file has to pass without
    // them.
    EXPECT_EQ(check.exitCode, 0) << check.output;

    // pdftotext writes UTF-8 by default, so the expected names have two bytes per accented letter.
    // This goes all the way from the DOS bytes in the model through the font encoding to what a
    // reader would extract.
    const test::CommandResult text = test::RunCommand("pdftotext -layout '" + file + "' -");
    ASSERT_EQ(text.exitCode, 0) << text.output;
    for (const char* expected :
         {"Strau\xC3\x9F", "J\xC3\xBCrgen", "\xC3\207elik", "Jos\xC3\xA9", "Garc\xC3\255a", "M\xC3\xBCller",
          "\xC3\x96zlem", "B\xC3\xA4r", "Lukas", "Bezirksmeisterschaft K\xC3\xB6ln (Rettungssport)", "Medaillenspiegel",
          "DLRG K\xC3\xB6ln-S\xC3\274d", "Bonn (Beuel)", "AAC", "Altersklasse AK 13/14", "Beckengr\xC3\xB6\xC3\237e",
          "Seite 3"})
        EXPECT_NE(text.output.find(expected), std::string::npos) << expected << "\n" << text.output;
}

TEST(PdfReportReaders, ReportOfMoreThan200PagesAnd1000ObjectsStaysValid) {
    if (!test::HasProgram("qpdf")) GTEST_SKIP() << "qpdf missing";
    auto competition = NewCompetition("Langer Bericht (Test) \232bergro\xE1");
    // 120 classes of 100 participants: about three pages each.
    for (int k = 0; k < 120; ++k) {
        // Numbers from 100 give the names equal length, and the birth years do not overlap between
        // classes.
        AgeClass& ageClass = AddAgeClass(*competition, "AK " + std::to_string(100 + k), static_cast<int16_t>(1900 + k),
                                         static_cast<int16_t>(1900 + k), 0, {Curve("50m Retten", 2600)});
        AddNumbered(ageClass, "N", 100, 1, "B" + std::to_string(k % 30));
    }
    test::TempDir dir;
    const std::string file = dir.File("lang.pdf");
    WriteSample(*competition, file);

    const std::vector<uint8_t> bytes = test::ReadFileBytes(file);
    const std::string pdf(bytes.begin(), bytes.end());
    const std::vector<Lines> pages = ContentStreams(pdf);
    // 330 pages need object numbers up to 20 + 990 = 1010, so references and the cross-reference
    // table have to cope with four digits.
    ASSERT_GT(pages.size(), 330u);  // 21 + 3 * 330 objects: past 1000
    ExpectEveryFooter(pages, "Langer Bericht \\(Test\\) \334bergro\xDF");
    // Count, the first Kids entries and Size are checked against the number of streams found, so
    // they must agree however many pages the layout gives.
    EXPECT_NE(pdf.find("/Count " + std::to_string(pages.size()) + "/Kids [21 0 R 24 0 R "), std::string::npos);
    EXPECT_NE(pdf.find("<</Size " + std::to_string(21 + 3 * pages.size()) + "/Root 2 0 R/Info 1 0 R>>"),
              std::string::npos);

    const test::CommandResult check = test::RunCommand("qpdf --check '" + file + "'");
    EXPECT_EQ(check.exitCode, 0) << check.output.substr(0, 2000);
    // qpdf counts through the page tree, independently of the search for streams in
    // ContentStreams.
    const test::CommandResult count = test::RunCommand("qpdf --show-npages '" + file + "'");
    EXPECT_EQ(count.output, std::to_string(pages.size()) + "\n");
}

}  // namespace
}  // namespace vivure
