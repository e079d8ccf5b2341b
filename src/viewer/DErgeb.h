#pragma once
// The print dialog for results: its settings, the printer setup, the
// margins dialog; "&Vorschau" shows the result report, "OK" prints it.
#include <array>
#include <memory>

#include <QDialog>

#include "viewer/ReportPrinting.h"

class QCheckBox;
class QPrinter;
class QPushButton;

namespace vivure {
class Competition;
}

namespace vivure::viewer {

class TErgebnisDruckDlg : public QDialog {
    Q_OBJECT
public:
    TErgebnisDruckDlg(QWidget* parent, Competition& competition, int ageTab, ReportPrinting& printing);
    ~TErgebnisDruckDlg() override;

    void PreviewButtonClick();
    void PrinterButtonClick();
    void MarginsButtonClick();
    // Where "OK" prints: the printer chosen with "&Drucker...", else the default.
    PrintTarget Target() const;

    // In the order of the two groups.
    const std::array<QCheckBox*, 8>& Options() const { return options_; }
    QPushButton* PreviewButton() const { return preview_; }
    QPushButton* PrinterButton() const { return printer_; }
    QPushButton* MarginsButton() const { return margins_; }
    QPushButton* OkButton() const { return ok_; }
    QPushButton* CancelButton() const { return cancel_; }

private:
    Competition& competition_;
    int ageTab_;
    ReportPrinting& printing_;
    std::unique_ptr<QPrinter> chosenPrinter_;
    std::array<QCheckBox*, 8> options_{};
    QPushButton* preview_ = nullptr;
    QPushButton* printer_ = nullptr;
    QPushButton* margins_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

}  // namespace vivure::viewer
