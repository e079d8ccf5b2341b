/*
 * Builds the print dialog for results and gathers where to print. The constructor fills options_
 * from two tables of check boxes and ties the buttons to the click methods. The preview runs
 * directly from the dialog, whereas printing is left to the caller, who asks Target() for the
 * destination once the dialog was accepted.
 */
#include "viewer/DErgeb.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>

#include "viewer/DialogSupport.h"
#include "viewer/Raender.h"
#include "viewer/WindowHooks.h"

namespace vivure::viewer {
namespace {

struct PrintOption {
    const char* name;
    const char* caption;
    bool checked;
};

// The order fixes the index of each box in options_: these are 0 to 5, and kBranches follows with
// 6 and 7. The captions are UTF-8.
constexpr std::array<PrintOption, 6> kSettings = {{
    {"AllAgeClassesBox", "alle Altersklassen einbeziehen", true},
    {"AgeClassDataBox", "incl. Altersklassendaten (Disziplinen)", false},
    {"CompetitionDataBox", "incl. Wettkampfdaten", false},
    {"PageHeaderBox", "incl. Druckkopf", true},
    {"AgeClassNewPageBox", "Altersklasse auf einer neuen Seite beginnen", false},
    {"FooterBox", "incl. Fußzeile (Datum, Uhrzeit, Seite)", true},
}};

constexpr std::array<PrintOption, 2> kBranches = {{
    {"BranchesBox", "incl. teilnehmende Gliederungen", false},
    {"BranchesNewPageBox", "Gliederungen auf einer neuen Seite beginnen", false},
}};

// The caller must provide room for N pointers at out. Boxes stand 16 pixels apart from y = 16, so
// the third is at 48; the group must have its final width already, as the boxes take theirs from
// it.
template <std::size_t N>
void AddOptions(QGroupBox* group, const std::array<PrintOption, N>& options, QCheckBox** out) {
    for (std::size_t i = 0; i < N; ++i) {
        auto* box = new QCheckBox(QString::fromUtf8(options[i].caption), group);
        NameControl(box, QString::fromUtf8(options[i].name));
        box->setChecked(options[i].checked);
        Place(box, 8, 16 + 16 * static_cast<int>(i), group->width() - 16, 17);
        out[i] = box;
    }
}

}  // namespace

// The competition and the print service are kept as references and must outlive the dialog.
TErgebnisDruckDlg::TErgebnisDruckDlg(QWidget* parent, Competition& competition, int ageTab, ReportPrinting& printing)
    : QDialog(parent), competition_(competition), ageTab_(ageTab), printing_(printing) {
    NameControl(this, QStringLiteral("ErgebnisDruckDlg"));
    SetupFixedDialog(*this, QStringLiteral("Zwischen-, Teil- oder Endergebnis drucken"), 390, 239);

    QGroupBox* settings = AddGroup(this, QStringLiteral("SettingsGroup"), QStringLiteral("Einstellungen"), 8, 8, 289,
                                   121);
    AddOptions(settings, kSettings, options_.data());
    QGroupBox* branches = AddGroup(this, QStringLiteral("BranchesGroup"), QStringLiteral("teilnehmende Gliederungen"),
                                   8, 136, 289, 57);
    // Continues behind the first group: 6 + 2 boxes fill the 8 places of options_ exactly. A
    // longer table needs a larger array in the header.
    AddOptions(branches, kBranches, options_.data() + kSettings.size());

    preview_ = AddCommandButton(this, QStringLiteral("PreviewBtn"), QStringLiteral("&Vorschau"), 304, 16, 77, 27,
                                [this] { PreviewButtonClick(); });
    printer_ = AddCommandButton(this, QStringLiteral("PrinterBtn"), QStringLiteral("&Drucker..."), 304, 48, 77, 27,
                                [this] { PrinterButtonClick(); });
    margins_ = AddCommandButton(this, QStringLiteral("MarginsBtn"), QStringLiteral("&Ränder..."), 304, 80, 77, 27,
                                [this] { MarginsButtonClick(); });
    ok_ = AddOkButton(this, QStringLiteral("OKBtn"), QStringLiteral("OK"), 8, 204, 97, 27);
    // Like the other buttons of this dialog, it becomes no default by focus alone.
    ok_->setAutoDefault(false);
    cancel_ = AddCancelButton(this, QStringLiteral("CancelBtn"), QStringLiteral("Abbrechen"), 116, 204, 101, 27);
    ok_->setFocus();
}

// Defined here because the header only declares QPrinter, and the unique_ptr needs the whole type
// to delete it.
TErgebnisDruckDlg::~TErgebnisDruckDlg() = default;

void TErgebnisDruckDlg::PreviewButtonClick() { printing_.Preview(competition_); }

void TErgebnisDruckDlg::PrinterButtonClick() {
    // A new printer for each call, so that cancelling leaves an earlier choice as it was. It is
    // declared before the dialog that points to it and thus outlives it when not kept.
    auto printer = std::make_unique<QPrinter>();
    QPrintDialog dialog(printer.get(), this);
    dialog.setObjectName(QStringLiteral("PrinterSetupDialog"));
    // The report is printed whole; pages and copies are the print service's.
    dialog.setOptions(QAbstractPrintDialog::PrintToFile);
    if (RunModal(dialog) == QDialog::Accepted) chosenPrinter_ = std::move(printer);
}

void TErgebnisDruckDlg::MarginsButtonClick() {
    TRaenderDlg dialog(this);
    RunModal(dialog);
}

PrintTarget TErgebnisDruckDlg::Target() const {
    // An empty target stands for the default printer.
    if (!chosenPrinter_) return {};
    // Printing to a PDF file gives only the file name, and a real printer gives only its name; a
    // PDF format without a file name falls through to the printer name.
    if (chosenPrinter_->outputFormat() == QPrinter::PdfFormat && !chosenPrinter_->outputFileName().isEmpty())
        return {QString(), chosenPrinter_->outputFileName()};
    return {chosenPrinter_->printerName(), QString()};
}

}  // namespace vivure::viewer
