/*
 * Lays out a competition's results as a PDF: a title page, the age classes one after another on
 * running pages, then a medal table if there are at least two branches. Positions are set with PDF
 * text operators, while page breaks depend on lineCounter_, which ReportLine advances and
 * ReportNewPage sets back. Lines written directly through Show are not counted. A page is opened
 * with BeginPage and BT and closed by ReportFooter, which writes ET and ends it, so the two have
 * to alternate.
 */
#include "output/PdfReport.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/Text.h"
#include "foundation/TextHelpers.h"
#include "model/Competition.h"
#include "model/MedalTable.h"
#include "output/PdfWriter.h"
#include "output/ResultListing.h"

namespace vivure {
namespace {

constexpr const char* kProgramName = "LX Dateibetrachter";
constexpr const char* kCreationDate = "D:20000101120000";
constexpr const char* kDocumentTitle = "SEWA Rettungssport";
constexpr const char* kAuthor = "Konrad Feldmeyer";
constexpr const char* kKeywords = "SEWA, Rettungssport, Ergebnis";

constexpr const char* kOrganisation = "Uferwacht-Gemeinschaft e.V.";
constexpr const char* kSport = "Rettungssport";
constexpr const char* kClosingLine = "Rettungssport - VIVure 1.0 - (C) 2000 Konrad Feldmeyer, alle Rechte vorbehalten";

// Page breaks go by line count, whatever the leading of the lines.
constexpr int kLinesPerPage = 74;
constexpr int kLastParticipantStart = 72;  // a participant's two lines must fit
// Together with kHeadingLines this exceeds the limit even for a class without disciplines: 70 + 0
// + 8 = 78 > 74.
constexpr int kTitlePageLines = 70;
constexpr int kMedalPageFirstLine = 11;
constexpr int kHeadingLines = 8;
// A Courier character is 0.6 of the font size wide, so 72 of them at 12 points take 518.4 points
// and, from x = 28, end at 546.4, inside the heading box's edge at 566.
constexpr int kCentreWidth = 72;
constexpr int kHeadingCut = 43;
constexpr int kMedalLineWidth = 79;
constexpr int kMedalLinesPerGroup = 5;  // a blank line after every five branches
constexpr int32_t kFewestLanes = 3;
constexpr int32_t kPoolLengthStep = 25;
constexpr std::string_view kDisciplineIndent = "             ";  // 13 spaces

constexpr std::array<const char*, 11> kLegend = {
    "Pl       Plazierung",
    "GesamtP. erreichte Gesamtpunkte",
    "Glied.   Gliederung, der der Teilnehmer angeh\x94rt",
    "Jg       Jahrgang des Teilnehmers",
    "ZeitX    erreichte Zeit in Disziplin X",
    "AbzX     Punktabzug in Disziplin X",
    "PktX     erreichte Punkte in Disziplin X",
    "HLW      Herz-Lungen-Wiederbelebung",
    "R        neue Bestleistung aufgestellt",
    "E        bisherige Bestleistung eingestellt",
    "*        Bestleistung dieses Wettbewerbs",
};

class Report {
public:
    Report(const Competition& competition, Stream& stream, const PdfDocumentInfo& info)
        : writer_(stream, info), competition_(competition) {}

    void Run() {
        TitlePage();
        for (int k = 0; k < competition_.Count(); ++k) AgeClassBlock(k);
        MedalTablePage();
        writer_.Finish();
    }

private:
    void Op(std::string_view line) { writer_.WriteLine(line); }
    void Show(std::string_view text) { writer_.WriteTextLine(text); }

    // A line that reaches the limit opens the next page and is its first, uncounted line.
    void ReportLine(std::string_view text) {
        ++lineCounter_;
        if (lineCounter_ >= kLinesPerPage) ReportNewPage();
        Show(text);
    }

    void ReportNewPage() {
        if (lineCounter_ == 0) return;
        lineCounter_ = 0;
        // The footer belongs to the old page, so it comes before BeginPage. Font, position,
        // leading and spacing are then set again, as a PDF page does not inherit them from the
        // page before.
        ReportFooter();
        writer_.BeginPage();
        Op("BT");
        Op(FontOperator(pdf_font::kCourier, 9));
        Op("1 0 0 1 28 814 Tm");
        Op("0 0 0 rg");
        Op("8 TL");
        Op("-0.8 Tc");
    }

    void ReportFooter() {
        Op(FontOperator(pdf_font::kCourier, 8));
        Op("1 0 0 1 28 40 Tm");
        Op("0 0 0 rg");
        Op("12 TL");
        Show(competition_.Title());
        Op(FontOperator(pdf_font::kCourier, 8));
        Op("1 0 0 1 520 40 Tm");
        Op("0 0 0 rg");
        Op("12 TL");
        Show("Seite " + std::to_string(writer_.PageCount()));
        Op("ET");
        writer_.EndPage();
    }

    // Begins the page's text object and leaves it open for the caller's lines; ReportFooter ends
    // it. The heading is drawn in blue, so the colour goes back to black before the competition
    // title.
    void HeaderBox(std::string_view headingPosition, std::string_view heading) {
        Op("BT");
        Op("2 w");
        Op("28 772 m 566 772 l 566 814 l 28 814 l 28 772 l S");
        Op(FontOperator(pdf_font::kHelveticaBold, 14));
        Op("1 0 0 1 42 800 Tm");
        Show(kOrganisation);
        Op("1 0 0 1 456 800 Tm");
        Show(kSport);
        Op(FontOperator(pdf_font::kHelveticaBoldOblique, 18));
        Op(headingPosition);
        Op("0 0 1 rg");
        Show(heading);
        Op(FontOperator(pdf_font::kCourierBold, 12));
        Op("1 0 0 1 28 758 Tm");
        Op("0 0 0 rg");
        Op("12 TL");
        Show(Centre(competition_.Title(), kCentreWidth));
        Show(Centre(competition_.IsIndividual() ? "Einzelwettbewerb" : "Mannschaftswettbewerb", kCentreWidth));
    }

    void TitlePage() {
        writer_.BeginPage();
        HeaderBox("1 0 0 1 250 780 Tm", "Ergebnis");
        Op("T*");
        Show("Wettkampfdaten:");
        Show("===============");
        Op("T*");
        Op(FontOperator(pdf_font::kCourier, 12));
        Show("Austragungsort: " + competition_.Venue());
        Show("Ausrichter:     " + competition_.Host());
        Show("Veranstalter:   " + competition_.Organiser());
        Show("Datum:          " + competition_.DateText());
        // Stored as codes: lanes from 3 on, lengths in steps of 25 m.
        const int32_t lanes = int32_t{competition_.LanesIndex()} + kFewestLanes;
        // Codes 5 and 1 give 5 + 3 = 8 lanes and 25 * (1 + 1) = 50 m.
        const int32_t poolLength = kPoolLengthStep * (int32_t{competition_.PoolLengthIndex()} + 1);
        // The literal is split because e is a hexadecimal digit and would otherwise be read as
        // part of the escape before it.
        Show(
            "Beckengr\x94\xE1"
            "e:    " +
            IntegerText(lanes) + " x " + IntegerText(poolLength) + "m Bahnen");
        Op("T*");
        Op(FontOperator(pdf_font::kCourierBold, 12));
        Show("Erl\x84uterungen:");
        Show("==============");
        Op("T*");
        Op(FontOperator(pdf_font::kCourier, 12));
        for (const char* line : kLegend) Show(line);
        Op("T*");
        Op("T*");
        Op("T*");
        Op(FontOperator(pdf_font::kCourierOblique, 8));
        Show(kClosingLine);
        // Left open: the first age class finds no room and closes it.
        lineCounter_ = kTitlePageLines;
    }

    // A listing line in two report lines, the disciplines indented below the
    // rest; between them the operator, if any.
    void ListingLines(int position, int line, std::string_view between = {}) {
        listing_.clear();
        AppendListingLineBase(listing_, competition_, position, line, true, true);
        ReportLine(listing_);
        if (!between.empty()) Op(between);
        listing_.clear();
        listing_ += kDisciplineIndent;
        AppendListingLineDisciplines(listing_, competition_, position, line, true, true);
        ReportLine(listing_);
    }

    void ColumnHeading(int position) {
        Op(FontOperator(pdf_font::kCourierBoldOblique, 9));
        Op("8 TL");
        Op("-0.8 Tc");
        ListingLines(position, 0);
        Op(FontOperator(pdf_font::kCourier, 9));
        Op("8 TL");
        Op("-0.8 Tc");
    }

    void AgeClassBlock(int position) {
        const AgeClass& ageClass = *competition_.AgeClassAt(position);
        if (ageClass.Count() == 0) return;
        const int namedDisciplines = ageClass.UsedDisciplineCount();

        // Keeps the heading block together. With 3 disciplines and HLW it takes a title, a blank
        // line, 3 names, the HLW line, a blank line and 2 column lines, 9 in all. The test
        // reserves 3 + 8 = 11, so a count of 63 stays on the page and 64 opens a new one.
        if (lineCounter_ + namedDisciplines + kHeadingLines > kLinesPerPage) ReportNewPage();
        Op(FontOperator(pdf_font::kCourierBold, 12));
        Op("12 TL");
        // Character spacing stays in force until it is changed; without this, a title after
        // another class's list would keep -0.8 and be set too narrow for its centring.
        Op("0 Tc");
        ReportLine(Centre(CutText("Altersklasse " + ageClass.Name(), kHeadingCut), kCentreWidth));
        ReportLine("");
        for (int n = 1; n <= namedDisciplines; ++n) ReportLine(PadRight(ageClass.Discipline(n).Name(), kCentreWidth));
        if (ageClass.HasHlw()) ReportLine(PadRight("Herz-Lungen-Wiederbelebung", kCentreWidth));
        Op(FontOperator(pdf_font::kCourier, 9));
        Op("8 TL");
        Op("-0.8 Tc");
        ReportLine("");

        ColumnHeading(position);
        for (int i = 1; i <= ageClass.Count(); ++i) {
            // Breaking here, before ReportLine would do it, lets the column heading be repeated at
            // the top of the new page.
            if (lineCounter_ >= kLastParticipantStart) {
                ReportNewPage();
                ColumnHeading(position);
            }
            Op("10 TL");
            ListingLines(position, i, "8 TL");
        }
        ReportLine("");
    }

    void MedalTablePage() {
        const BranchCollection& branches = competition_.Branches();

        // Closes the page still open: the last list page or, if no class has participants, the
        // title page. It has to come before the early return, because Run calls Finish next.
        ReportFooter();
        if (branches.Count() < 2) return;

        writer_.BeginPage();
        HeaderBox("1 0 0 1 210 780 Tm", "Medaillenspiegel");
        Op("T*");
        lineCounter_ = kMedalPageFirstLine;
        ReportLine(PadRight(MedalTableLine(branches, 0), kMedalLineWidth));
        Op(FontOperator(pdf_font::kCourier, 12));
        for (int b = 1; b <= branches.Count(); ++b) {
            ReportLine(PadRight(MedalTableLine(branches, b), kMedalLineWidth));
            // After the first 5 branches the count goes from 17 to 18 for the blank line. If the
            // branch's own line opened a new page, the count is 0 and the blank line is left out.
            if (lineCounter_ != 0 && b % kMedalLinesPerGroup == 0) ReportLine("");
        }
        ReportFooter();
    }

    PdfWriter writer_;
    const Competition& competition_;
    int lineCounter_ = 0;
    std::string listing_;  // reused for every listing line
};

}  // namespace

// Only the subject depends on the competition; the creation date is a constant like the rest.
// ExportPdf does not fall back on these values, so a caller that wants them has to pass them in.
PdfDocumentInfo StandardPdfDocumentInfo(const Competition& competition) {
    PdfDocumentInfo info;
    info.Creator = kProgramName;
    info.CreationDate = kCreationDate;
    info.Title = kDocumentTitle;
    info.Author = kAuthor;
    info.Producer = kProgramName;
    info.Keywords = kKeywords;
    info.Subject = competition.Title();
    return info;
}

void ExportPdf(const Competition& competition, Stream& stream, const PdfDocumentInfo& info) {
    Report(competition, stream, info).Run();
}

}  // namespace vivure
