#pragma once
// "Urkunden drucken": which age classes (all, or the one on screen), which
// places, the template (remembered in the settings); "&Vorschau" shows the
// certificates page by page in the preview window, "&Drucken..." sends them
// through CUPS to the printer the print dialog chooses, "Als &PDF
// speichern..." writes them through the safe save. The dialog stays open
// for the next action.
#include <QDialog>

#include "viewer/printing/CertificatePrinting.h"
#include "viewer/printing/PrintChoices.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace vivure {
class Competition;
}

namespace vivure::viewer {

class LayoutPrinting;
class TPrintPreview;

class TUrkundenDlg : public QDialog {
    Q_OBJECT
public:
    // ageTab: the tab on screen; printing sends the print jobs.
    TUrkundenDlg(QWidget* parent, Competition& competition, int ageTab, LayoutPrinting& printing);
    ~TUrkundenDlg() override;

    CertificateChoices Choices() const;
    void PreviewButtonClick();
    void PrintButtonClick();
    void SaveButtonClick();
    void TemplateButtonClick();

    QRadioButton* AllAgeClasses() const { return all_; }
    QRadioButton* ShownAgeClass() const { return shown_; }
    QSpinBox* PlaceFrom() const { return from_; }
    QSpinBox* PlaceTo() const { return to_; }
    QCheckBox* WithOutOfCompetition() const { return ak_; }
    QLineEdit* TemplateFile() const { return template_; }
    TPrintPreview* Preview() const { return previewWindow_; }

private:
    // The options, or none after a box has said why.
    std::optional<CertificateOptions> Options();

    Competition& competition_;
    int ageTab_;
    LayoutPrinting& printing_;
    QRadioButton* all_ = nullptr;
    QRadioButton* shown_ = nullptr;
    QSpinBox* from_ = nullptr;
    QSpinBox* to_ = nullptr;
    QCheckBox* ak_ = nullptr;
    QLineEdit* template_ = nullptr;
    TPrintPreview* previewWindow_ = nullptr;
    PrinterChoice printer_;
};

}  // namespace vivure::viewer
