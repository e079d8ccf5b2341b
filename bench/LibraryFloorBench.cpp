// What the XLSX and JSON exports of a result file close to 85000 bytes
// cost in their libraries alone, against the whole export and the Excel
// export, into memory:
// - XLSX: the library calls of one export, recorded, then replayed straight
//   into libxlsxwriter (with its file read back, as the export must): the
//   same workbook, byte for byte, with no work of ours;
// - JSON: nlohmann-json's dump() of the whole document as a tree, and its
//   dump() of each value alone that a writer of the text as it goes would
//   hand it (the numbers with a fraction and the texts from the file).
// Every round runs each piece once; times are the median of the rounds,
// the ratios the median of each round's.
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "BigCompetition.h"
#include "Timing.h"
#include "exports/PrivateTempFile.h"
#include "exports/XlsxLibrary.h"
#include "files/ExportDispatch.h"
#include "foundation/MemoryStream.h"

namespace {

using vivure::bench::Median;

// Each call uses a new stream and default options, so the byte comparisons in main and the timed
// exports all go through the same path.
std::vector<uint8_t> Exported(vivure::Competition& competition, int format) {
    vivure::MemoryStream out;
    vivure::WriteFormat(format, competition, out, {});
    return out.Bytes();
}

// One library call of the export, its workbook objects by number.
struct XlsxCall {
    // The kind decides which of the fields below carry a value; the rest keep their defaults. A
    // new library call in the export needs a kind here, a replacement in Record and a case in
    // Replayed, or the replay no longer matches the export.
    enum class Kind {
        kFormat,
        kNumFormat,
        kBold,
        kFontSize,
        kBottom,
        kSheet,
        kProperties,
        kText,
        kNumber,
        kColumn,
        kFreeze,
        kAutofilter,
        kAlign,
        kLandscape,
        kPaper,
        kFitToPages,
        kRepeatRows
    };
    Kind kind;
    // Stays -1 for kFormat and kSheet, which create an object: its number is its position among
    // the formats or sheets created so far, in the recording and in the replay alike.
    int object = -1;  // the sheet, or the format being set up
    int format = -1;  // the cell's or the column's format; -1 for none
    // For kRepeatRows, row and lastRow hold the first and last repeated row; for kFreeze, row and
    // column hold the split position.
    uint32_t row = 0;
    uint32_t lastRow = 0;
    // For kFitToPages, column and lastColumn hold the pages wide and the pages high instead of
    // columns.
    uint16_t column = 0;
    uint16_t lastColumn = 0;
    double number = 0;  // also a font size, a border style, a column width
    // Number format, sheet name, document title or cell text, depending on the kind. It is a copy,
    // because the caller's pointer need not outlive the recorded call.
    std::string text{};
    std::string author{};
    std::time_t created = 0;
};

// The calls of one export, recorded by swapping the loaded library's
// functions for ones that note each call and pass it on.
class XlsxRecorder {
public:
    // Works only because the export calls the library through the same table that Xlsx() returns.
    // The replacements must convert to plain C function pointers, so the lambdas capture nothing
    // and all recording state is static. Functions that are not replaced here go straight to the
    // library and leave no entry.
    static std::vector<XlsxCall> Record(vivure::Competition& competition) {
        auto& library = const_cast<vivure::XlsxLibrary&>(*vivure::Xlsx());
        // The copy must be taken before the first replacement: each lambda forwards through
        // original_, and a copy taken later would make a replacement call itself.
        original_ = library;
        calls_.clear();
        sheets_.clear();
        formats_.clear();
        // The library is called first because its returned pointer has to be in formats_ before
        // any later call can look it up. The third format created gets number 2, and the third
        // kFormat entry of the replay creates it again.
        library.workbook_add_format = [](lxw_workbook* book) {
            lxw_format* format = original_.workbook_add_format(book);
            formats_.push_back(format);
            Note({.kind = XlsxCall::Kind::kFormat});
            return format;
        };
        library.format_set_num_format = [](lxw_format* format, const char* text) {
            original_.format_set_num_format(format, text);
            Note({.kind = XlsxCall::Kind::kNumFormat, .object = FormatIndex(format), .text = text});
        };
        library.format_set_bold = [](lxw_format* format) {
            original_.format_set_bold(format);
            Note({.kind = XlsxCall::Kind::kBold, .object = FormatIndex(format)});
        };
        library.format_set_font_size = [](lxw_format* format, double size) {
            original_.format_set_font_size(format, size);
            Note({.kind = XlsxCall::Kind::kFontSize, .object = FormatIndex(format), .number = size});
        };
        library.format_set_bottom = [](lxw_format* format, uint8_t style) {
            original_.format_set_bottom(format, style);
            Note(
                {.kind = XlsxCall::Kind::kBottom, .object = FormatIndex(format), .number = static_cast<double>(style)});
        };
        // As with formats, the new sheet is registered under the next number before the export can
        // write to it.
        library.workbook_add_worksheet = [](lxw_workbook* book, const char* name) {
            lxw_worksheet* sheet = original_.workbook_add_worksheet(book, name);
            sheets_.push_back(sheet);
            Note({.kind = XlsxCall::Kind::kSheet, .text = name});
            return sheet;
        };
        // Only the title, the author and the creation time are kept. Both texts are turned into
        // strings here, so the export must set them to non-null pointers.
        library.workbook_set_properties = [](lxw_workbook* book, lxw_doc_properties* properties) {
            Note({.kind = XlsxCall::Kind::kProperties,
                  .text = properties->title,
                  .author = properties->author,
                  .created = properties->created});
            return original_.workbook_set_properties(book, properties);
        };
        // Text and number cells are recorded in the order of the export, which the replay repeats.
        // A cell without a format arrives with a null pointer and is noted as -1. The library's
        // result goes back to the export, which therefore behaves as it would without recording.
        library.worksheet_write_string = [](lxw_worksheet* sheet, lxw_row_t row, lxw_col_t column, const char* text,
                                            lxw_format* format) {
            Note({.kind = XlsxCall::Kind::kText,
                  .object = SheetIndex(sheet),
                  .format = FormatIndex(format),
                  .row = row,
                  .column = column,
                  .text = text});
            return original_.worksheet_write_string(sheet, row, column, text, format);
        };
        library.worksheet_write_number = [](lxw_worksheet* sheet, lxw_row_t row, lxw_col_t column, double number,
                                            lxw_format* format) {
            Note({.kind = XlsxCall::Kind::kNumber,
                  .object = SheetIndex(sheet),
                  .format = FormatIndex(format),
                  .row = row,
                  .column = column,
                  .number = number});
            return original_.worksheet_write_number(sheet, row, column, number, format);
        };
        // The width travels in number, and first and last in column and lastColumn. The format may
        // be null here as well.
        library.worksheet_set_column = [](lxw_worksheet* sheet, lxw_col_t first, lxw_col_t last, double width,
                                          lxw_format* format) {
            Note({.kind = XlsxCall::Kind::kColumn,
                  .object = SheetIndex(sheet),
                  .format = FormatIndex(format),
                  .column = first,
                  .lastColumn = last,
                  .number = width});
            return original_.worksheet_set_column(sheet, first, last, width, format);
        };
        library.worksheet_freeze_panes = [](lxw_worksheet* sheet, lxw_row_t row, lxw_col_t column) {
            Note({.kind = XlsxCall::Kind::kFreeze, .object = SheetIndex(sheet), .row = row, .column = column});
            original_.worksheet_freeze_panes(sheet, row, column);
        };
        library.worksheet_autofilter = [](lxw_worksheet* sheet, lxw_row_t firstRow, lxw_col_t firstColumn,
                                          lxw_row_t lastRow, lxw_col_t lastColumn) {
            Note({.kind = XlsxCall::Kind::kAutofilter,
                  .object = SheetIndex(sheet),
                  .row = firstRow,
                  .lastRow = lastRow,
                  .column = firstColumn,
                  .lastColumn = lastColumn});
            return original_.worksheet_autofilter(sheet, firstRow, firstColumn, lastRow, lastColumn);
        };
        // The alignment is stored as a double in number, like the border style and the paper size.
        // A uint8_t survives the way there and back exactly.
        library.format_set_align = [](lxw_format* format, uint8_t alignment) {
            original_.format_set_align(format, alignment);
            Note({.kind = XlsxCall::Kind::kAlign,
                  .object = FormatIndex(format),
                  .number = static_cast<double>(alignment)});
        };
        library.worksheet_set_landscape = [](lxw_worksheet* sheet) {
            original_.worksheet_set_landscape(sheet);
            Note({.kind = XlsxCall::Kind::kLandscape, .object = SheetIndex(sheet)});
        };
        library.worksheet_set_paper = [](lxw_worksheet* sheet, uint8_t paper) {
            original_.worksheet_set_paper(sheet, paper);
            Note({.kind = XlsxCall::Kind::kPaper, .object = SheetIndex(sheet), .number = static_cast<double>(paper)});
        };
        library.worksheet_fit_to_pages = [](lxw_worksheet* sheet, uint16_t wide, uint16_t high) {
            original_.worksheet_fit_to_pages(sheet, wide, high);
            Note(
                {.kind = XlsxCall::Kind::kFitToPages, .object = SheetIndex(sheet), .column = wide, .lastColumn = high});
        };
        library.worksheet_repeat_rows = [](lxw_worksheet* sheet, lxw_row_t first, lxw_row_t last) {
            Note({.kind = XlsxCall::Kind::kRepeatRows, .object = SheetIndex(sheet), .row = first, .lastRow = last});
            return original_.worksheet_repeat_rows(sheet, first, last);
        };
        Exported(competition, vivure::save_format::kXlsx);
        // Puts the real functions back before anything else runs. Otherwise the replay and the
        // timed exports in main would add to calls_ and pay for the recording.
        library = original_;
        return calls_;
    }

private:
    static void Note(const XlsxCall& call) { calls_.push_back(call); }
    // A linear search through the formats created so far. Null is not in the list and so gives -1,
    // which the replay turns back into null.
    static int FormatIndex(lxw_format* format) {
        const auto found = std::find(formats_.begin(), formats_.end(), format);
        return found == formats_.end() ? -1 : static_cast<int>(found - formats_.begin());
    }
    // An unknown sheet gives the current number of sheets, not -1. The replay has created equally
    // many at that point, so its range check turns the number into a null sheet.
    static int SheetIndex(lxw_worksheet* sheet) {
        return static_cast<int>(std::find(sheets_.begin(), sheets_.end(), sheet) - sheets_.begin());
    }

    // Shared by all replacements. Record clears the three lists at its start, so pointers from an
    // earlier workbook cannot be matched against a new one.
    static inline vivure::XlsxLibrary original_{};
    static inline std::vector<XlsxCall> calls_;
    static inline std::vector<lxw_worksheet*> sheets_;
    static inline std::vector<lxw_format*> formats_;
};

// The recorded calls straight into the library, and the file read back.
std::vector<uint8_t> Replayed(const std::vector<XlsxCall>& calls) {
    // Must run after Record has restored the table, so that these are the library's own functions.
    const vivure::XlsxLibrary& x = *vivure::Xlsx();
    vivure::PrivateTempFile file;
    // The tmpdir option is a non-const char pointer, hence a local string whose buffer can be
    // handed over and which lives until the workbook is closed.
    std::string folder = file.Folder();
    lxw_workbook_options options{};
    options.tmpdir = folder.data();
    lxw_workbook* book = x.workbook_new_opt(file.Path().c_str(), &options);
    std::vector<lxw_worksheet*> sheets;
    std::vector<lxw_format*> formats;
    // Captures the vector by reference because it is still empty here and fills as kFormat entries
    // are replayed. An index of -1 gives null, the library's way of saying no format.
    const auto format = [&formats](int index) {
        return index < 0 ? nullptr : formats[static_cast<std::size_t>(index)];
    };
    for (const XlsxCall& c : calls) {
        // For format calls, object is a format number, so this lookup may find an unrelated sheet
        // or none: kBold with object 2 finds the third sheet if there is one. The cases for
        // formats do not use sheet, so this has no effect.
        lxw_worksheet* sheet = c.object >= 0 && c.object < static_cast<int>(sheets.size())
                                   ? sheets[static_cast<std::size_t>(c.object)]
                                   : nullptr;
        switch (c.kind) {
            // Appending in recorded order keeps the numbers valid: the vector holds at position n
            // the counterpart of the format recorded as n. The same holds for sheets at kSheet.
            case XlsxCall::Kind::kFormat: formats.push_back(x.workbook_add_format(book)); break;
            case XlsxCall::Kind::kNumFormat: x.format_set_num_format(format(c.object), c.text.c_str()); break;
            case XlsxCall::Kind::kBold: x.format_set_bold(format(c.object)); break;
            case XlsxCall::Kind::kFontSize: x.format_set_font_size(format(c.object), c.number); break;
            case XlsxCall::Kind::kBottom: x.format_set_bottom(format(c.object), static_cast<uint8_t>(c.number)); break;
            case XlsxCall::Kind::kSheet: sheets.push_back(x.workbook_add_worksheet(book, c.text.c_str())); break;
            case XlsxCall::Kind::kProperties: {
                // The library's property fields are non-const char pointers, so the const recorded
                // texts are copied into strings that last through the call.
                std::string title = c.text, author = c.author;
                lxw_doc_properties properties{};
                properties.title = title.data();
                properties.author = author.data();
                // The recorded time is passed on unchanged, because the replay's bytes are
                // compared with those of an export.
                properties.created = c.created;
                x.workbook_set_properties(book, &properties);
                break;
            }
            case XlsxCall::Kind::kText:
                x.worksheet_write_string(sheet, c.row, c.column, c.text.c_str(), format(c.format));
                break;
            case XlsxCall::Kind::kNumber:
                x.worksheet_write_number(sheet, c.row, c.column, c.number, format(c.format));
                break;
            case XlsxCall::Kind::kColumn:
                x.worksheet_set_column(sheet, c.column, c.lastColumn, c.number, format(c.format));
                break;
            case XlsxCall::Kind::kFreeze: x.worksheet_freeze_panes(sheet, c.row, c.column); break;
            case XlsxCall::Kind::kAutofilter:
                x.worksheet_autofilter(sheet, c.row, c.column, c.lastRow, c.lastColumn);
                break;
            case XlsxCall::Kind::kAlign: x.format_set_align(format(c.object), static_cast<uint8_t>(c.number)); break;
            case XlsxCall::Kind::kLandscape: x.worksheet_set_landscape(sheet); break;
            case XlsxCall::Kind::kPaper: x.worksheet_set_paper(sheet, static_cast<uint8_t>(c.number)); break;
            case XlsxCall::Kind::kFitToPages: x.worksheet_fit_to_pages(sheet, c.column, c.lastColumn); break;
            case XlsxCall::Kind::kRepeatRows: x.worksheet_repeat_rows(sheet, c.row, c.lastRow); break;
        }
    }
    // Closing assembles the workbook, writes the file and frees the book with its sheets and
    // formats. The file can be read only after this, and the pointers collected above are no
    // longer valid.
    x.workbook_close(book);
    std::vector<uint8_t> bytes;
    file.ReadAll(bytes);
    return bytes;
}

using Json = nlohmann::ordered_json;

// The fields whose texts the export makes itself and writes as they are.
constexpr std::array<std::string_view, 10> kOwnTexts = {"format",    "generator", "kind",      "scoring",  "state",
                                                        "stateText", "mark",      "totalMark", "timeText", "placeText"};

// The values a writer of the text as it goes would hand the library, in
// document order: the numbers with a fraction and the texts from the file.
void CollectSerialized(const Json& value, std::string_view key, std::vector<Json>& out) {
    // The ordered JSON type keeps members as they stood in the text, which gives document order.
    // Member names themselves are not collected.
    if (value.is_object()) {
        for (const auto& [name, element] : value.items()) CollectSerialized(element, name, out);
    } else if (value.is_array()) {
        // Elements of an array keep the name of the array, so a list of texts under one of the
        // names in kOwnTexts is left out as a whole.
        for (const Json& element : value) CollectSerialized(element, key, out);
    } else if (value.is_number_float() ||
               (value.is_string() && std::find(kOwnTexts.begin(), kOwnTexts.end(), key) == kOwnTexts.end())) {
        // Integers, booleans and nulls never get here. From {"kind": "a", "name": "b", "count": 3,
        // "share": 2.5} only "b" and 2.5 are collected.
        out.push_back(value);
    }
}

// A piece of work to time, and what is printed beside its figures.
struct Timed {
    const char* name;
    // The callables built in main capture its locals by reference, so they may run only while
    // those locals exist.
    std::function<void()> work;
    std::string note;
    // Entry r belongs to round r in every Timed, which is what lets ratios and differences be
    // formed round by round.
    std::vector<double> times;
};

}  // namespace

int main(int argc, char** argv) {
    using namespace vivure;
    // An argument that is not a number reads as 0 and is raised to 1, as are negative ones, so
    // there is at least one time to take a median of.
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 50;
    auto competition = bench::BigCompetition(false);
    std::printf("competition: %zu bytes as a result file, %d participants; median of %d rounds, into memory\n",
                bench::FileBytes(*competition).size(), competition->TotalParticipants(), rounds);

    const std::vector<uint8_t> workbook = Exported(*competition, save_format::kXlsx);
    const std::vector<XlsxCall> calls = XlsxRecorder::Record(*competition);
    // Checks once, outside the timing, that the recording is complete: an effect on the workbook
    // that was not recorded would show up as different bytes.
    const bool sameWorkbook = Replayed(calls) == workbook;
    const std::vector<uint8_t> text = Exported(*competition, save_format::kJson);
    const Json document = Json::parse(text.begin(), text.end());
    // dump() without arguments writes compact text with no line end, while the export ends with
    // one, so it is added before comparing.
    const bool sameText = document.dump() + "\n" == std::string(text.begin(), text.end());
    std::vector<Json> values;
    CollectSerialized(document, "", values);

    // The order matters: the rows after the table pick entries 0, 1, 2, 3 and 5 by position.
    // Inserting or moving an entry means adjusting those indices.
    std::vector<Timed> timed = {
        {"Excel export", [&] { Exported(*competition, save_format::kXls); }, "", {}},
        {"XLSX export", [&] { Exported(*competition, save_format::kXlsx); }, "", {}},
        {"  libxlsxwriter alone",
         [&] { Replayed(calls); },
         std::to_string(calls.size()) + " calls, " +
             (sameWorkbook ? "the same bytes" : "DIFFERENT BYTES: the replay is not the export"),
         {}},
        {"JSON export", [&] { Exported(*competition, save_format::kJson); }, "", {}},
        {"  nlohmann dump() of the tree",
         [&] { (void)document.dump(); },
         sameText ? "the same text" : "DIFFERENT TEXT",
         {}},
        {"  nlohmann dump() of each value",
         [&] {
             // Appending each result to one string includes the cost of gathering the pieces, as a
             // writer of the whole text would have it.
             std::string out;
             for (const Json& value : values) out += value.dump();
         },
         std::to_string(values.size()) + " values",
         {}},
    };
    // Every round runs each once, so that other work on the machine
    // disturbs all alike; a first round warms the caches and the allocator.
    for (Timed& t : timed) t.work();
    for (int round = 0; round < rounds; ++round)
        for (Timed& t : timed) t.times.push_back(vivure::bench::Milliseconds(t.work));

    const std::vector<double>& excel = timed[0].times;
    // Divides round by round before taking the median: times of 6, 9 and 8 against Excel times of
    // 2, 3 and 4 give ratios 3, 3 and 2, printed as 3.00. The Excel row itself shows 1.00.
    const auto row = [&](const char* name, const std::vector<double>& times, const std::string& note) {
        std::vector<double> ratios;
        for (std::size_t r = 0; r < times.size(); ++r) ratios.push_back(times[r] / excel[r]);
        std::printf("  %-34s %9.3f %7.2f  %s\n", name, Median(times), Median(ratios), note.c_str());
    };
    // Subtracts within each round, so the median of the result can differ from the difference of
    // the medians: 10, 12, 11 less 9, 8, 10 gives 1, 4, 1 with median 1, while the medians 11 and
    // 9 differ by 2. Both lists must be equally long.
    const auto difference = [](const std::vector<double>& a, const std::vector<double>& b) {
        std::vector<double> d;
        for (std::size_t r = 0; r < a.size(); ++r) d.push_back(a[r] - b[r]);
        return d;
    };
    std::printf("  %-34s %9s %7s\n", "", "ms", "xExcel");
    for (const Timed& t : timed) row(t.name, t.times, t.note);
    // What remains of an export after its library share is an estimate from two separate runs in
    // the same round, so noise can make single values negative.
    row("  ours in the XLSX export", difference(timed[1].times, timed[2].times), "export - libxlsxwriter alone");
    row("  ours in the JSON export", difference(timed[3].times, timed[5].times), "export - dump() of each value");
    // The figures are printed even when a comparison failed; the exit code 1 then tells a calling
    // script that the library rows do not stand for the same output.
    return sameWorkbook && sameText ? 0 : 1;
}
