#pragma once
// What an export needs besides the competition: the choices of the HTML
// options and the PDF document information. Filled by the caller (viewer
// or converter) and handed to the save as a value.
#include <string>

namespace vivure {

// The defaults are those of the HTML options dialog.
struct HtmlExportSettings {
    bool HtmlTableForm = true;
    bool HtmlJumpTargets = true;
    bool HtmlWithDisciplines = true;
    std::string HtmlBackgroundColour;
    std::string HtmlBackgroundImage;
};

struct PdfDocumentInfo {
    std::string Creator;
    std::string CreationDate;
    std::string Title;
    std::string Author;
    std::string Producer;
    std::string Keywords;
    std::string Subject;
};

struct ExportOptions {
    HtmlExportSettings Html;
    PdfDocumentInfo Pdf;
};

}  // namespace vivure
