#pragma once
// What the print dialog, the margins dialog and the printer setup were last
// set to. The window keeps them while the program runs (never on disk), so
// that the next print starts from them; they become the layout's options and
// the print job's settings here.
#include <QString>

#include "output/ExportOptions.h"
#include "output/PrintLayoutOptions.h"
#include "viewer/printing/CupsPrintJob.h"

namespace vivure {
class Competition;
}

namespace vivure::viewer {

// Where "OK" sends the layout, as chosen with "&Drucker...".
struct PrinterChoice {
    QString printerName;  // empty: the print service's default printer
    QString outputFile;   // set: "Print to file", the PDF is written there
    int copies = 1;
    QString pageRanges;  // as "1-3,5"; empty: every page
    CupsDuplex duplex = CupsDuplex::kOneSided;
};

struct PrintChoices {
    // The eight check boxes and the six margins; the defaults are the dialogs'.
    PrintLayoutOptions layout;
    QString headerText;
    QString footerText;
    PrinterChoice printer;
    // "nur seit dem letzten Druck geänderte Altersklassen", where it was offered.
    bool onlyChanged = false;
};

// The layout's options for the competition: the texts in the model's code
// page, cut as the converter cuts them; without "alle Altersklassen
// einbeziehen" the age class of the tab; the footer's time now. With the
// changed age classes chosen (layout.OnlyPositions) those of all age classes.
PrintLayoutOptions LayoutOptionsFor(const PrintChoices& choices, const Competition& competition, int ageTab);
// What the save of the print layout as a PDF file takes: those options and
// the competition's document information.
ExportOptions LayoutExportOptions(const PrintChoices& choices, const Competition& competition, int ageTab);
CupsPrintSettings CupsSettingsFor(const PrinterChoice& choice, const std::string& title);

}  // namespace vivure::viewer
