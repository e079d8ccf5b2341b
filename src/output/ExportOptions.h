#pragma once
// What an export needs besides the competition: the choices of the HTML
// options, the PDF document information, the print dialog's choices and
// the web site's live settings and those of the certificates.
// Filled by the caller (viewer or converter) and handed to the save as a
// value.
#include <string>

#include "output/CertificateOptions.h"
#include "output/PrintLayoutOptions.h"
#include "output/WebSiteOptions.h"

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
    PrintLayoutOptions Print;
    WebSiteOptions Web;
    CertificateOptions Certificates;
};

}  // namespace vivure
