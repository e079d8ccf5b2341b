// The print module's one exported function: its table, for the program of the same version.
#include "viewer/printing/PrintModule.h"
#include "viewer/printing/module/PdfPagesView.h"
#include "viewer/printing/module/PrinterSetup.h"

namespace {

vivure::viewer::PdfPages* MakePdfPages(QWidget* parent) { return new vivure::viewer::PdfPagesView(parent); }

constexpr vivure::viewer::PrintModule kModule = {&MakePdfPages, &vivure::viewer::SetUpPrinter};

}  // namespace

extern "C" __attribute__((visibility("default"))) const vivure::viewer::PrintModule* vivure_print_module(int version) {
    return version == vivure::viewer::kPrintModuleVersion ? &kModule : nullptr;
}
