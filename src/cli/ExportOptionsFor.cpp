/*
 * Turns the command line's choices into the option set the exports take, for one competition. The
 * page and print texts are converted from UTF-8 to code page 850 on the way, while the site
 * address is passed on as it stands. The certificates take their age classes from the finished
 * print options, so the print part has to be filled first.
 */
#include "cli/ExportOptionsFor.h"

#include "exports/PrintLayout.h"
#include "foundation/CodePage850.h"
#include "foundation/Text.h"
#include "output/PdfReport.h"

namespace vivure {

ExportOptions ExportOptionsFor(const ConvertOptions& options, const Competition& competition) {
    ExportOptions exportOptions;
    HtmlExportSettings& html = exportOptions.Html;
    html.HtmlTableForm = options.HtmlTableForm;
    html.HtmlJumpTargets = options.HtmlJumpTargets;
    html.HtmlWithDisciplines = options.HtmlWithDisciplines;
    // The shell speaks UTF-8; the model's texts are code page 850. Cut as the
    // options dialog cuts them.
    html.HtmlBackgroundColour = CutText(Utf8ToCp850(options.HtmlBackgroundColour));
    html.HtmlBackgroundImage = CutText(Utf8ToCp850(options.HtmlBackgroundImage));
    exportOptions.Pdf = StandardPdfDocumentInfo(competition);
    PrintLayoutOptions& print = exportOptions.Print;
    // The whole copy comes first, since it would overwrite the texts converted below. Header and
    // footer are then read from options again, so each is converted just once.
    print = options.Print;
    print.HeaderText = CutText(Utf8ToCp850(options.Print.HeaderText));
    print.FooterText = CutText(Utf8ToCp850(options.Print.FooterText));
    for (std::string& name : print.AgeClassNames) name = Utf8ToCp850(name);
    SetPrintTime(print);
    print.SiteAddress = options.SiteUrl;
    exportOptions.Web.SiteAddress = options.SiteUrl;
    // A watching converter's site is live: its pages follow the versions it publishes.
    exportOptions.Web.Live = options.Watch;
    exportOptions.Web.RefreshSeconds = options.RefreshSeconds;
    CertificateOptions& certificates = exportOptions.Certificates;
    certificates.TemplateSvg = options.CheckedTemplate;
    certificates.AllAgeClasses = print.AllAgeClasses;
    // Taken from print and not from options.Print, because these names are already in code page
    // 850.
    certificates.AgeClassNames = print.AgeClassNames;
    certificates.PlaceFrom = options.PlaceFrom;
    certificates.PlaceTo = options.PlaceTo;
    certificates.WithOutOfCompetition = options.WithOutOfCompetition;
    return exportOptions;
}

}  // namespace vivure
