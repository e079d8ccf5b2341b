#include "exports/XlsxLibrary.h"

#include <dlfcn.h>

namespace vivure {
namespace {

#ifndef VIVURE_XLSXWRITER_SONAME
#define VIVURE_XLSXWRITER_SONAME "libxlsxwriter.so.4"
#endif

template <class Function>
bool Resolve(void* handle, const char* name, Function& function) {
    function = reinterpret_cast<Function>(::dlsym(handle, name));
    return function != nullptr;
}

bool Load(XlsxLibrary& library) {
    void* handle = ::dlopen(VIVURE_XLSXWRITER_SONAME, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) return false;
    // The library stays loaded for the rest of the process.
    return Resolve(handle, "workbook_new_opt", library.workbook_new_opt) &&
           Resolve(handle, "workbook_add_format", library.workbook_add_format) &&
           Resolve(handle, "workbook_add_worksheet", library.workbook_add_worksheet) &&
           Resolve(handle, "workbook_set_properties", library.workbook_set_properties) &&
           Resolve(handle, "workbook_close", library.workbook_close) &&
           Resolve(handle, "workbook_validate_sheet_name", library.workbook_validate_sheet_name) &&
           Resolve(handle, "format_set_num_format", library.format_set_num_format) &&
           Resolve(handle, "format_set_bold", library.format_set_bold) &&
           Resolve(handle, "format_set_font_size", library.format_set_font_size) &&
           Resolve(handle, "format_set_bottom", library.format_set_bottom) &&
           Resolve(handle, "format_set_align", library.format_set_align) &&
           Resolve(handle, "worksheet_write_string", library.worksheet_write_string) &&
           Resolve(handle, "worksheet_write_number", library.worksheet_write_number) &&
           Resolve(handle, "worksheet_set_column", library.worksheet_set_column) &&
           Resolve(handle, "worksheet_freeze_panes", library.worksheet_freeze_panes) &&
           Resolve(handle, "worksheet_autofilter", library.worksheet_autofilter) &&
           Resolve(handle, "worksheet_set_landscape", library.worksheet_set_landscape) &&
           Resolve(handle, "worksheet_set_paper", library.worksheet_set_paper) &&
           Resolve(handle, "worksheet_fit_to_pages", library.worksheet_fit_to_pages) &&
           Resolve(handle, "worksheet_repeat_rows", library.worksheet_repeat_rows) &&
           Resolve(handle, "lxw_strerror", library.lxw_strerror);
}

}  // namespace

const XlsxLibrary* Xlsx() {
    static XlsxLibrary library{};
    static const bool loaded = Load(library);
    return loaded ? &library : nullptr;
}

}  // namespace vivure
