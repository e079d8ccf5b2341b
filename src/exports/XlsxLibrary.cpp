/*
 * Binds libxlsxwriter at run time and hands out its functions as one table of pointers. The first
 * call of Xlsx() runs Load, which opens the library and looks up each function by name; later
 * calls return the stored outcome. Callers get either a complete table or null, so one check for
 * null covers every pointer in it.
 */
#include "exports/XlsxLibrary.h"

#include "foundation/RuntimeLibrary.h"

namespace vivure {
namespace {

#ifndef VIVURE_XLSXWRITER_SONAME
// Defined only when the build has not set a name itself.
#define VIVURE_XLSXWRITER_SONAME "libxlsxwriter.so.4"
#endif

// The chain stops at the first function that is not found, leaving the later pointers null; such a
// half-filled table must not be used, hence the single result for all. A function added to
// XlsxLibrary needs its line here too, or its pointer stays null while loading still succeeds.
bool Load(XlsxLibrary& library) {
    void* handle = OpenRuntimeLibrary(VIVURE_XLSXWRITER_SONAME);
    if (handle == nullptr) return false;
    return ResolveFunction(handle, "workbook_new_opt", library.workbook_new_opt) &&
           ResolveFunction(handle, "workbook_add_format", library.workbook_add_format) &&
           ResolveFunction(handle, "workbook_add_worksheet", library.workbook_add_worksheet) &&
           ResolveFunction(handle, "workbook_set_properties", library.workbook_set_properties) &&
           ResolveFunction(handle, "workbook_close", library.workbook_close) &&
           ResolveFunction(handle, "workbook_validate_sheet_name", library.workbook_validate_sheet_name) &&
           ResolveFunction(handle, "format_set_num_format", library.format_set_num_format) &&
           ResolveFunction(handle, "format_set_bold", library.format_set_bold) &&
           ResolveFunction(handle, "format_set_font_size", library.format_set_font_size) &&
           ResolveFunction(handle, "format_set_bottom", library.format_set_bottom) &&
           ResolveFunction(handle, "format_set_align", library.format_set_align) &&
           ResolveFunction(handle, "worksheet_write_string", library.worksheet_write_string) &&
           ResolveFunction(handle, "worksheet_write_number", library.worksheet_write_number) &&
           ResolveFunction(handle, "worksheet_set_column", library.worksheet_set_column) &&
           ResolveFunction(handle, "worksheet_freeze_panes", library.worksheet_freeze_panes) &&
           ResolveFunction(handle, "worksheet_autofilter", library.worksheet_autofilter) &&
           ResolveFunction(handle, "worksheet_set_landscape", library.worksheet_set_landscape) &&
           ResolveFunction(handle, "worksheet_set_paper", library.worksheet_set_paper) &&
           ResolveFunction(handle, "worksheet_fit_to_pages", library.worksheet_fit_to_pages) &&
           ResolveFunction(handle, "worksheet_repeat_rows", library.worksheet_repeat_rows) &&
           ResolveFunction(handle, "lxw_strerror", library.lxw_strerror);
}

}  // namespace

// Both statics are set once, library before loaded, as Load fills it. A failure is kept as well:
// there is no second try while the program runs.
const XlsxLibrary* Xlsx() {
    static XlsxLibrary library{};
    static const bool loaded = Load(library);
    return loaded ? &library : nullptr;
}

}  // namespace vivure
