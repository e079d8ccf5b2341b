#pragma once
// Every modal dialog and every print job goes through these, so that tests
// can answer dialogs and watch what would leave the program.
#include <cstdint>
#include <functional>
#include <vector>

#include "viewer/printing/CupsPrintJob.h"

class QDialog;

namespace vivure::viewer {

// Runs the dialog modally and returns its result (QDialog::Accepted, a
// QMessageBox button, ...). The default is dialog.exec().
using ModalHook = std::function<int(QDialog& dialog)>;
// Sends a PDF to the print service; called on a worker thread. The default
// is PrintPdfWithCups.
using PrintJobHook = std::function<CupsPrintResult(const std::vector<uint8_t>& pdf, const CupsPrintSettings& settings)>;

// An empty function restores the default.
void SetModalHook(ModalHook hook);
void SetPrintJobHook(PrintJobHook hook);

int RunModal(QDialog& dialog);
// The function a print job started now calls (read on the window's thread).
PrintJobHook CurrentPrintJob();

}  // namespace vivure::viewer
