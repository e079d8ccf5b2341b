// "Datei" > "Urkunden drucken...": the certificates dialog, with the
// competition held for as long as it is open.
#include "model/Competition.h"
#include "viewer/dialogs/TUrkundenDlg.h"
#include "viewer/dialogs/WindowHooks.h"
#include "viewer/window/LXVMain.h"

namespace vivure::viewer {

void TMainForm::FileCertificatesItemClick() {
    const DocumentHold hold(*this);
    TUrkundenDlg dialog(this, *document_->GetCompetition(), tabs_->currentIndex(), printing_);
    RunModal(dialog);
}

}  // namespace vivure::viewer
