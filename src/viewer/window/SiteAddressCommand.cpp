// "Datei" > "Adresse der Ergebnis-Webseite...": the main window's handler,
// kept out of the window's own file; the dialog does the work.
#include "viewer/dialogs/SiteAddressDlg.h"
#include "viewer/window/LXVMain.h"

namespace vivure::viewer {

void TMainForm::FileSiteAddressItemClick() { RunSiteAddressDialog(this); }

}  // namespace vivure::viewer
