#pragma once
// The print dialog for results: what the print layout holds, the printer
// setup and the margins dialog; "&Vorschau" shows the layout in a preview
// window that follows every change, "OK" leaves the choices to be printed.
#include <array>
#include <memory>
#include <optional>
#include <vector>

#include <QDialog>

#include "viewer/printing/PrintChoices.h"

class QCheckBox;
class QPushButton;

namespace vivure {
class Competition;
}

namespace vivure::viewer {

class TPrintPreview;

class TErgebnisDruckDlg : public QDialog {
    Q_OBJECT
public:
    // Opens with the choices given; ageTab is the selected tab's position.
    // changed: the age classes changed since the file's last print, when one
    // is remembered; the dialog then offers to print only those.
    TErgebnisDruckDlg(QWidget* parent, const Competition& competition, int ageTab, const PrintChoices& choices,
                      std::optional<std::vector<int>> changed = std::nullopt);
    ~TErgebnisDruckDlg() override;

    void PreviewButtonClick();
    void PrinterButtonClick();
    void MarginsButtonClick();
    // The choices as the dialog shows them now.
    PrintChoices Choices() const;

    // In the order of the two groups.
    const std::array<QCheckBox*, 8>& Options() const { return options_; }
    // "nur seit dem letzten Druck geänderte Altersklassen (N)"; none when no print is remembered.
    QCheckBox* OnlyChangedBox() const { return onlyChanged_; }
    QPushButton* PreviewButton() const { return preview_; }
    QPushButton* PrinterButton() const { return printer_; }
    QPushButton* MarginsButton() const { return margins_; }
    QPushButton* OkButton() const { return ok_; }
    QPushButton* CancelButton() const { return cancel_; }
    // Made by the first "&Vorschau"; closed with the dialog.
    TPrintPreview* Preview() const { return previewWindow_; }

private:
    // The layout again in the preview, when it is open.
    void UpdatePreview();

    const Competition& competition_;
    int ageTab_;
    // Texts, margins and printer; the check boxes hold the rest.
    PrintChoices choices_;
    std::array<QCheckBox*, 8> options_{};
    std::optional<std::vector<int>> changed_;
    QCheckBox* onlyChanged_ = nullptr;
    QPushButton* preview_ = nullptr;
    QPushButton* printer_ = nullptr;
    QPushButton* margins_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
    TPrintPreview* previewWindow_ = nullptr;
};

}  // namespace vivure::viewer
