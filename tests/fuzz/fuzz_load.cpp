// The whole load path from bytes: signature recognition, the current reader
// and the legacy importers, recomputation (formulas included). A loaded
// competition must save and load again and keep its order of exact ties
// from the second load on (their order swaps at each load); then the output
// the input chooses is written with the options it chooses (LoadInput.h)
// and checked: a PDF's cross references, objects and stream lengths, the
// JSON document, the web site's names, references and every cell of its
// tables as the grid shows it.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "LoadInput.h"
#include "exports/CertificateSelection.h"
#include "exports/ExportText.h"
#include "exports/JsonText.h"
#include "exports/PrintDigests.h"
#include "exports/PrintLayout.h"
#include "exports/WebBranches.h"
#include "exports/WebPageNames.h"
#include "exports/WebPublishedVersion.h"
#include "exports/WebSite.h"
#include "exports/WebTimestamp.h"
#include "files/ExportDispatch.h"
#include "files/LXFile.h"
#include "files/ResultFileWriter.h"
#include "formula/FormulaScoring.h"
#include "foundation/Hooks.h"
#include "foundation/MemoryStream.h"
#include "model/Branch.h"
#include "model/MedalTable.h"
#include "output/CellTexts.h"
#include "output/DbfWriter.h"
#include "output/ExportColumns.h"
#include "output/GridColumns.h"
#include "output/PdfWriter.h"

namespace {

using namespace vivure;
using fuzz::LoadInput;
using fuzz::ReadLoadInput;

constexpr std::size_t kLargestFile = 85000;

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

std::vector<uint8_t> Saved(const Competition& competition) {
    MemoryStream saved;
    WriteCompetition(competition, saved);
    Check(saved.GetStatus() == 0);
    return saved.Bytes();
}

std::unique_ptr<Competition> Loaded(const std::vector<uint8_t>& bytes) {
    MemoryStream stream(bytes);
    return LoadCompetitionFromStream(stream);
}

// Load, save, load, save ...: the saves after the second and the fourth load
// are the same, as every load reverses the order of exact ties.
void CheckRoundTrip(const Competition& competition) {
    const std::vector<uint8_t> first = Saved(competition);
    if (first.size() > kLargestFile) return;  // refused as too large, as it should be
    std::unique_ptr<Competition> second = Loaded(first);
    Check(second != nullptr);
    const std::vector<uint8_t> secondSave = Saved(*second);
    std::unique_ptr<Competition> third = Loaded(secondSave);
    Check(third != nullptr);
    std::unique_ptr<Competition> fourth = Loaded(Saved(*third));
    Check(fourth != nullptr);
    Check(Saved(*fourth) == secondSave);
}

// --- PDF -------------------------------------------------------------------

std::string_view At(const std::vector<uint8_t>& bytes, std::size_t offset) {
    if (offset > bytes.size()) return {};
    return std::string_view(reinterpret_cast<const char*>(bytes.data()) + offset, bytes.size() - offset);
}

// The decimal number at the start of text, its length in digits.
int64_t NumberAt(std::string_view text, std::size_t& digits) {
    int64_t value = 0;
    digits = 0;
    while (digits < text.size() && digits < 12 && text[digits] >= '0' && text[digits] <= '9')
        value = value * 10 + (text[digits++] - '0');
    return value;
}

// Every string of a page's content ends where it should: its parentheses
// are escaped or balanced, and no backslash escapes its end.
void CheckContentStrings(std::string_view content) {
    for (std::size_t i = 0; i < content.size(); ++i) {
        Check(content[i] != ')');
        if (content[i] != '(') continue;
        int depth = 1;
        while (depth > 0) {
            ++i;
            Check(i < content.size());
            if (content[i] == '\\') {
                ++i;
                Check(i < content.size());
            } else if (content[i] == '(') {
                ++depth;
            } else if (content[i] == ')') {
                --depth;
            }
        }
        Check(content.substr(i + 1).starts_with(" Tj\n"));
    }
}

// The cross-reference table names where every object starts; every page's
// content stream is as long as the object its length refers to says, and
// its strings are whole.
void CheckPdf(const std::vector<uint8_t>& bytes) {
    const std::string_view pdf = At(bytes, 0);
    Check(pdf.starts_with("%PDF-1.2"));
    Check(pdf.ends_with("%%EOF\n"));
    const std::size_t startxref = pdf.rfind("\nstartxref\n");
    Check(startxref != std::string_view::npos);
    std::size_t digits = 0;
    const auto xref = static_cast<std::size_t>(NumberAt(pdf.substr(startxref + 11), digits));
    Check(digits > 0 && xref < startxref);
    std::string_view table = pdf.substr(xref);
    Check(table.starts_with("xref\n0 "));
    const int64_t objects = NumberAt(table.substr(7), digits);
    Check(objects > 1 && table.substr(7 + digits).starts_with(" \n0000000000 65535 f \n"));
    table = table.substr(7 + digits + 22);
    std::vector<std::size_t> offsets(static_cast<std::size_t>(objects), 0);
    for (int64_t n = 1; n < objects; ++n) {
        const std::string_view entry = table.substr(0, 20);
        Check(entry.size() == 20 && entry.substr(10) == " 00000 n \n");
        offsets[static_cast<std::size_t>(n)] = static_cast<std::size_t>(NumberAt(entry, digits));
        Check(digits == 10);
        table = table.substr(20);
    }
    Check(table.starts_with("trailer\n<</Size " + std::to_string(objects) + "/"));
    for (int64_t n = 1; n < objects; ++n) {
        const std::size_t offset = offsets[static_cast<std::size_t>(n)];
        Check(offset > 0 && offset < xref);
        const std::string head = std::to_string(n) + " 0 obj";
        const std::string_view object = pdf.substr(offset);
        Check(object.starts_with(head));
        const std::string_view body = object.substr(head.size());
        if (!body.starts_with("<</Length ")) continue;
        const int64_t lengthObject = NumberAt(body.substr(10), digits);
        Check(digits > 0 && lengthObject > 0 && lengthObject < objects);
        const std::string_view dictionaryEnd = " 0 R>>stream\n";
        Check(body.substr(10 + digits).starts_with(dictionaryEnd));
        const std::size_t streamStart = offset + head.size() + 10 + digits + dictionaryEnd.size();
        const std::string lengthHead = std::to_string(lengthObject) + " 0 obj\n";
        const std::string_view lengthText = pdf.substr(offsets[static_cast<std::size_t>(lengthObject)]);
        Check(lengthText.starts_with(lengthHead));
        const int64_t length = NumberAt(lengthText.substr(lengthHead.size()), digits);
        Check(digits > 0 && lengthText.substr(lengthHead.size() + digits).starts_with("\nendobj\n"));
        Check(streamStart + static_cast<std::size_t>(length) <= xref);
        Check(pdf.substr(streamStart + static_cast<std::size_t>(length)).starts_with("endstream\nendobj\n"));
        CheckContentStrings(pdf.substr(streamStart, static_cast<std::size_t>(length)));
    }
}

// The writer itself, with the input's texts as the lines of a few pages in
// every font: the document it says it wrote is the one in the stream.
void CheckPdfWriter(const LoadInput& input) {
    const PrintLayoutOptions& print = input.options.Print;
    std::vector<std::string> lines = {print.HeaderText, print.FooterText, print.PrintedDate, print.PrintedTime,
                                      input.options.Html.HtmlBackgroundImage};
    lines.insert(lines.end(), input.ageClassTexts.begin(), input.ageClassTexts.end());
    MemoryStream out;
    PdfWriter writer(out, input.options.Pdf);
    const int pages = 1 + static_cast<int>(print.Margins.Top & 3);
    for (int page = 0; page < pages; ++page) {
        writer.BeginPage();
        for (int font = pdf_font::kCourier; font <= pdf_font::kSymbol; ++font) {
            writer.WriteLine("BT " + FontOperator(font, 6 + font));
            writer.WriteTextLine(lines[static_cast<std::size_t>(font + page) % lines.size()]);
            writer.WriteLine("ET");
        }
        writer.EndPage();
    }
    writer.Finish();
    Check(out.GetStatus() == 0 && writer.PageCount() == pages);
    Check(writer.Position() == static_cast<int64_t>(out.Bytes().size()));
    CheckPdf(out.Bytes());
}

// --- dBASE -----------------------------------------------------------------

uint32_t Little(const std::vector<uint8_t>& bytes, std::size_t at, std::size_t count) {
    uint32_t value = 0;
    for (std::size_t i = 0; i < count; ++i) value |= uint32_t{bytes[at + i]} << (8 * i);
    return value;
}

// The header has the layout of the export's fields, one record per
// participant follows, and nothing else.
void CheckDbf(const std::vector<uint8_t>& bytes, const Competition& competition) {
    std::vector<DbfField> fields;
    for (std::size_t c = 0; c < kExportColumnCount; ++c) {
        const ExportField field = ExportFieldAt(c, competition.IsIndividual());
        fields.push_back({field.name, field.type, field.length, field.decimals});
    }
    MemoryStream scratch;
    const DbfWriter layout(scratch, fields);
    Check(bytes.size() >= dbf_header::kDescriptors);
    uint32_t participants = 0;
    for (int a = 0; a < competition.Count(); ++a)
        participants += static_cast<uint32_t>(competition.AgeClassAt(a)->Count());
    const uint32_t headerLength = Little(bytes, dbf_header::kHeaderLength, 2);
    const uint32_t recordLength = Little(bytes, dbf_header::kRecordLength, 2);
    Check(Little(bytes, dbf_header::kRecordCount, 4) == participants);
    Check(headerLength == layout.HeaderLength() && recordLength == layout.RecordLength());
    Check((headerLength - dbf_header::kDescriptors - 1) / dbf_descriptor::kSize == layout.FieldCount());
    Check(bytes.size() == headerLength + std::size_t{participants} * recordLength);
    for (uint32_t r = 0; r < participants; ++r) Check(bytes[headerLength + r * recordLength] == ' ');
}

// --- Web site --------------------------------------------------------------

bool IsPlainPageName(const std::string& name) {
    if (!name.ends_with(".html") || name.size() == 5) return false;
    return std::all_of(name.begin(), name.end() - 5,
                       [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-'; });
}

// Every "&" begins one of the references the site writes.
void CheckReferences(std::string_view page) {
    static const std::string_view kReferences[] = {"&amp;", "&lt;", "&gt;", "&quot;", "&#39;"};
    for (std::size_t at = page.find('&'); at != std::string_view::npos; at = page.find('&', at + 1)) {
        const std::string_view rest = page.substr(at);
        Check(std::any_of(std::begin(kReferences), std::end(kReferences),
                          [&](std::string_view reference) { return rest.starts_with(reference); }));
    }
}

std::string Unescaped(std::string_view text) {
    static const std::pair<std::string_view, char> kReferences[] = {
        {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&#39;", '\''}};
    std::string plain;
    for (std::size_t i = 0; i < text.size();) {
        bool replaced = false;
        for (const auto& [reference, character] : kReferences) {
            if (text.substr(i).starts_with(reference)) {
                plain += character;
                i += reference.size();
                replaced = true;
                break;
            }
        }
        if (!replaced) plain += text[i++];
    }
    return plain;
}

// A cell's text: its own, or that of its one link; unescaped.
std::string CellText(std::string_view content) {
    if (content.starts_with("<a href=\"")) {
        const std::size_t open = content.find('>');
        Check(open != std::string_view::npos && content.ends_with("</a>") && open + 5 <= content.size());
        content = content.substr(open + 1, content.size() - open - 5);
    }
    Check(content.find('<') == std::string_view::npos);
    return Unescaped(content);
}

struct ResultsTable {
    std::vector<std::string> keys;  // as the headings name them, in the order they stand in the text
    std::vector<std::vector<std::string>> rows;
};

// The results table of a page: its headings' keys and each row of its body,
// a cell as its text between its tag and its end tag.
ResultsTable ResultsTableOf(std::string_view page) {
    const std::size_t start = page.find("<table class=\"ergebnis");
    Check(start != std::string_view::npos);
    const std::size_t end = page.find("</table>", start);
    Check(end != std::string_view::npos);
    const std::string_view table = page.substr(start, end - start);
    ResultsTable result;
    const std::size_t head = table.find("</thead>");
    Check(head != std::string_view::npos);
    constexpr std::string_view kKey = " data-key=\"";
    for (std::size_t at = table.find(kKey); at < head; at = table.find(kKey, at + 1)) {
        const std::size_t keyEnd = table.find('"', at + kKey.size());
        result.keys.push_back(Unescaped(table.substr(at + kKey.size(), keyEnd - at - kKey.size())));
    }
    std::set<std::string> ids;
    constexpr std::string_view kRow = "<tr data-id=\"";
    for (std::size_t row = table.find(kRow, head); row != std::string_view::npos; row = table.find(kRow, row + 1)) {
        const std::size_t idEnd = table.find('"', row + kRow.size());
        Check(ids.insert(std::string(table.substr(row + kRow.size(), idEnd - row - kRow.size()))).second);
        const std::size_t rowStart = idEnd + 2;
        const std::size_t rowEnd = table.find("</tr>", row);
        Check(rowEnd != std::string_view::npos && table[idEnd + 1] == '>');
        const std::string_view cells = table.substr(rowStart, rowEnd - rowStart);
        result.rows.emplace_back();
        for (std::size_t at = 0; at < cells.size();) {
            constexpr std::string_view kHeading = "<th scope=\"row\">";
            const bool heading = cells.substr(at).starts_with(kHeading);
            Check(heading || cells.substr(at).starts_with("<td>"));
            at += heading ? kHeading.size() : 4;
            const std::size_t cellEnd = cells.find(heading ? "</th>" : "</td>", at);
            Check(cellEnd != std::string_view::npos);
            result.rows.back().push_back(CellText(cells.substr(at, cellEnd - at)));
            at = cellEnd + 5;
        }
    }
    return result;
}

using Site = std::map<std::string, std::string>;

Site WebSite(const Competition& competition, const WebSiteOptions& options) {
    Site site;
    Check(ExportWebSite(
        competition,
        [&](const std::string& name, const std::function<bool(Stream&)>& content) {
            MemoryStream file;
            Check(site.count(name) == 0);
            if (!content(file) || file.GetStatus() != 0) return false;
            site[name] = std::string(file.Bytes().begin(), file.Bytes().end());
            return true;
        },
        options));
    return site;
}

// Every link and script of a page is a file of the site, or a place in the page.
void CheckLinks(std::string_view page, const std::map<std::string, std::string>& site) {
    for (const std::string_view attribute : {std::string_view(" href=\""), std::string_view(" src=\"")}) {
        for (std::size_t at = page.find(attribute); at != std::string_view::npos; at = page.find(attribute, at + 1)) {
            const std::size_t start = at + attribute.size();
            const std::size_t end = page.find('"', start);
            Check(end != std::string_view::npos);
            std::string_view target = page.substr(start, end - start);
            target = target.substr(0, target.find('#'));
            if (!target.empty()) Check(site.count(std::string(target)) == 1);
        }
    }
}

// The pages of the branches: names of their own, one for each branch code a
// participant carries, found by it.
void CheckBranchPages(const Competition& competition) {
    PageNamer names;
    std::set<std::string> taken;
    for (const std::string& page : AgeClassPageNames(competition)) taken.insert(names.Take(StemOfPage(page)));
    const std::unique_ptr<BranchCollection> medalTable = MedalTableOf(competition);
    const SiteBranches branches(competition, *medalTable, names);
    for (const SiteBranch& branch : branches.All()) {
        Check(IsPlainPageName(branch.page) && taken.insert(branch.page).second);
        Check(branches.Find(branch.code) == &branch);
    }
}

bool IsPlainFileName(const std::string& name) {
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0) return false;
    const std::string extension = name.substr(dot);
    if (extension != ".html" && extension != ".json" && extension != ".css" && extension != ".js") return false;
    return std::all_of(name.begin(), name.begin() + static_cast<std::ptrdiff_t>(dot),
                       [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-'; });
}

// Every file once under a plain name, the site's own files among them;
// every page of whole references, with a QR code exactly where the site
// has an address; every data file JSON; the table of every age class's page
// the grid's cells.
void CheckSiteFiles(const Competition& competition, const Site& site, const WebSiteOptions& options) {
    for (const char* file : {"index.html", "style.css", "tabelle.js", "ergebnisse.json", "stand.json"})
        Check(site.count(file) == 1);
    for (const auto& [name, content] : site) {
        Check(IsPlainFileName(name));
        if (name.ends_with(".json")) Check(nlohmann::json::accept(content));
        if (!name.ends_with(".html")) continue;
        CheckReferences(content);
        CheckLinks(content, site);
    }
    Check((site.at("index.html").find("<svg class=\"qr-code\"") != std::string::npos) == !options.SiteAddress.empty());
    CheckBranchPages(competition);
    const std::vector<std::string> pages = AgeClassPageNames(competition);
    Check(pages.size() == static_cast<std::size_t>(competition.Count()));
    for (int a = 0; a < competition.Count(); ++a) {
        const std::string& name = pages[static_cast<std::size_t>(a)];
        Check(IsPlainPageName(name) && name != "index.html");
        const AgeClass& ageClass = *competition.AgeClassAt(a);
        const ResultsTable table = ResultsTableOf(site.at(name));
        const std::vector<std::string> keys = GridColumnKeys(ageClass, competition.IsIndividual());
        // The headings of a discipline stand in a row of their own, below its name.
        Check(std::multiset<std::string>(table.keys.begin(), table.keys.end()) ==
              std::multiset<std::string>(keys.begin(), keys.end()));
        Check(table.rows.size() == static_cast<std::size_t>(ageClass.Count()));
        for (std::size_t r = 0; r < table.rows.size(); ++r) {
            Check(table.rows[r].size() == keys.size());
            for (std::size_t k = 0; k < keys.size(); ++k)
                Check(table.rows[r][k] == ExportText(AgeClassCellText(ageClass, static_cast<int>(r) + 1, keys[k])));
        }
    }
}

// The site, and the next version after it: what a version says it published
// is what its data files give back, and a version compared with one before
// (the same, or one of nothing) is a whole site too; the same one read from
// its files gives the same site as handed over. With SOURCE_DATE_EPOCH
// every page names its time, and the same input gives the same bytes.
void CheckWebSite(const Competition& competition, WebSiteOptions options, bool reproducible, bool afterNothing,
                  bool fromFiles) {
    std::shared_ptr<const PublishedVersion> published;
    options.Written = [&published](std::shared_ptr<const PublishedVersion> version) { published = std::move(version); };
    const Site site = WebSite(competition, options);
    CheckSiteFiles(competition, site, options);
    Check(published != nullptr);
    const SiteFileReader files = [&site](const std::string& name) {
        const auto file = site.find(name);
        return file == site.end() ? std::nullopt : std::optional<std::string>(file->second);
    };
    const std::shared_ptr<PublishedVersion> read = ReadPublishedVersion(files);
    Check(read != nullptr && read->results == published->results);
    WebSiteOptions next = options;
    next.Previous = afterNothing ? std::make_shared<const PublishedVersion>() : published;
    const Site nextSite = WebSite(competition, next);
    CheckSiteFiles(competition, nextSite, next);
    if (fromFiles && !afterNothing) {
        WebSiteOptions fromSite = options;
        fromSite.PreviousFiles = files;
        const Site afterRead = WebSite(competition, fromSite);
        CheckSiteFiles(competition, afterRead, fromSite);
        if (reproducible) Check(afterRead == nextSite);
    }
    if (reproducible) {
        Check(WebSite(competition, options) == site);
        const std::string stand = "<p>" + StandText(SiteTime()) + "</p>";
        for (const auto& [name, content] : site)
            if (name.ends_with(".html")) Check(content.find(stand) != std::string::npos);
    }
}

// The site's JSON strings of any text, also one with control characters,
// which no text of a file brings (they are replaced): what is UTF-8 reads
// back as itself, what is not is no JSON.
void CheckJsonStrings(const LoadInput& input) {
    std::vector<std::string> texts = {input.options.Print.HeaderText, input.options.Print.FooterText, input.epochText};
    texts.insert(texts.end(), input.ageClassTexts.begin(), input.ageClassTexts.end());
    for (const std::string& text : texts) {
        std::string json;
        AppendJsonString(json, text);
        bool utf8 = true;
        try {
            (void)nlohmann::json(text).dump();
        } catch (const nlohmann::json::exception&) {
            utf8 = false;
        }
        Check(nlohmann::json::accept(json) == utf8);
        if (utf8) Check(nlohmann::json::parse(json).get<std::string>() == text);
    }
}

// --- CSV -------------------------------------------------------------------

// RFC 4180 behind a byte-order mark: a heading and a row per participant,
// each of as many fields; no field a spreadsheet would take for a formula
// (a "-" begins only a number or a time).
void CheckCsv(const std::vector<uint8_t>& bytes, const Competition& competition) {
    const std::string_view csv = At(bytes, 0);
    Check(csv.starts_with("\xEF\xBB\xBF"));
    std::vector<std::vector<std::string>> records(1, std::vector<std::string>(1));
    bool quoted = false;
    for (std::size_t i = 3; i < csv.size(); ++i) {
        const char c = csv[i];
        std::string& field = records.back().back();
        if (quoted) {
            if (c != '"') {
                field += c;
            } else if (i + 1 < csv.size() && csv[i + 1] == '"') {
                field += '"';
                ++i;
            } else {
                quoted = false;
            }
        } else if (c == '"') {
            Check(field.empty());
            quoted = true;
        } else if (c == ',') {
            records.back().emplace_back();
        } else if (c == '\r') {
            Check(i + 1 < csv.size() && csv[i + 1] == '\n');
            ++i;
            if (i + 1 < csv.size()) records.emplace_back(1);
        } else {
            Check(c != '\n');
            field += c;
        }
    }
    Check(!quoted && csv.ends_with("\r\n"));
    int participants = 0;
    for (int a = 0; a < competition.Count(); ++a) participants += competition.AgeClassAt(a)->Count();
    Check(records.size() == static_cast<std::size_t>(participants) + 1);
    for (const auto& record : records) {
        Check(record.size() == records.front().size());
        for (const std::string& field : record) {
            Check(field.empty() || (field[0] != '=' && field[0] != '+' && field[0] != '@'));
            // Our own numbers and times (a damaged file's negative time shows its pieces' signs).
            if (!field.empty() && field[0] == '-')
                Check(field.find_first_not_of("0123456789:.-", 1) == std::string::npos);
        }
    }
}

// --- Certificates ----------------------------------------------------------

// Made exactly when someone has one, one page per certificate, from the
// built-in template whatever the names hold.
void CheckCertificates(Competition& competition, const ExportOptions& options) {
    const std::size_t chosen = SelectCertificates(competition, options.Certificates).size();
    MemoryStream out;
    Check(WriteFormat(save_format::kCertificates, competition, out, options) == (chosen > 0));
    if (chosen == 0) return;
    Check(out.GetStatus() == 0);
    const std::string_view pdf = At(out.Bytes(), 0);
    Check(pdf.starts_with("%PDF-"));
    const std::size_t pages = pdf.find("/Type /Pages");
    Check(pages != std::string_view::npos);
    const std::size_t count = pdf.find("/Count ", pages);
    Check(count != std::string_view::npos);
    std::size_t digits = 0;
    Check(NumberAt(pdf.substr(count + 7), digits) == static_cast<int64_t>(chosen));
}

// --- Print layout ----------------------------------------------------------

bool SameDigests(const PrintDigests& a, const PrintDigests& b) {
    if (a.competition != b.competition || a.ageClasses.size() != b.ageClasses.size()) return false;
    for (std::size_t k = 0; k < a.ageClasses.size(); ++k)
        if (a.ageClasses[k].name != b.ageClasses[k].name || a.ageClasses[k].rows != b.ageClasses[k].rows) return false;
    return true;
}

// A reprint of the age classes changed since a print: the digests read back
// as they were remembered, none changed against themselves, and the changed
// ones are positions of the competition in its order.
void ChooseChangedAgeClasses(LoadInput& input, const Competition& competition) {
    const PrintDigests now = PrintDigestsOf(competition);
    Check(now.ageClasses.size() == static_cast<std::size_t>(competition.Count()));
    const std::optional<PrintDigests> remembered = PrintDigestsFromText(PrintDigestsText(now));
    Check(remembered && SameDigests(*remembered, now));
    Check(ChangedAgeClasses(now, now).empty());
    std::optional<PrintDigests> before;
    if (input.digests == LoadInput::Digests::kOwn) before = now;
    if (input.digests == LoadInput::Digests::kText) before = PrintDigestsFromText(input.digestsText);
    if (!before) return;
    const std::vector<int> changed = ChangedAgeClasses(now, *before);
    for (std::size_t i = 0; i < changed.size(); ++i)
        Check(changed[i] >= 0 && changed[i] < competition.Count() && (i == 0 || changed[i - 1] < changed[i]));
    input.options.Print.OnlyPositions = changed;
}

void ChooseAgeClasses(LoadInput& input, const Competition& competition) {
    PrintLayoutOptions& print = input.options.Print;
    for (std::size_t n = 0; n < input.ageClassNumbers.size(); ++n) {
        const int number = input.ageClassNumbers[n];
        if (number < 0 || competition.Count() == 0) {
            print.AgeClassNames.push_back(input.ageClassTexts[n]);
            continue;
        }
        print.AgeClassNames.push_back(competition.AgeClassAt(number % competition.Count())->Name());
        Check(HasAgeClassNamed(competition, print.AgeClassNames.back()));
    }
    input.options.Certificates.AgeClassNames = print.AgeClassNames;
    ChooseChangedAgeClasses(input, competition);
    if (input.timeFromMoment) SetPrintTime(print, input.moment, input.utc);
    if (input.timeFromEnvironment) {
        SetPrintTime(print);
        // The converter's footer: the moment of SOURCE_DATE_EPOCH in UTC, where it holds one.
        if (const std::optional<int64_t> epoch = SourceDateEpoch()) {
            PrintLayoutOptions fixed;
            SetPrintTime(fixed, *epoch, true);
            Check(print.PrintedDate == fixed.PrintedDate && print.PrintedTime == fixed.PrintedTime);
        }
    }
    const std::vector<int> printed = PrintedAgeClasses(competition, print);
    for (std::size_t i = 0; i < printed.size(); ++i)
        Check(printed[i] >= 0 && printed[i] < competition.Count() && (i == 0 || printed[i - 1] < printed[i]));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vivure;
    using fuzz::LoadInput;
    // Messages are expected; each is cut to what a message holds.
    SetMessageHook([](const std::string& text) { Check(text.size() <= 255); });
    // The points of a formula must not come from an input before.
    ForgetScoredFormulas();
    LoadInput input = ReadLoadInput(data, size);
    if (input.epoch == LoadInput::Epoch::kUnset)
        ::unsetenv("SOURCE_DATE_EPOCH");
    else
        ::setenv("SOURCE_DATE_EPOCH", input.epochText.c_str(), 1);
    MemoryStream stream(std::vector<uint8_t>(input.file, input.file + input.fileSize));
    auto competition = LoadCompetitionFromStream(stream);
    if (!competition) return 0;
    CheckRoundTrip(*competition);
    ChooseAgeClasses(input, *competition);
    if (input.format == save_format::kWeb) {
        CheckJsonStrings(input);
        CheckWebSite(*competition, input.options.Web, input.epoch == LoadInput::Epoch::kNumber, input.nextAfterNothing,
                     input.nextFromFiles);
        return 0;
    }
    if (input.format == fuzz::kPdfWriter) {
        CheckPdfWriter(input);
        return 0;
    }
    if (input.format == save_format::kCertificates) {
        CheckCertificates(*competition, input.options);
        return 0;
    }
    MemoryStream out;
    // Every writer makes its output from any competition that loads.
    Check(WriteFormat(input.format, *competition, out, input.options));
    Check(out.GetStatus() == 0);
    if (input.format == save_format::kJson) Check(nlohmann::json::accept(out.Bytes().begin(), out.Bytes().end()));
    if (input.format == save_format::kPdf || input.format == save_format::kPrint) CheckPdf(out.Bytes());
    if (input.format == save_format::kDbf) CheckDbf(out.Bytes(), *competition);
    if (input.format == save_format::kCsv) CheckCsv(out.Bytes(), *competition);
    return 0;
}
