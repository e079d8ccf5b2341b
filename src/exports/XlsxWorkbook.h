#pragma once
// A libxlsxwriter workbook over a private temporary file (the library
// writes only to named files), handed back as bytes. Every call's result
// is kept; one failure anywhere fails the whole workbook, and the first
// error the library names reaches the user through the message hook.
#include <cstdint>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "exports/PrivateTempFile.h"

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

namespace vivure {

// kNumberHeading: a heading over numbers, aligned like them (right).
enum class XlsxStyle { kPlain, kTitle, kHeading, kNumberHeading, kPlace, kWhole, kHundredths, kTime };

class XlsxWorkbook;

class XlsxSheet {
public:
    // Texts are UTF-8; an empty text leaves the cell blank.
    void Text(uint32_t row, uint16_t column, const std::string& text, XlsxStyle style = XlsxStyle::kPlain);
    void Number(uint32_t row, uint16_t column, double value, XlsxStyle style);
    void ColumnWidth(uint16_t column, double characters);
    void FreezeRowsAbove(uint32_t row);
    void Autofilter(uint32_t firstRow, uint32_t lastRow, uint16_t lastColumn);
    // Printed in landscape on A4, one page wide, the row repeated on every page.
    void PrintSetUp(uint32_t headingRow);

private:
    friend class XlsxWorkbook;
    XlsxSheet(XlsxWorkbook& book, lxw_worksheet* sheet) : book_(&book), sheet_(sheet) {}
    XlsxWorkbook* book_;
    lxw_worksheet* sheet_;
};

class XlsxWorkbook {
public:
    XlsxWorkbook();
    ~XlsxWorkbook();
    XlsxWorkbook(const XlsxWorkbook&) = delete;
    XlsxWorkbook& operator=(const XlsxWorkbook&) = delete;

    // None (and the workbook failed) when the library refuses the name.
    std::optional<XlsxSheet> AddSheet(const std::string& name);
    void SetProperties(const std::string& title, const std::string& author, std::time_t created);
    // Closes the workbook; its bytes, or false after any failure on the way.
    bool Finish(std::vector<uint8_t>& bytes);

private:
    friend class XlsxSheet;
    // Takes the library's error number (lxw_error).
    void Check(int error);
    lxw_format* Format(XlsxStyle style) const;

    PrivateTempFile file_;
    std::string tempFolder_;
    lxw_workbook* workbook_ = nullptr;
    std::vector<lxw_format*> formats_;  // by XlsxStyle
    bool failed_ = false;
    int firstError_ = 0;  // the first error the library named
};

}  // namespace vivure
