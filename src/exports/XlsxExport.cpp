#include "exports/XlsxExport.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "exports/CellValue.h"
#include "exports/ExportText.h"
#include "exports/SheetNames.h"
#include "exports/XlsxWorkbook.h"
#include "foundation/Stream.h"
#include "foundation/TextHelpers.h"
#include "model/Competition.h"
#include "model/MedalTable.h"
#include "output/CellTexts.h"
#include "output/GridColumns.h"

namespace vivure {
namespace {

constexpr const char* kAuthor = "LX Dateibetrachter";
// The fixed creation time of every export (1 January 2000, 12:00 UTC), so
// that the same competition always gives the same file.
constexpr std::time_t kCreated = 946728000;
constexpr const char* kMedalSheet = "Medaillenspiegel";
constexpr char32_t kAgeClassFallback[] = U"Altersklasse";

constexpr uint32_t kTitleRow = 0;
constexpr uint32_t kSubtitleRow = 1;
constexpr uint32_t kHeadingRow = 3;
constexpr uint32_t kFirstDataRow = kHeadingRow + 1;
constexpr double kHundredthsPerDay = 8640000.0;
constexpr double kWidthMargin = 2;

// A heading and whether its column holds numbers (and so is aligned right).
struct Heading {
    std::string text;
    bool numbers = false;
};

const std::vector<Heading> kMedalHeadings = {{"Pl.", true}, {"Abk.", false}, {"TN", true},         {"Go", true},
                                             {"Si", true},  {"Br", true},    {"Gliederung", false}};

// Widest text per column, in characters, for widths that fit the texts.
class ColumnWidths {
public:
    explicit ColumnWidths(std::size_t columns) : widths_(columns, 0) {}
    void Fit(std::size_t column, std::size_t characters) { widths_[column] = std::max(widths_[column], characters); }
    void FitUtf8(std::size_t column, const std::string& utf8) {
        std::size_t characters = 0;
        for (const char c : utf8)
            if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++characters;
        Fit(column, characters);
    }
    void ApplyTo(XlsxSheet& sheet) const {
        for (std::size_t c = 0; c < widths_.size(); ++c)
            sheet.ColumnWidth(static_cast<uint16_t>(c), static_cast<double>(widths_[c]) + kWidthMargin);
    }

private:
    std::vector<std::size_t> widths_;
};

// utf8 is room for the text of a text cell, reused from cell to cell.
void WriteCell(XlsxSheet& sheet, uint32_t row, uint16_t column, const CellValue& value, std::string& utf8) {
    switch (value.kind) {
        case CellKind::kEmpty: break;
        case CellKind::kText:
            utf8.clear();
            AppendExportText(utf8, value.text);
            sheet.Text(row, column, utf8);
            break;
        case CellKind::kPlace: sheet.Number(row, column, static_cast<double>(value.number), XlsxStyle::kPlace); break;
        case CellKind::kWhole: sheet.Number(row, column, static_cast<double>(value.number), XlsxStyle::kWhole); break;
        case CellKind::kHundredths:
            sheet.Number(row, column, static_cast<double>(value.number) / 100, XlsxStyle::kHundredths);
            break;
        case CellKind::kTime:
            sheet.Number(row, column, static_cast<double>(value.number) / kHundredthsPerDay, XlsxStyle::kTime);
            break;
    }
}

// A table below the title lines: headings, one row of cells per entry,
// then widths that fit, the headings frozen, an autofilter over it all and
// a page set-up that prints it one page wide with the headings on each page.
class SheetTable {
public:
    SheetTable(XlsxSheet sheet, const Competition& competition, const std::string& subtitle,
               const std::vector<Heading>& headings)
        : sheet_(sheet), widths_(headings.size()), columns_(headings.size()) {
        sheet_.Text(kTitleRow, 0, ExportText(competition.Title()), XlsxStyle::kTitle);
        sheet_.Text(kSubtitleRow, 0, subtitle, XlsxStyle::kHeading);
        for (std::size_t c = 0; c < headings.size(); ++c) {
            sheet_.Text(kHeadingRow, static_cast<uint16_t>(c), headings[c].text,
                        headings[c].numbers ? XlsxStyle::kNumberHeading : XlsxStyle::kHeading);
            widths_.FitUtf8(c, headings[c].text);
        }
    }

    void Row(const std::vector<CellValue>& cells) {
        const uint32_t row = kFirstDataRow + rows_++;
        for (std::size_t c = 0; c < cells.size() && c < columns_; ++c) {
            WriteCell(sheet_, row, static_cast<uint16_t>(c), cells[c], utf8_);
            // Every character of code page 850 is one character in UTF-8. A
            // time from ten minutes on shows one digit more than the grid.
            widths_.Fit(c, cells[c].text.size() + (cells[c].kind == CellKind::kTime ? 1 : 0));
        }
    }

    void Finish() {
        widths_.ApplyTo(sheet_);
        sheet_.FreezeRowsAbove(kFirstDataRow);
        sheet_.Autofilter(kHeadingRow, kHeadingRow + rows_, static_cast<uint16_t>(columns_ - 1));
        sheet_.PrintSetUp(kHeadingRow);
    }

private:
    XlsxSheet sheet_;
    ColumnWidths widths_;
    std::size_t columns_;
    uint32_t rows_ = 0;
    std::string utf8_;
};

CellValue WholeCell(int16_t number) { return {CellKind::kWhole, number, CellText(IntegerText(number))}; }
CellValue TextCell(std::string_view text) { return {CellKind::kText, 0, CellText(text)}; }

void WriteAgeClassSheet(XlsxSheet sheet, const Competition& competition, const AgeClass& ageClass) {
    const std::vector<std::string> keys = GridColumnKeys(ageClass, competition.IsIndividual());
    std::vector<Heading> headings;
    std::vector<CellColumn> columns;
    for (const std::string& key : keys) {
        columns.push_back(CellColumnOfKey(key));
        headings.push_back({ExportText(HeadingText(key)), HoldsNumbers(columns.back())});
    }
    SheetTable table(sheet, competition,
                     ExportText(ageClass.Name()) + " (" + IntegerText(ageClass.BirthYearFrom()) + " - " +
                         IntegerText(ageClass.BirthYearTo()) + ")",
                     headings);
    std::vector<CellValue> cells(keys.size());
    for (int i = 0; i < ageClass.Count(); ++i) {
        const Participant& participant = *ageClass.ParticipantAt(i);
        for (std::size_t c = 0; c < columns.size(); ++c) FillParticipantCellValue(cells[c], participant, columns[c]);
        table.Row(cells);
    }
    table.Finish();
}

// The medal table in medal order; the competition's own branches stay as they are.
void WriteMedalSheet(XlsxSheet sheet, const Competition& competition) {
    SheetTable table(sheet, competition, kMedalSheet, kMedalHeadings);
    const std::unique_ptr<BranchCollection> medalTable = MedalTableOf(competition);
    const BranchCollection& branches = *medalTable;
    for (int i = 0; i < branches.Count(); ++i) {
        const Branch& b = *branches.BranchAt(i);
        table.Row({WholeCell(b.MedalPlace()), TextCell(b.CodeView()), WholeCell(b.Starters()), WholeCell(b.Gold()),
                   WholeCell(b.Silver()), WholeCell(b.Bronze()), TextCell(b.Name())});
    }
    table.Finish();
}

}  // namespace

bool ExportXlsx(const Competition& competition, Stream& stream) {
    XlsxWorkbook book;
    book.SetProperties(ExportText(competition.Title()), kAuthor, kCreated);
    SheetNames names;
    // Claimed first, so that no age class can take the medal table's name.
    const std::string medalSheet = names.Claim(U"Medaillenspiegel", U"Medaillenspiegel");
    for (int a = 0; a < competition.Count(); ++a) {
        const AgeClass& ageClass = *competition.AgeClassAt(a);
        const auto sheet = book.AddSheet(names.Claim(ExportCharacters(ageClass.Name()), kAgeClassFallback));
        if (sheet) WriteAgeClassSheet(*sheet, competition, ageClass);
    }
    if (const auto sheet = book.AddSheet(medalSheet)) WriteMedalSheet(*sheet, competition);
    std::vector<uint8_t> bytes;
    if (!book.Finish(bytes)) return false;
    stream.Write(bytes.data(), bytes.size());
    return true;
}

}  // namespace vivure
