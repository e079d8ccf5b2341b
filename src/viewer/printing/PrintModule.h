#pragma once
// Everything that needs Qt PDF or Qt Print Support lives in a module of the
// program (vivure-print.so), loaded when the preview or the printer setup
// is first asked for: the libraries behind them (OpenJPEG, Qt Network,
// libproxy, the print support's CUPS plugin) then cost nothing at a start.
#include <QString>

class QDialog;
class QWidget;

namespace vivure::viewer {

class PdfPages;
struct PrinterChoice;

// Raised whenever the table below changes; a module of another version is refused.
inline constexpr int kPrintModuleVersion = 1;

struct PrintModule {
    // The pages of a PDF in a new child widget of parent.
    PdfPages* (*makePdfPages)(QWidget* parent);
    // Qt's printer setup dialog, started from choice and run through
    // runModal; true when its "OK" left the new choice in choice.
    bool (*setUpPrinter)(QWidget* parent, PrinterChoice& choice, int (*runModal)(QDialog& dialog));
};

// The module's entry point, looked up by this name.
using PrintModuleEntry = const PrintModule* (*)(int version);
inline constexpr const char* kPrintModuleEntry = "vivure_print_module";

// The module beside the program (the build folder) or where the install
// puts it, relative to the program; none when neither loads, with the
// reasons, one line per place tried, in why.
const PrintModule* LoadPrintModule(QString& why);
// The module, or none after an information box: what (a line saying what
// cannot be done) and that the module is missing, the reasons as its details.
const PrintModule* PrintModuleOrBox(const QString& what);

// Tests: load this file instead (empty: look for it as above).
void SetPrintModuleFile(const QString& path);

}  // namespace vivure::viewer
