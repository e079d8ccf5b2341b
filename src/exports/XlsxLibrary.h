#pragma once
// libxlsxwriter, loaded when the first workbook is made. The library brings
// the system's crypto library along, and binding that at every start of the
// converter and the viewer would cost more than converting a whole result
// file; most conversions never write a workbook.
#include <xlsxwriter.h>

namespace vivure {

struct XlsxLibrary {
    decltype(&::workbook_new_opt) workbook_new_opt;
    decltype(&::workbook_add_format) workbook_add_format;
    decltype(&::workbook_add_worksheet) workbook_add_worksheet;
    decltype(&::workbook_set_properties) workbook_set_properties;
    decltype(&::workbook_close) workbook_close;
    decltype(&::workbook_validate_sheet_name) workbook_validate_sheet_name;
    decltype(&::format_set_num_format) format_set_num_format;
    decltype(&::format_set_bold) format_set_bold;
    decltype(&::format_set_font_size) format_set_font_size;
    decltype(&::format_set_bottom) format_set_bottom;
    decltype(&::format_set_align) format_set_align;
    decltype(&::worksheet_write_string) worksheet_write_string;
    decltype(&::worksheet_write_number) worksheet_write_number;
    decltype(&::worksheet_set_column) worksheet_set_column;
    decltype(&::worksheet_freeze_panes) worksheet_freeze_panes;
    decltype(&::worksheet_autofilter) worksheet_autofilter;
    decltype(&::worksheet_set_landscape) worksheet_set_landscape;
    decltype(&::worksheet_set_paper) worksheet_set_paper;
    decltype(&::worksheet_fit_to_pages) worksheet_fit_to_pages;
    decltype(&::worksheet_repeat_rows) worksheet_repeat_rows;
    decltype(&::lxw_strerror) lxw_strerror;
};

// None when the library or one of its functions cannot be found; the
// workbook then fails like any other failed save.
const XlsxLibrary* Xlsx();

}  // namespace vivure
