#pragma once
// "Datei" > "Adresse der Ergebnis-Webseite...": the public address of the
// results web site, which the QR codes of the print layout and of a saved
// site carry. "OK" takes only an absolute http or https address, or none.
#include <QDialog>

class QLineEdit;
class QPushButton;

namespace vivure::viewer {

class TSiteAddressDlg : public QDialog {
    Q_OBJECT
public:
    TSiteAddressDlg(QWidget* parent, const QString& address);

    // As typed, without blanks round it; empty: no QR codes.
    QString Address() const;
    QLineEdit* AddressEdit() const { return edit_; }
    QPushButton* OkButton() const { return ok_; }

    // An address that is none is told in a box; the dialog stays open.
    void accept() override;

private:
    QLineEdit* edit_ = nullptr;
    QPushButton* ok_ = nullptr;
};

// Runs the dialog on the kept address and keeps what "OK" leaves.
void RunSiteAddressDialog(QWidget* parent);

}  // namespace vivure::viewer
