/*
 * Lets the user choose what a results printout contains. The check boxes are the only holders of
 * their switches while the dialog is open; margins, texts and printer live in choices_. Choices()
 * joins both into one value, which feeds the preview and is read by the caller. Each change of a
 * box or of the margins redraws an open preview.
 */
#include "viewer/dialogs/DErgeb.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

#include "viewer/dialogs/DialogSupport.h"
#include "viewer/dialogs/Raender.h"
#include "viewer/dialogs/WindowHooks.h"
#include "viewer/printing/LayoutPrinting.h"
#include "viewer/printing/PrintModule.h"
#include "viewer/printing/PrintPreview.h"
#include "viewer/window/ExceptionHandler.h"

namespace vivure::viewer {
namespace {

// Each check box sets one switch of the layout; its default is the layout's.
struct PrintOption {
    const char* name;
    const char* caption;
    // A pointer to member, so that one table row serves both to read the initial state and to
    // write the result.
    bool PrintLayoutOptions::*value;
};

// The order sets both the row on screen and the index in options_; these six take 0 to 5, and the
// two of kBranches take 6 and 7.
constexpr std::array<PrintOption, 6> kSettings = {{
    {"AllAgeClassesBox", "alle Altersklassen einbeziehen", &PrintLayoutOptions::AllAgeClasses},
    {"AgeClassDataBox", "incl. Altersklassendaten (Disziplinen)", &PrintLayoutOptions::WithDisciplines},
    {"CompetitionDataBox", "incl. Wettkampfdaten", &PrintLayoutOptions::WithCompetitionData},
    {"PageHeaderBox", "incl. Druckkopf", &PrintLayoutOptions::WithPrintHeader},
    {"AgeClassNewPageBox", "Altersklasse auf einer neuen Seite beginnen", &PrintLayoutOptions::AgeClassNewPage},
    {"FooterBox", "incl. Fußzeile (Datum, Uhrzeit, Seite)", &PrintLayoutOptions::WithFooter},
}};

constexpr std::array<PrintOption, 2> kBranches = {{
    {"BranchesBox", "incl. teilnehmende Gliederungen", &PrintLayoutOptions::WithBranches},
    {"BranchesNewPageBox", "Gliederungen auf einer neuen Seite beginnen", &PrintLayoutOptions::BranchesNewPage},
}};

// Writes N pointers from out on; the caller must leave room for them.
template <std::size_t N>
void AddOptions(QGroupBox* group, const std::array<PrintOption, N>& options, const PrintLayoutOptions& values,
                QCheckBox** out) {
    for (std::size_t i = 0; i < N; ++i) {
        auto* box = new QCheckBox(QString::fromUtf8(options[i].caption), group);
        NameControl(box, QString::fromUtf8(options[i].name));
        box->setChecked(values.*options[i].value);
        // Rows are 16 pixels apart below the group's caption: the sixth box starts at 16 + 16 * 5
        // = 96.
        Place(box, 8, 16 + 16 * static_cast<int>(i), group->width() - 16, 17);
        out[i] = box;
    }
}

// Reverses the numbering of options_: index 6 gives kBranches[0]. The index must stay below the
// sum of both tables.
bool PrintLayoutOptions::*OptionValue(std::size_t index) {
    return index < kSettings.size() ? kSettings[index].value : kBranches[index - kSettings.size()].value;
}

}  // namespace

// The competition is held by reference and must outlive the dialog; the choices are copied, so the
// caller's stay as they are until it takes Choices(). From here on changed_ is to be used, since
// the parameter has been moved from.
TErgebnisDruckDlg::TErgebnisDruckDlg(QWidget* parent, const Competition& competition, int ageTab,
                                     const PrintChoices& choices, std::optional<std::vector<int>> changed)
    : QDialog(parent), competition_(competition), ageTab_(ageTab), choices_(choices), changed_(std::move(changed)) {
    NameControl(this, QStringLiteral("ErgebnisDruckDlg"));
    // The choice of the changed age classes takes a line of its own above the buttons.
    const int extra = changed_ ? 24 : 0;
    SetupFixedDialog(*this, QStringLiteral("Zwischen-, Teil- oder Endergebnis drucken"), 390, 239 + extra);

    QGroupBox* settings = AddGroup(this, QStringLiteral("SettingsGroup"), QStringLiteral("Einstellungen"), 8, 8, 289,
                                   121);
    AddOptions(settings, kSettings, choices_.layout, options_.data());
    QGroupBox* branches = AddGroup(this, QStringLiteral("BranchesGroup"), QStringLiteral("teilnehmende Gliederungen"),
                                   8, 136, 289, 57);
    AddOptions(branches, kBranches, choices_.layout, options_.data() + kSettings.size());
    // Connected only after the boxes have their initial state, so that filling them in triggers no
    // preview update.
    for (QCheckBox* box : options_) connect(box, &QCheckBox::toggled, this, Guarded([this](bool) { UpdatePreview(); }));
    if (changed_) {
        const int count = static_cast<int>(changed_->size());
        onlyChanged_ = new QCheckBox(
            QStringLiteral("nur seit dem letzten Druck geänderte Altersklassen (%1)").arg(count), this);
        NameControl(onlyChanged_, QStringLiteral("OnlyChangedBox"));
        // Nothing changed: nothing to print alone.
        onlyChanged_->setEnabled(count > 0);
        // A disabled box is left unchecked, so the printout covers the normal selection even if
        // the earlier choice was to print only changes.
        onlyChanged_->setChecked(count > 0 && choices_.onlyChanged);
        Place(onlyChanged_, 16, 200, 366, 17);
        connect(onlyChanged_, &QCheckBox::toggled, this, Guarded([this](bool) { UpdatePreview(); }));
    }

    preview_ = AddCommandButton(this, QStringLiteral("PreviewBtn"), QStringLiteral("&Vorschau"), 304, 16, 77, 27,
                                [this] { PreviewButtonClick(); });
    printer_ = AddCommandButton(this, QStringLiteral("PrinterBtn"), QStringLiteral("&Drucker..."), 304, 48, 77, 27,
                                [this] { PrinterButtonClick(); });
    margins_ = AddCommandButton(this, QStringLiteral("MarginsBtn"), QStringLiteral("&Ränder..."), 304, 80, 77, 27,
                                [this] { MarginsButtonClick(); });
    ok_ = AddOkButton(this, QStringLiteral("OKBtn"), QStringLiteral("OK"), 8, 204 + extra, 97, 27);
    // Like the other buttons of this dialog, it becomes no default by focus alone.
    ok_->setAutoDefault(false);
    cancel_ = AddCancelButton(this, QStringLiteral("CancelBtn"), QStringLiteral("Abbrechen"), 116, 204 + extra, 101,
                              27);
    ok_->setFocus();
}

TErgebnisDruckDlg::~TErgebnisDruckDlg() = default;

void TErgebnisDruckDlg::PreviewButtonClick() {
    // A child of the dialog: usable while the dialog is modal, closed with it.
    if (!previewWindow_) previewWindow_ = MakePrintPreview(this);
    // Without a preview window there is nothing to show, and the next click tries again.
    if (!previewWindow_) return;
    previewWindow_->ShowLayout(LayoutPrinting::LayoutPdf(competition_, Choices(), ageTab_));
    previewWindow_->show();
    previewWindow_->raise();
    previewWindow_->activateWindow();
}

// A hidden or closed preview is left alone, which spares building the layout; the next click on
// the preview button draws it afresh.
void TErgebnisDruckDlg::UpdatePreview() {
    if (previewWindow_ && previewWindow_->isVisible())
        previewWindow_->ShowLayout(LayoutPrinting::LayoutPdf(competition_, Choices(), ageTab_));
}

void TErgebnisDruckDlg::PrinterButtonClick() {
    const PrintModule* module = PrintModuleOrBox(QStringLiteral("Die Druckereinrichtung kann nicht geöffnet werden."));
    // The setup works directly on choices_.printer, so a later Choices() carries its result.
    // RunModal is passed along so that its dialogs pass through the same modal hook.
    if (module != nullptr) module->setUpPrinter(this, choices_.printer, &RunModal);
}

void TErgebnisDruckDlg::MarginsButtonClick() {
    TRaenderDlg dialog(this, choices_.layout.Margins, choices_.headerText, choices_.footerText);
    // Leaving the margins dialog any other way than by OK changes nothing here.
    if (RunModal(dialog) != QDialog::Accepted) return;
    choices_.layout.Margins = dialog.MarginValues();
    choices_.headerText = dialog.HeaderText()->text();
    choices_.footerText = dialog.FooterText()->text();
    UpdatePreview();
}

// Starts from the stored texts, margins and printer and overwrites what the check boxes decide. It
// changes no member, so the preview can call it as often as it likes.
PrintChoices TErgebnisDruckDlg::Choices() const {
    PrintChoices choices = choices_;
    for (std::size_t i = 0; i < options_.size(); ++i) choices.layout.*OptionValue(i) = options_[i]->isChecked();
    // Kept for the next dialog that offers it.
    if (onlyChanged_ && onlyChanged_->isEnabled()) choices.onlyChanged = onlyChanged_->isChecked();
    // Positions that came in with the initial choices are dropped first; only a checked box puts a
    // restriction back, otherwise the layout is unrestricted by position.
    choices.layout.OnlyPositions.reset();
    if (onlyChanged_ && onlyChanged_->isChecked()) choices.layout.OnlyPositions = changed_;
    return choices;
}

}  // namespace vivure::viewer
