/*
 * Converts what the dialogs hold into the layout's options, the export's options and the print
 * job's settings. The export builds on the same layout options, so file and paper get the same
 * choices.
 */
#include "viewer/printing/PrintChoices.h"

#include "exports/PrintLayout.h"
#include "foundation/Text.h"
#include "model/AgeClass.h"
#include "model/Competition.h"
#include "output/PdfReport.h"
#include "viewer/bridge/ModelBridge.h"

namespace vivure::viewer {

PrintLayoutOptions LayoutOptionsFor(const PrintChoices& choices, const Competition& competition, int ageTab) {
    PrintLayoutOptions options = choices.layout;
    options.HeaderText = CutText(WinToOem(choices.headerText));
    options.FooterText = CutText(WinToOem(choices.footerText));
    // The tab's position, not its name: two age classes may share a name.
    options.AgeClassNames.clear();
    // With three age classes, tab 2 gives position 2, while 3 or -1 gives -1, no single class.
    options.AgeClassPosition = ageTab >= 0 && ageTab < competition.Count() ? ageTab : -1;
    if (options.OnlyPositions) options.AllAgeClasses = true;
    // Set on each call, so kept choices do not carry an old time into a later print.
    SetPrintTime(options);
    return options;
}

ExportOptions LayoutExportOptions(const PrintChoices& choices, const Competition& competition, int ageTab) {
    ExportOptions options;
    options.Pdf = StandardPdfDocumentInfo(competition);
    options.Print = LayoutOptionsFor(choices, competition, ageTab);
    return options;
}

CupsPrintSettings CupsSettingsFor(const PrinterChoice& choice, const std::string& title) {
    CupsPrintSettings settings;
    settings.Printer = choice.printerName.toStdString();
    // Server is left empty, so the job goes to the one the user's CUPS settings name.
    settings.Copies = choice.copies < 1 ? 1 : choice.copies;
    settings.PageRanges = choice.pageRanges.toStdString();
    settings.Duplex = choice.duplex;
    settings.Title = title;
    return settings;
}

}  // namespace vivure::viewer
