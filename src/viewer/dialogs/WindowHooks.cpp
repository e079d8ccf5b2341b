/*
 * Keeps one replaceable function for modal dialogs and one for print jobs, and falls back to
 * exec() and PrintPdfWithCups while none is set.
 */
#include "viewer/dialogs/WindowHooks.h"

#include <QDialog>

namespace vivure::viewer {
namespace {
ModalHook& ModalSlot() {
    static ModalHook hook;
    return hook;
}
PrintJobHook& PrintJobSlot() {
    static PrintJobHook hook;
    return hook;
}
}  // namespace

void SetModalHook(ModalHook hook) { ModalSlot() = std::move(hook); }
void SetPrintJobHook(PrintJobHook hook) { PrintJobSlot() = std::move(hook); }

int RunModal(QDialog& dialog) {
    if (ModalSlot()) return ModalSlot()(dialog);
    return dialog.exec();
}

// Returns a copy, so a later SetPrintJobHook does not affect a job that already holds its
// function.
PrintJobHook CurrentPrintJob() {
    if (PrintJobSlot()) return PrintJobSlot();
    return [](const std::vector<uint8_t>& pdf, const CupsPrintSettings& settings) {
        return PrintPdfWithCups(pdf, settings);
    };
}

}  // namespace vivure::viewer
