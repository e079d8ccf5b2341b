/*
 * Lets the user change a printer choice in Qt's print dialog. SetUpPrinter loads the choice into a
 * QPrinter, runs the dialog over it and reads the printer back. ApplyPrinterChoice and
 * PrinterChoiceOf are counterparts, so a field added to one needs its match in the other.
 */
#include "viewer/printing/module/PrinterSetup.h"

#include <QPageRanges>
#include <QPrintDialog>
#include <QPrinter>

#include "viewer/printing/PrintChoices.h"

namespace vivure::viewer {

// The caller decides how the dialog is run and must return its result code. With any result but
// Accepted, choice stays untouched.
bool SetUpPrinter(QWidget* parent, PrinterChoice& choice, int (*runModal)(QDialog& dialog)) {
    QPrinter printer;
    ApplyPrinterChoice(choice, printer);
    QPrintDialog dialog(&printer, parent);
    dialog.setObjectName(QStringLiteral("PrinterSetupDialog"));
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintPageRange);
    if (runModal(dialog) != QDialog::Accepted) return false;
    choice = PrinterChoiceOf(printer);
    return true;
}

PrinterChoice PrinterChoiceOf(const QPrinter& printer) {
    PrinterChoice choice;
    // Only one target is filled in, the file or the printer; ApplyPrinterChoice looks at the file
    // first.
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
        // Automatic does not survive the round trip: it is read as kLongEdge and applied again as
        // DuplexLongSide.
        case QPrinter::DuplexLongSide: choice.duplex = CupsDuplex::kLongEdge; break;
        case QPrinter::DuplexShortSide: choice.duplex = CupsDuplex::kShortEdge; break;
    }
    return choice;
}

void ApplyPrinterChoice(const PrinterChoice& choice, QPrinter& printer) {
    if (!choice.outputFile.isEmpty()) {
        // The format is set explicitly, so a file name without the pdf suffix still gives a PDF.
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(choice.outputFile);
    } else if (!choice.printerName.isEmpty()) {
        // A printer that is gone leaves the printer as it was.
        printer.setPrinterName(choice.printerName);
    }
    printer.setCopyCount(choice.copies);
    // Empty or malformed text gives empty ranges, and the printer's own print range then stays.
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
