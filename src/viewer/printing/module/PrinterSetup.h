#pragma once
// The module's printer setup: Qt's print dialog over a QPrinter that holds
// the printer choice, and the choice it leaves.
class QDialog;
class QPrinter;
class QWidget;

namespace vivure::viewer {

struct PrinterChoice;

bool SetUpPrinter(QWidget* parent, PrinterChoice& choice, int (*runModal)(QDialog& dialog));

// What the printer setup dialog left in the printer, and back.
PrinterChoice PrinterChoiceOf(const QPrinter& printer);
void ApplyPrinterChoice(const PrinterChoice& choice, QPrinter& printer);

}  // namespace vivure::viewer
