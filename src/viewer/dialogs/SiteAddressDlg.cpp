/*
 * Asks for the web address of the results site and stores it once it is accepted.
 * RunSiteAddressDialog opens the dialog with the stored address; accept checks the typed text and
 * either keeps the dialog open or lets it close, so only an empty text or one that IsSiteAddress
 * passes is stored.
 */
#include "viewer/dialogs/SiteAddressDlg.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "exports/SiteAddress.h"
#include "viewer/bridge/ModelBridge.h"
#include "viewer/dialogs/DialogSupport.h"
#include "viewer/dialogs/WindowHooks.h"
#include "viewer/settings/ViewerSettings.h"

namespace vivure::viewer {

TSiteAddressDlg::TSiteAddressDlg(QWidget* parent, const QString& address) : QDialog(parent) {
    NameControl(this, QStringLiteral("SiteAddressDlg"));
    SetupFixedDialog(*this, QStringLiteral("Adresse der Ergebnis-Webseite"), 420, 124);
    edit_ = new QLineEdit(address, this);
    NameControl(edit_, QStringLiteral("SiteAddressEdit"));
    edit_->setMaxLength(static_cast<int>(kLongestSiteAddress));
    edit_->setPlaceholderText(QStringLiteral("https://"));
    Place(edit_, 8, 30, 404, 21);
    AddLabel(this, QStringLiteral("Öffentliche &Adresse der Ergebnis-Webseite (http:// oder https://):"), 8, 10, edit_);
    AddLabel(this, QStringLiteral("Für die QR-Codes im Ausdruck und auf der Webseite; leer: keine."), 8, 58);
    ok_ = AddOkButton(this, QStringLiteral("OKBtn"), QStringLiteral("OK"), 8, 88, 81, 27);
    AddCancelButton(this, QStringLiteral("CancelBtn"), QStringLiteral("Abbrechen"), 100, 88, 85, 27);
    edit_->setFocus();
}

QString TSiteAddressDlg::Address() const { return edit_->text().trimmed(); }

// The OK button comes through this override, and the base class, which closes the dialog, is
// called only when the check has passed.
void TSiteAddressDlg::accept() {
    const QString address = Address();
    // Empty goes through unchecked: it is the way to remove the address.
    if (!address.isEmpty() && !IsSiteAddress(address.toStdString())) {
        ShowInformation(QStringLiteral("Keine absolute http- oder https-Adresse einer Webseite:\n") + address);
        edit_->setFocus();
        return;
    }
    QDialog::accept();
}

void RunSiteAddressDialog(QWidget* parent) {
    TSiteAddressDlg dialog(parent, SiteAddress());
    if (RunModal(dialog) == QDialog::Accepted) SetSiteAddress(dialog.Address());
}

}  // namespace vivure::viewer
