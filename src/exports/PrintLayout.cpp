#include "exports/PrintLayout.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "exports/QrCode.h"
#include "exports/SiteAddress.h"
#include "exports/WebPageNames.h"
#include "foundation/MemoryStream.h"
#include "foundation/RaceTimeText.h"
#include "foundation/TextHelpers.h"
#include "model/AgeClass.h"
#include "model/Branch.h"
#include "model/Competition.h"
#include "model/MedalTable.h"
#include "model/Participant.h"
#include "output/CellTexts.h"
#include "output/GridColumns.h"
#include "output/PdfWriter.h"

namespace vivure {
namespace {

// A4 in points; landscape swaps them.
constexpr double kA4Short = 595;
constexpr double kA4Long = 842;
constexpr double kPointsPerMm = 72.0 / 25.4;

// Margins the dialog's 0 stands for, and the most we take: larger ones
// would leave no room for a line.
constexpr int kDefaultMarginMm = 15;
constexpr int kDefaultDistanceMm = 5;
constexpr int kLargestMarginMm = 60;
constexpr int kLargestDistanceMm = 30;

// Everything is set in Courier: every character is 0.6 of the size wide, so
// a table row is one line of padded columns and its width is known exactly.
constexpr double kCharWidth = 0.6;
struct TextStyle {
    int font;
    int size;
    double leading;  // the height of the line's box; the baseline sits one size below its top
};
constexpr TextStyle kBody{pdf_font::kCourier, 9, 11.25};
constexpr TextStyle kBodyBold{pdf_font::kCourierBold, 9, 11.25};
constexpr TextStyle kHeading{pdf_font::kCourierBold, 12, 15};
constexpr TextStyle kMargin{pdf_font::kCourier, 8, 10};
constexpr TextStyle kMarginBold{pdf_font::kCourierBold, 8, 10};
// Between the header or footer line and its rule.
constexpr double kRuleGap = 2;

// Source characters per shown string: PdfText cuts at 255 bytes and an
// escape takes two.
constexpr std::size_t kShowPiece = 100;
constexpr std::size_t kLabelWidth = 16;
constexpr int32_t kFewestLanes = 3;
constexpr int32_t kPoolLengthStep = 25;

// The footer's QR code: at least 18 mm across, its modules no smaller than
// phones read from a sheet on the wall, and four modules of white round it.
constexpr double kQrSmallestSide = 18 * kPointsPerMm;
constexpr double kQrSmallestModule = 0.4 * kPointsPerMm;
constexpr int kQrQuietModules = 4;

std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

int MaxChars(double width, const TextStyle& style) {
    return std::max(1, static_cast<int>(width / (kCharWidth * style.size) + 1e-6));
}

double MarginPoints(int mm, int defaultMm, int largestMm) {
    return (mm <= 0 ? defaultMm : std::min(mm, largestMm)) * kPointsPerMm;
}

// Lines of at most width characters, broken at the last blank that allows
// it; the lines after the first start with indent blanks.
std::vector<std::string> WrapText(std::string_view text, std::size_t width, std::size_t indent = 0) {
    std::vector<std::string> lines;
    if (indent >= width) indent = 0;
    std::string prefix;
    do {
        const std::size_t room = width - prefix.size();
        std::size_t take = std::min(room, text.size());
        if (take < text.size()) {
            const std::size_t blank = text.substr(0, take + 1).find_last_of(' ');
            if (blank != std::string_view::npos && blank > 0) take = blank;
        }
        lines.push_back(prefix + std::string(text.substr(0, take)));
        text.remove_prefix(take);
        while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
        prefix.assign(indent, ' ');
    } while (!text.empty());
    return lines;
}

bool IsRightAligned(CellColumn::Value value) {
    using V = CellColumn::Value;
    return value != V::kBranch && value != V::kName && value != V::kFirstName && value != V::kNone;
}

bool IsIdentifying(CellColumn::Value value) {
    using V = CellColumn::Value;
    return value == V::kPlace || value == V::kName || value == V::kFirstName;
}

struct TableColumn {
    CellColumn cell;
    std::string heading;
    int width = 0;
    bool right = false;
};

// The grid's columns of an age class, each as wide as its longest text
// (heading included): the grid's widths in characters would leave most
// name columns half empty and turn most pages.
std::vector<TableColumn> GridTableColumns(const AgeClass& ageClass, bool individual) {
    std::vector<TableColumn> columns;
    for (const std::string& key : GridColumnKeys(ageClass, individual)) {
        TableColumn column;
        column.cell = CellColumnOfKey(key);
        column.heading = HeadingText(key);
        column.right = IsRightAligned(column.cell.value);
        column.width = static_cast<int>(column.heading.size());
        columns.push_back(std::move(column));
    }
    std::array<char, kCellTextRoom> room;
    for (int i = 0; i < ageClass.Count(); ++i)
        for (TableColumn& column : columns) {
            const char* end = PutParticipantCellText(room.data(), *ageClass.ParticipantAt(i), column.cell);
            column.width = std::max(column.width, static_cast<int>(end - room.data()));
        }
    return columns;
}

int LineWidth(const std::vector<TableColumn>& columns, const std::vector<int>& chosen) {
    int width = chosen.empty() ? 0 : static_cast<int>(chosen.size()) - 1;
    for (const int c : chosen) width += columns[static_cast<std::size_t>(c)].width;
    return width;
}

// The columns split into tables of at most maxChars: a discipline's five
// columns stay together where they can, and every table after the first
// begins with the place and the names, so that its rows can be told apart.
std::vector<std::vector<int>> SplitColumns(const std::vector<TableColumn>& columns, int maxChars) {
    std::vector<std::vector<int>> units;
    for (std::size_t c = 0; c < columns.size(); ++c) {
        const int discipline = columns[c].cell.discipline;
        if (discipline != 0 && !units.empty() &&
            columns[static_cast<std::size_t>(units.back().back())].cell.discipline == discipline)
            units.back().push_back(static_cast<int>(c));
        else
            units.push_back({static_cast<int>(c)});
    }
    std::vector<int> identifying;
    for (std::size_t c = 0; c < columns.size(); ++c)
        if (IsIdentifying(columns[c].cell.value)) identifying.push_back(static_cast<int>(c));

    std::vector<std::vector<int>> tables;
    std::size_t next = 0;
    bool withIdentifying = false;
    while (next < units.size()) {
        std::vector<int> table = withIdentifying ? identifying : std::vector<int>{};
        const std::size_t fixed = table.size();
        while (next < units.size()) {
            std::vector<int> tried = table;
            tried.insert(tried.end(), units[next].begin(), units[next].end());
            if (LineWidth(columns, tried) > maxChars) break;
            table = std::move(tried);
            ++next;
        }
        if (table.size() == fixed) {
            if (fixed > 0) {
                withIdentifying = false;  // no room beside them: this table goes without
                continue;
            }
            // Not even the unit alone fits: its columns one by one, the first always.
            const std::vector<int> unit = units[next];
            units.erase(units.begin() + static_cast<std::ptrdiff_t>(next));
            for (auto c = unit.rbegin(); c != unit.rend(); ++c)
                units.insert(units.begin() + static_cast<std::ptrdiff_t>(next), std::vector<int>{*c});
            table.push_back(units[next++].front());
        }
        tables.push_back(std::move(table));
        withIdentifying = !identifying.empty();
    }
    return tables;
}

void AppendCell(std::string& line, std::string_view text, const TableColumn& column) {
    const std::size_t pad = static_cast<std::size_t>(column.width) > text.size()
                                ? static_cast<std::size_t>(column.width) - text.size()
                                : 0;
    if (column.right) line.append(pad, ' ');
    line += text;
    if (!column.right) line.append(pad, ' ');
}

std::string ScoringText(const DisciplineView& d) {
    switch (d.Kind()) {
        case scoring_kind::kCurve: return "Punktkurve, 1000 Punkte bei " + RaceTimeText(d.Value(1));
        case scoring_kind::kLinear: {
            const int32_t step = d.Value(2);
            char stepText[32];
            std::snprintf(stepText, sizeof stepText, "%s%d,%03d s", step < 0 ? "-" : "", std::abs(step / 1000),
                          std::abs(step % 1000));
            return "linear, Grundpunkte " + PointsText(d.Value(1), 2) + ", Zeitschritt " + stepText;
        }
        case scoring_kind::kFormula: return "Formel " + d.Formula();
        default: return "unbekannt (" + IntegerText(d.Kind()) + ")";
    }
}

std::string RecordText(const RecordEntryView& entry) {
    if (entry.RecordTime() == 0) return "keiner bekannt";
    std::string text = RaceTimeText(entry.RecordTime());
    if (entry.RecordPenalty() != 0) text += ", Abzug " + PenaltyText(entry.RecordPenalty());
    return text;
}

// The QR codes of a layout: of the site for pages without an age class, of
// its page for the first age class on a page; all drawn at the same size.
// Making a code takes a while (libqrencode tries every mask): only those
// some page shows are made, once the pages are known.
class FooterCodes {
public:
    // The addresses, and the size from the longest and the shortest of them;
    // false when a code could not be made.
    bool Plan(const Competition& competition, const std::vector<int>& printed, const std::string& siteAddress) {
        const std::vector<std::string> pageNames = AgeClassPageNames(competition);
        addresses_.emplace_back(-1, siteAddress);
        for (const int position : printed)
            addresses_.emplace_back(position,
                                    SitePageAddress(siteAddress, pageNames[static_cast<std::size_t>(position)]));
        const auto byLength = [](const auto& a, const auto& b) { return a.second.size() < b.second.size(); };
        const auto most = std::max_element(addresses_.begin(), addresses_.end(), byLength);
        const auto fewest = std::min_element(addresses_.begin(), addresses_.end(), byLength);
        // Sizes, not pointers: a code made after another may move it.
        const QrCode* code = Code(most->first, most->second);
        if (code == nullptr) return false;
        const int mostModules = code->size;
        code = Code(fewest->first, fewest->second);
        if (code == nullptr) return false;
        side_ = std::max(kQrSmallestSide, mostModules * kQrSmallestModule);
        quiet_ = kQrQuietModules * side_ / code->size;
        return true;
    }
    // The codes of the pages' age classes (-1: the site).
    bool Make(const std::vector<int>& pageClasses) {
        const auto shown = [&](int position) {
            return std::find(pageClasses.begin(), pageClasses.end(), position) != pageClasses.end();
        };
        for (const auto& [position, address] : addresses_)
            if (shown(position) && Code(position, address) == nullptr) return false;
        // Those the size was taken from, where no page shows them, are left out.
        std::erase_if(codes_, [&](const auto& code) { return !shown(code.first); });
        return true;
    }
    bool Empty() const { return addresses_.empty(); }
    double Side() const { return side_; }
    double Quiet() const { return quiet_; }

    // Each code once, as a form of filled squares, its lower left corner at
    // the origin; Show draws the one of the age class.
    std::vector<PdfForm> Forms() const {
        std::vector<PdfForm> forms;
        for (const auto& [position, code] : codes_) {
            // In module units, rows counted from the bottom, scaled to the side.
            const std::string scale = Number(side_ / code.size);
            PdfForm form{side_, side_, "0 g " + scale + " 0 0 " + scale + " 0 0 cm\n"};
            for (const QrRun& run : code.runs) {
                form.content += std::to_string(run.x);
                form.content += ' ';
                form.content += std::to_string(code.size - 1 - run.y);
                form.content += ' ';
                form.content += std::to_string(run.length);
                form.content += " 1 re\n";
            }
            form.content += "f\n";
            forms.push_back(std::move(form));
        }
        return forms;
    }
    void Show(std::string& out, int position, double x, double y) const {
        for (std::size_t k = 0; k < codes_.size(); ++k)
            if (codes_[k].first == position)
                out += "q 1 0 0 1 " + Number(x) + " " + Number(y) + " cm /X" + std::to_string(k + 1) + " Do Q\n";
    }

private:
    const QrCode* Find(int position) const {
        for (const auto& [at, code] : codes_)
            if (at == position) return &code;
        return nullptr;
    }
    // The code of the age class, made at the first call; none when it cannot be made.
    const QrCode* Code(int position, const std::string& address) {
        if (const QrCode* made = Find(position)) return made;
        std::optional<QrCode> code = QrCodeOf(address);
        if (!code) return nullptr;
        codes_.emplace_back(position, std::move(*code));
        return &codes_.back().second;
    }
    std::vector<std::pair<int, std::string>> addresses_;
    std::vector<std::pair<int, QrCode>> codes_;
    double side_ = 0;
    double quiet_ = 0;
};

class Layout {
public:
    Layout(const Competition& competition, const PrintLayoutOptions& options)
        : competition_(competition), options_(options), printed_(PrintedAgeClasses(competition, options)) {
        for (const int position : printed_)
            tables_.push_back(GridTableColumns(*competition_.AgeClassAt(position), competition_.IsIndividual()));
        if (options_.WithFooter && !options_.SiteAddress.empty() &&
            !codes_.Plan(competition_, printed_, options_.SiteAddress)) {
            codesFailed_ = true;
            codes_ = FooterCodes();
        }
        SetGeometry(false);
        // Landscape only when a table would not fit across a portrait page.
        for (const auto& columns : tables_) {
            std::vector<int> all(columns.size());
            for (std::size_t c = 0; c < all.size(); ++c) all[c] = static_cast<int>(c);
            if (LineWidth(columns, all) > MaxChars(right_ - left_, kBody)) landscape_ = true;
        }
        if (landscape_) SetGeometry(true);
    }

    // False when the QR codes asked for could not be made (the layout goes without).
    bool Complete() const { return !codesFailed_; }

    void Run(Stream& stream, const PdfDocumentInfo& info) {
        Body();
        if (pages_.empty()) {
            pages_.emplace_back();
            pageClasses_.push_back(-1);
        }
        if (!codes_.Empty() && !codes_.Make(pageClasses_)) codesFailed_ = true;
        PdfWriter writer(stream, info, codes_.Forms());
        if (landscape_) writer.SetPageSize(static_cast<int64_t>(kA4Long), static_cast<int64_t>(kA4Short));
        for (std::size_t p = 0; p < pages_.size(); ++p) {
            writer.BeginPage();
            writer.WriteRaw(MarginContent(static_cast<int>(p) + 1, static_cast<int>(pages_.size())));
            writer.WriteRaw(pages_[p]);
            writer.WriteLine("ET");
            writer.EndPage();
        }
        writer.Finish();
    }

private:
    void SetGeometry(bool landscape) {
        width_ = landscape ? kA4Long : kA4Short;
        height_ = landscape ? kA4Short : kA4Long;
        const PrintMargins& m = options_.Margins;
        left_ = MarginPoints(m.Left, kDefaultMarginMm, kLargestMarginMm);
        right_ = width_ - MarginPoints(m.Right, kDefaultMarginMm, kLargestMarginMm);
        top_ = height_ - MarginPoints(m.Top, kDefaultMarginMm, kLargestMarginMm);
        bottom_ = MarginPoints(m.Bottom, kDefaultMarginMm, kLargestMarginMm);
        bodyTop_ = top_;
        if (options_.WithPrintHeader)
            bodyTop_ -= kMargin.leading + MarginPoints(m.HeaderDistance, kDefaultDistanceMm, kLargestDistanceMm);
        bodyBottom_ = bottom_;
        if (options_.WithFooter)
            bodyBottom_ += FooterHeight() + MarginPoints(m.FooterDistance, kDefaultDistanceMm, kLargestDistanceMm);
    }

    // From the bottom margin to the footer's rule, less its gap: one line, or
    // the QR code with the white above it.
    double FooterHeight() const { return codes_.Empty() ? kMargin.leading : codes_.Side() + codes_.Quiet() - kRuleGap; }

    // Header and footer of page n of count: the rules, then the text object
    // that the page's body continues.
    std::string MarginContent(int n, int count) {
        std::string out;
        const std::string from = Number(left_);
        const std::string to = Number(right_);
        if (options_.WithPrintHeader) {
            const double rule = top_ - kMargin.leading - std::min(kRuleGap, (top_ - kMargin.leading - bodyTop_) / 2);
            out += "0.5 w " + from + " " + Number(rule) + " m " + to + " " + Number(rule) + " l S\n";
        }
        if (options_.WithFooter) {
            const double lineTop = bottom_ + FooterHeight();
            const double rule = lineTop + std::min(kRuleGap, (bodyBottom_ - lineTop) / 2);
            out += "0.5 w " + from + " " + Number(rule) + " m " + to + " " + Number(rule) + " l S\n";
            if (!codes_.Empty())
                codes_.Show(out, pageClasses_[static_cast<std::size_t>(n - 1)], right_ - codes_.Side(), bottom_);
        }
        out += "BT\n";
        font_ = 0;
        const std::size_t room = static_cast<std::size_t>(MaxChars(right_ - left_, kMargin));
        if (options_.WithPrintHeader) {
            const std::string title = competition_.Title();
            std::string text = options_.HeaderText;
            text.resize(
                std::min(text.size(), std::max(room / 2, room > title.size() + 2 ? room - title.size() - 2 : 0)));
            const std::size_t reserved = text.empty() ? 0 : text.size() + 2;
            const std::size_t titleRoom = room > reserved ? room - reserved : 0;
            const double baseline = top_ - kMargin.size;
            Put(out, kMarginBold, left_, baseline, std::string_view(title).substr(0, titleRoom));
            Put(out, kMargin, right_ - static_cast<double>(text.size()) * kCharWidth * kMargin.size, baseline, text);
        }
        if (options_.WithFooter) {
            const std::string when = options_.PrintedDate + " " + options_.PrintedTime;
            const std::string page = "Seite " + IntegerText(n) + " von " + IntegerText(count);
            const double baseline = bottom_ + kMargin.leading - kMargin.size;
            const double charWidth = kCharWidth * kMargin.size;
            // The texts end left of the QR code and its white.
            const double textRight = codes_.Empty() ? right_ : right_ - codes_.Side() - codes_.Quiet();
            const std::size_t footerRoom = static_cast<std::size_t>(MaxChars(textRight - left_, kMargin));
            const std::size_t used = when.size() + page.size() + 4;
            std::string text = options_.FooterText;
            text.resize(std::min(text.size(), footerRoom > used ? footerRoom - used : 0));
            Put(out, kMargin, left_, baseline, std::string_view(when).substr(0, footerRoom));
            if (!text.empty()) {
                // Centred on the page where the footerRoom beside date and page allows.
                const double centred = (width_ - static_cast<double>(text.size()) * charWidth) / 2;
                const double lowest = left_ + static_cast<double>(when.size() + 2) * charWidth;
                const double highest = textRight - static_cast<double>(page.size() + 2 + text.size()) * charWidth;
                Put(out, kMargin, std::clamp(centred, lowest, std::max(lowest, highest)), baseline, text);
            }
            if (page.size() <= footerRoom)
                Put(out, kMargin, textRight - static_cast<double>(page.size()) * charWidth, baseline, page);
        }
        return out;
    }

    // One line of text at a baseline, in the style's font.
    void Put(std::string& out, const TextStyle& style, double x, double baseline, std::string_view text) {
        if (text.empty()) return;
        if (font_ != style.font || size_ != style.size) {
            out += FontOperator(style.font, style.size);
            out += '\n';
            font_ = style.font;
            size_ = style.size;
        }
        out += "1 0 0 1 ";
        out += Number(x);
        out += ' ';
        out += Number(baseline);
        out += " Tm\n";
        for (std::size_t at = 0; at < text.size(); at += kShowPiece) {
            out += '(';
            out += PdfText(text.substr(at, kShowPiece));
            out += ") Tj\n";
        }
    }

    // Inside an age class every new page names it first, wherever the break
    // falls: in its disciplines, before or between its tables, in a table.
    void NewPage() {
        pages_.emplace_back();
        pageClasses_.push_back(-1);
        cursor_ = bodyTop_;
        pageEmpty_ = true;
        font_ = 0;
        if (!continued_.empty()) Lines(kBodyBold, continued_);
    }

    bool Fits(double height) const { return !pages_.empty() && cursor_ - height >= bodyBottom_ - 1e-6; }

    // Room for height below the cursor, on a new page if this one is full.
    void NeedRoom(double height) {
        if (pages_.empty() || (!Fits(height) && !pageEmpty_)) NewPage();
    }

    void Line(const TextStyle& style, std::string_view text) {
        NeedRoom(style.leading);
        Put(pages_.back(), style, left_, cursor_ - style.size, text);
        if (pageClasses_.back() < 0) pageClasses_.back() = current_;
        cursor_ -= style.leading;
        pageEmpty_ = false;
    }

    void Lines(const TextStyle& style, std::string_view text, std::size_t indent = 0) {
        for (const std::string& line :
             WrapText(text, static_cast<std::size_t>(MaxChars(right_ - left_, style)), indent))
            Line(style, line);
    }

    // A blank line between blocks; none at the top of a page.
    void Gap() {
        if (pageEmpty_ || pages_.empty()) return;
        if (Fits(kBody.leading))
            cursor_ -= kBody.leading;
        else
            NewPage();
    }

    void StartBlock(bool newPage) {
        if (newPage && !pages_.empty() && !pageEmpty_) NewPage();
        Gap();
    }

    void Body() {
        if (options_.WithCompetitionData) CompetitionData();
        for (std::size_t k = 0; k < printed_.size(); ++k) {
            current_ = printed_[k];
            AgeClassBlock(printed_[k], tables_[k]);
        }
        current_ = -1;
        if (options_.WithBranches) BranchesBlock();
    }

    void Labelled(const char* label, std::string_view value) {
        std::string text = PadRight(label, static_cast<int>(kLabelWidth));
        text += value;
        Lines(kBody, text, kLabelWidth);
    }

    void CompetitionData() {
        StartBlock(false);
        NeedRoom(kHeading.leading + kBody.leading);
        Lines(kHeading, "Wettkampfdaten");
        Labelled("Titel:", competition_.Title());
        Labelled("Art:", competition_.IsIndividual() ? "Einzelwettbewerb" : "Mannschaftswettbewerb");
        Labelled("Veranstalter:", competition_.Organiser());
        Labelled("Ausrichter:", competition_.Host());
        Labelled("Datum:", competition_.DateText());
        Labelled("Austragungsort:", competition_.Venue());
        const int32_t lanes = int32_t{competition_.LanesIndex()} + kFewestLanes;
        const int32_t poolLength = kPoolLengthStep * (int32_t{competition_.PoolLengthIndex()} + 1);
        Labelled(
            "Beckengr\x94\xE1"
            "e:",
            IntegerText(lanes) + " x " + IntegerText(poolLength) + "m Bahnen");
    }

    void Disciplines(const AgeClass& ageClass) {
        for (int n = 1; n <= ageClass.UsedDisciplineCount(); ++n) {
            const DisciplineView d = ageClass.Discipline(n);
            Lines(kBodyBold, "Disziplin " + IntegerText(n) + ": " + d.Name(), 4);
            Labelled("    Wertung:", ScoringText(d));
            Labelled("    Rekord:", RecordText(ageClass.Entry(n)));
        }
        if (ageClass.HasHlw()) Lines(kBodyBold, "HLW: Herz-Lungen-Wiederbelebung");
    }

    void AgeClassBlock(int position, const std::vector<TableColumn>& columns) {
        const AgeClass& ageClass = *competition_.AgeClassAt(position);
        StartBlock(options_.AgeClassNewPage);
        // The heading stays with the table's first rows.
        NeedRoom(kHeading.leading + 3 * kBody.leading);
        Lines(kHeading, "Altersklasse " + ageClass.Name());
        Line(kBody,
             "Jahrg\x84nge " + IntegerText(ageClass.BirthYearFrom()) + " - " + IntegerText(ageClass.BirthYearTo()));
        continued_ = "Altersklasse " + ageClass.Name() + " (Fortsetzung)";
        if (options_.WithDisciplines) Disciplines(ageClass);
        for (const std::vector<int>& table : SplitColumns(columns, MaxChars(right_ - left_, kBody))) {
            Gap();
            Table(ageClass, columns, table);
        }
        continued_.clear();
    }

    void TableHeading(const std::vector<TableColumn>& columns, const std::vector<int>& table) {
        row_.clear();
        for (std::size_t c = 0; c < table.size(); ++c) {
            if (c > 0) row_ += ' ';
            const TableColumn& column = columns[static_cast<std::size_t>(table[c])];
            AppendCell(row_, column.heading, column);
        }
        Line(kBodyBold, row_);
    }

    // A page break inside the table repeats the name (NewPage) and the heading row.
    void Table(const AgeClass& ageClass, const std::vector<TableColumn>& columns, const std::vector<int>& table) {
        NeedRoom(2 * kBody.leading);
        TableHeading(columns, table);
        std::array<char, kCellTextRoom> room;
        for (int i = 0; i < ageClass.Count(); ++i) {
            if (!Fits(kBody.leading)) {
                NewPage();
                TableHeading(columns, table);
            }
            row_.clear();
            const Participant& participant = *ageClass.ParticipantAt(i);
            for (std::size_t c = 0; c < table.size(); ++c) {
                if (c > 0) row_ += ' ';
                const TableColumn& column = columns[static_cast<std::size_t>(table[c])];
                const char* end = PutParticipantCellText(room.data(), participant, column.cell);
                AppendCell(row_, std::string_view(room.data(), static_cast<std::size_t>(end - room.data())), column);
            }
            Line(kBody, row_);
        }
    }

    void BranchesBlock() {
        StartBlock(options_.BranchesNewPage);
        NeedRoom(kHeading.leading + 2 * kBody.leading);
        Lines(kHeading, "Teilnehmende Gliederungen");
        const std::unique_ptr<BranchCollection> branches = MedalTableOf(competition_);
        if (branches->Count() == 0) {
            Line(kBody, "keine");
            return;
        }
        const std::string heading = MedalTableLine(*branches, 0);
        Lines(kBodyBold, heading);
        for (int b = 1; b <= branches->Count(); ++b) {
            if (!Fits(kBody.leading)) {
                NewPage();
                Lines(kBodyBold, heading);
            }
            Lines(kBody, MedalTableLine(*branches, b));
        }
    }

    const Competition& competition_;
    const PrintLayoutOptions& options_;
    const std::vector<int> printed_;
    std::vector<std::vector<TableColumn>> tables_;  // one per printed age class
    bool landscape_ = false;
    double width_ = 0, height_ = 0;
    double left_ = 0, right_ = 0, top_ = 0, bottom_ = 0;  // the margins' edges
    double bodyTop_ = 0, bodyBottom_ = 0;
    std::vector<std::string> pages_;  // the body of each page, inside its text object
    double cursor_ = 0;               // the top of the next line's box
    bool pageEmpty_ = true;
    std::string continued_;    // the name line of the age class being laid out
    int font_ = 0, size_ = 0;  // the font set last in the text object being written
    std::string row_;          // reused for every table row
    FooterCodes codes_;        // none without a site address or a footer
    bool codesFailed_ = false;
    std::vector<int> pageClasses_;  // per page the first age class on it, or -1
    int current_ = -1;              // the age class being laid out
};

}  // namespace

std::vector<int> PrintedAgeClasses(const Competition& competition, const PrintLayoutOptions& options) {
    std::vector<int> positions;
    for (int k = 0; k < competition.Count(); ++k) {
        const AgeClass& ageClass = *competition.AgeClassAt(k);
        const bool chosen = options.AllAgeClasses ? ageClass.Count() > 0
                            : options.AgeClassPosition >= 0
                                ? k == options.AgeClassPosition
                                : std::find(options.AgeClassNames.begin(), options.AgeClassNames.end(),
                                            ageClass.NameView()) != options.AgeClassNames.end();
        const bool among = !options.OnlyPositions ||
                           std::find(options.OnlyPositions->begin(), options.OnlyPositions->end(), k) !=
                               options.OnlyPositions->end();
        if (chosen && among) positions.push_back(k);
    }
    return positions;
}

bool HasAgeClassNamed(const Competition& competition, std::string_view name) {
    for (int k = 0; k < competition.Count(); ++k)
        if (competition.AgeClassAt(k)->NameView() == name) return true;
    return false;
}

bool ExportPrintLayout(const Competition& competition, Stream& stream, const PrintLayoutOptions& options,
                       const PdfDocumentInfo& info) {
    Layout layout(competition, options);
    layout.Run(stream, info);
    return layout.Complete();
}

std::vector<uint8_t> PrintLayoutPdf(const Competition& competition, const PrintLayoutOptions& options,
                                    const PdfDocumentInfo& info) {
    MemoryStream stream;
    ExportPrintLayout(competition, stream, options, info);
    return stream.Bytes();
}

std::optional<int64_t> SourceDateEpoch() {
    const char* value = std::getenv("SOURCE_DATE_EPOCH");
    if (value == nullptr || *value == '\0') return std::nullopt;
    for (const char* c = value; *c != '\0'; ++c)
        if (*c < '0' || *c > '9') return std::nullopt;
    errno = 0;
    const long long seconds = std::strtoll(value, nullptr, 10);
    if (errno != 0) return std::nullopt;
    return seconds;
}

void SetPrintTime(PrintLayoutOptions& options, int64_t seconds, bool utc) {
    const auto moment = static_cast<std::time_t>(seconds);
    std::tm parts{};
    if ((utc ? gmtime_r(&moment, &parts) : localtime_r(&moment, &parts)) == nullptr) parts = std::tm{};
    char date[48];
    char time[32];
    std::snprintf(date, sizeof date, "%02d.%02d.%04d", parts.tm_mday, parts.tm_mon + 1, parts.tm_year + 1900);
    std::snprintf(time, sizeof time, "%02d:%02d", parts.tm_hour, parts.tm_min);
    options.PrintedDate = date;
    options.PrintedTime = time;
}

void SetPrintTime(PrintLayoutOptions& options) {
    if (const std::optional<int64_t> fixed = SourceDateEpoch())
        SetPrintTime(options, *fixed, true);
    else
        SetPrintTime(options, static_cast<int64_t>(std::time(nullptr)), false);
}

}  // namespace vivure
