#include "exports/XlsxWorkbook.h"

#include <array>
#include <string>

#include "exports/XlsxLibrary.h"
#include "foundation/Hooks.h"

namespace vivure {
namespace {

struct StyleEntry {
    XlsxStyle style;
    const char* numberFormat;  // none for the text styles
    bool bold;
    double fontSize;  // 0: the workbook's
    bool bottomBorder;
    bool right;
};
// Number formats in the file's own (English) notation; a German
// LibreOffice or Excel shows them with its decimal comma: 1:23,45.
constexpr std::array<StyleEntry, 8> kStyles = {{
    {XlsxStyle::kPlain, nullptr, false, 0, false, false},
    {XlsxStyle::kTitle, nullptr, true, 14, false, false},
    {XlsxStyle::kHeading, nullptr, true, 0, true, false},
    {XlsxStyle::kNumberHeading, nullptr, true, 0, true, true},
    {XlsxStyle::kPlace, "0\".\"", false, 0, false, false},
    {XlsxStyle::kWhole, "0", false, 0, false, false},
    {XlsxStyle::kHundredths, "0.00", false, 0, false, false},
    {XlsxStyle::kTime, "[m]:ss.00", false, 0, false, false},
}};
constexpr uint8_t kPaperA4 = 9;

}  // namespace

void XlsxSheet::Text(uint32_t row, uint16_t column, const std::string& text, XlsxStyle style) {
    if (text.empty()) return;
    book_->Check(Xlsx()->worksheet_write_string(sheet_, row, column, text.c_str(), book_->Format(style)));
}

void XlsxSheet::Number(uint32_t row, uint16_t column, double value, XlsxStyle style) {
    book_->Check(Xlsx()->worksheet_write_number(sheet_, row, column, value, book_->Format(style)));
}

void XlsxSheet::ColumnWidth(uint16_t column, double characters) {
    book_->Check(Xlsx()->worksheet_set_column(sheet_, column, column, characters, nullptr));
}

void XlsxSheet::FreezeRowsAbove(uint32_t row) { Xlsx()->worksheet_freeze_panes(sheet_, row, 0); }

void XlsxSheet::Autofilter(uint32_t firstRow, uint32_t lastRow, uint16_t lastColumn) {
    book_->Check(Xlsx()->worksheet_autofilter(sheet_, firstRow, 0, lastRow, lastColumn));
}

void XlsxSheet::PrintSetUp(uint32_t headingRow) {
    Xlsx()->worksheet_set_landscape(sheet_);
    Xlsx()->worksheet_set_paper(sheet_, kPaperA4);
    Xlsx()->worksheet_fit_to_pages(sheet_, 1, 0);  // 0: as many pages down as it takes
    book_->Check(Xlsx()->worksheet_repeat_rows(sheet_, headingRow, headingRow));
}

// Every library call below happens only once the workbook exists, and so
// only with the library loaded.
XlsxWorkbook::XlsxWorkbook() {
    if (Xlsx() == nullptr || !file_.IsOpen()) {
        failed_ = true;
        return;
    }
    // The library's own scratch files go beside ours, not into a fixed /tmp.
    tempFolder_ = file_.Folder();
    lxw_workbook_options options{};
    options.tmpdir = tempFolder_.data();
    workbook_ = Xlsx()->workbook_new_opt(file_.Path().c_str(), &options);
    if (workbook_ == nullptr) {
        failed_ = true;
        return;
    }
    for (const StyleEntry& entry : kStyles) {
        lxw_format* format = nullptr;
        if (entry.style != XlsxStyle::kPlain) {
            format = Xlsx()->workbook_add_format(workbook_);
            if (format == nullptr) {
                failed_ = true;
                continue;
            }
            if (entry.numberFormat != nullptr) Xlsx()->format_set_num_format(format, entry.numberFormat);
            if (entry.bold) Xlsx()->format_set_bold(format);
            if (entry.fontSize > 0) Xlsx()->format_set_font_size(format, entry.fontSize);
            if (entry.bottomBorder) Xlsx()->format_set_bottom(format, LXW_BORDER_THIN);
            if (entry.right) Xlsx()->format_set_align(format, LXW_ALIGN_RIGHT);
        }
        formats_.push_back(format);
    }
}

XlsxWorkbook::~XlsxWorkbook() {
    // An unfinished workbook is still closed, so that the library frees it.
    if (workbook_ != nullptr) Xlsx()->workbook_close(workbook_);
}

lxw_format* XlsxWorkbook::Format(XlsxStyle style) const {
    const auto index = static_cast<std::size_t>(style);
    return index < formats_.size() ? formats_[index] : nullptr;
}

void XlsxWorkbook::Check(int error) {
    if (error == LXW_NO_ERROR) return;
    if (firstError_ == LXW_NO_ERROR) firstError_ = error;
    failed_ = true;
}

std::optional<XlsxSheet> XlsxWorkbook::AddSheet(const std::string& name) {
    if (workbook_ == nullptr) return std::nullopt;
    // Asked first, so that a refused name has the library's reason.
    Check(Xlsx()->workbook_validate_sheet_name(workbook_, name.c_str()));
    lxw_worksheet* sheet = failed_ ? nullptr : Xlsx()->workbook_add_worksheet(workbook_, name.c_str());
    if (sheet == nullptr) {
        failed_ = true;
        return std::nullopt;
    }
    return XlsxSheet(*this, sheet);
}

void XlsxWorkbook::SetProperties(const std::string& title, const std::string& author, std::time_t created) {
    if (workbook_ == nullptr) return;
    // The library copies them, but takes them as mutable texts.
    std::string titleText = title;
    std::string authorText = author;
    lxw_doc_properties properties{};
    properties.title = titleText.data();
    properties.author = authorText.data();
    properties.created = created;
    Check(Xlsx()->workbook_set_properties(workbook_, &properties));
}

bool XlsxWorkbook::Finish(std::vector<uint8_t>& bytes) {
    bytes.clear();
    if (workbook_ == nullptr) return false;
    const lxw_error closed = Xlsx()->workbook_close(workbook_);
    workbook_ = nullptr;
    Check(closed);
    if (firstError_ != LXW_NO_ERROR)
        ReportMessage(std::string("Die XLSX-Bibliothek meldet: ") +
                      Xlsx()->lxw_strerror(static_cast<lxw_error>(firstError_)));
    if (failed_ || !file_.ReadAll(bytes)) return false;
    // A zip archive begins with its local header; anything else is not ours.
    return bytes.size() >= 4 && bytes[0] == 'P' && bytes[1] == 'K';
}

}  // namespace vivure
