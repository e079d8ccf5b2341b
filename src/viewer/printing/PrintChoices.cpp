#include "viewer/printing/PrintChoices.h"

#include <QFile>
#include <QPageRanges>
#include <QPrinter>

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
    options.AgeClassPosition = ageTab >= 0 && ageTab < competition.Count() ? ageTab : -1;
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
    settings.Copies = choice.copies < 1 ? 1 : choice.copies;
    settings.PageRanges = choice.pageRanges.toStdString();
    settings.Duplex = choice.duplex;
    settings.Title = title;
    return settings;
}

PrinterChoice PrinterChoiceOf(const QPrinter& printer) {
    PrinterChoice choice;
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
        choice.outputFile = printer.outputFileName();
    else
        choice.printerName = printer.printerName();
    choice.copies = printer.copyCount();
    if (printer.printRange() == QPrinter::PageRange && !printer.pageRanges().isEmpty())
        choice.pageRanges = printer.pageRanges().toString();
    switch (printer.duplex()) {
        case QPrinter::DuplexNone: choice.duplex = CupsDuplex::kOneSided; break;
        // Automatic: turned at the long edge, as the print service turns a portrait page.
        case QPrinter::DuplexAuto:
        case QPrinter::DuplexLongSide: choice.duplex = CupsDuplex::kLongEdge; break;
        case QPrinter::DuplexShortSide: choice.duplex = CupsDuplex::kShortEdge; break;
    }
    return choice;
}

void ApplyPrinterChoice(const PrinterChoice& choice, QPrinter& printer) {
    if (!choice.outputFile.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(choice.outputFile);
    } else if (!choice.printerName.isEmpty()) {
        // A printer that is gone leaves the printer as it was.
        printer.setPrinterName(choice.printerName);
    }
    printer.setCopyCount(choice.copies);
    const QPageRanges ranges = QPageRanges::fromString(choice.pageRanges);
    if (!ranges.isEmpty()) {
        printer.setPrintRange(QPrinter::PageRange);
        printer.setPageRanges(ranges);
    }
    switch (choice.duplex) {
        case CupsDuplex::kOneSided: printer.setDuplex(QPrinter::DuplexNone); break;
        case CupsDuplex::kLongEdge: printer.setDuplex(QPrinter::DuplexLongSide); break;
        case CupsDuplex::kShortEdge: printer.setDuplex(QPrinter::DuplexShortSide); break;
    }
}

}  // namespace vivure::viewer
