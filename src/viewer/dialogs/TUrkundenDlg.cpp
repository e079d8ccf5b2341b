/*
 * Builds the fixed-size certificate dialog and turns its controls into options for preview,
 * printing and saving. Each of these three actions first calls Options(), which reads the controls
 * through Choices() and ends the action early when no options come back. Preview renders a PDF in
 * memory, saving goes through SaveCompetition, and printing takes one way or the other depending
 * on whether the printer choice names an output file. The competition and the print service are
 * held by reference, so both must outlive the dialog.
 */
#include "viewer/dialogs/TUrkundenDlg.h"

#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include "files/ExportDispatch.h"
#include "files/LXFile.h"
#include "model/AgeClass.h"
#include "model/Competition.h"
#include "output/PdfReport.h"
#include "viewer/bridge/ModelBridge.h"
#include "viewer/dialogs/DialogSupport.h"
#include "viewer/dialogs/WindowHooks.h"
#include "viewer/printing/LayoutPrinting.h"
#include "viewer/printing/PrintChoices.h"
#include "viewer/printing/PrintModule.h"
#include "viewer/printing/PrintPreview.h"
#include "viewer/settings/ViewerSettings.h"

namespace vivure::viewer {
namespace {

constexpr int kLastPlace = 9999;

QSpinBox* AddPlace(QWidget* parent, const QString& name, int value, int x, int y) {
    auto* box = new QSpinBox(parent);
    NameControl(box, name);
    // The range goes first because setValue clamps to the range in force, which for a new QSpinBox
    // is 0 to 99; a start value above that would be cut.
    box->setRange(1, kLastPlace);
    box->setValue(value);
    Place(box, x, y, 64, 23);
    return box;
}

}  // namespace

TUrkundenDlg::TUrkundenDlg(QWidget* parent, Competition& competition, int ageTab, LayoutPrinting& printing)
    : QDialog(parent), competition_(competition), ageTab_(ageTab), printing_(printing) {
    NameControl(this, QStringLiteral("UrkundenDlg"));
    SetupFixedDialog(*this, QStringLiteral("Urkunden drucken"), 440, 246);

    QGroupBox* classes = AddGroup(this, QStringLiteral("AgeClassGroup"), QStringLiteral("Altersklassen"), 8, 8, 273,
                                  65);
    all_ = new QRadioButton(QStringLiteral("&alle Altersklassen"), classes);
    NameControl(all_, QStringLiteral("AllAgeClassesBtn"));
    Place(all_, 8, 18, 257, 19);
    // A tab index outside the competition, such as -1, gives no age class: the button below then
    // shows no name and is disabled.
    const AgeClass* shown = ageTab >= 0 && ageTab < competition.Count() ? competition.AgeClassAt(ageTab) : nullptr;
    shown_ = new QRadioButton(
        QStringLiteral("nur die an&gezeigte: ") + (shown ? OemToWin(shown->NameView()) : QString()), classes);
    NameControl(shown_, QStringLiteral("ShownAgeClassBtn"));
    Place(shown_, 8, 40, 257, 19);
    shown_->setEnabled(shown != nullptr);
    // Checked at the start because this choice works without a shown age class, too.
    all_->setChecked(true);

    QGroupBox* places = AddGroup(this, QStringLiteral("PlacesGroup"), QStringLiteral("Plätze"), 8, 80, 273, 74);
    from_ = AddPlace(places, QStringLiteral("PlaceFromEdit"), 1, 40, 20);
    AddLabel(places, QStringLiteral("vo&n"), 10, 24, from_);
    to_ = AddPlace(places, QStringLiteral("PlaceToEdit"), 3, 150, 20);
    AddLabel(places, QStringLiteral("&bis"), 124, 24, to_);
    ak_ = new QCheckBox(QStringLiteral("auch außer &Konkurrenz (AK)"), places);
    NameControl(ak_, QStringLiteral("OutOfCompetitionBox"));
    Place(ak_, 8, 50, 257, 19);

    QGroupBox* file = AddGroup(this, QStringLiteral("TemplateGroup"), QStringLiteral("Vorlage (SVG)"), 8, 161, 424, 52);
    // Starts with the template that Options() last stored in the settings.
    template_ = new QLineEdit(CertificateTemplate(), file);
    NameControl(template_, QStringLiteral("TemplateEdit"));
    template_->setPlaceholderText(QStringLiteral("eingebaute Vorlage (A4)"));
    template_->setClearButtonEnabled(true);
    Place(template_, 8, 20, 316, 23);
    AddCommandButton(file, QStringLiteral("TemplateBtn"), QStringLiteral("&Wählen..."), 330, 18, 86, 27,
                     [this] { TemplateButtonClick(); });

    AddCommandButton(this, QStringLiteral("PreviewBtn"), QStringLiteral("&Vorschau"), 292, 14, 140, 27,
                     [this] { PreviewButtonClick(); });
    AddCommandButton(this, QStringLiteral("PrintBtn"), QStringLiteral("&Drucken..."), 292, 46, 140, 27,
                     [this] { PrintButtonClick(); });
    AddCommandButton(this, QStringLiteral("SavePdfBtn"), QStringLiteral("Als &PDF speichern..."), 292, 78, 140, 27,
                     [this] { SaveButtonClick(); });
    AddCancelButton(this, QStringLiteral("CloseBtn"), QStringLiteral("Schließen"), 292, 214, 140, 27);
}

TUrkundenDlg::~TUrkundenDlg() = default;

// Only reads the controls; whether the values can be used is decided in Options().
CertificateChoices TUrkundenDlg::Choices() const {
    CertificateChoices choices;
    // The two radio buttons share a group box and exclude each other, so "not the shown one" means
    // all.
    choices.allAgeClasses = !shown_->isChecked();
    // The two places may be entered in either order: from 5 to 2 gives placeFrom 2 and placeTo 5.
    choices.placeFrom = std::min(from_->value(), to_->value());
    choices.placeTo = std::max(from_->value(), to_->value());
    choices.withOutOfCompetition = ak_->isChecked();
    // A field holding nothing but blanks counts as empty.
    choices.templateFile = template_->text().trimmed();
    return choices;
}

// Shared first step of the three actions. The box with the problem is shown here, so a caller that
// gets nullopt just returns without a message of its own.
std::optional<CertificateOptions> TUrkundenDlg::Options() {
    const CertificateChoices choices = Choices();
    QString problem;
    std::optional<CertificateOptions> options = CertificateOptionsFor(choices, competition_, ageTab_, problem);
    if (!options) {
        ShowInformation(problem);
        return std::nullopt;
    }
    // A template that worked is the one the next certificates start from.
    SetCertificateTemplate(choices.templateFile);
    return options;
}

void TUrkundenDlg::PreviewButtonClick() {
    const std::optional<CertificateOptions> options = Options();
    if (!options) return;
    QByteArray pdf;
    {
        // The inner block ends the busy phase before the preview window comes up.
        MessageBatch batch;
        BusyPhase busy;
        pdf = CertificatesPdfOf(competition_, *options);
        batch.Finish();
    }
    // An empty result ends the action here, so a preview that is already open keeps its earlier
    // pages.
    if (pdf.isEmpty()) return;
    // A child of the dialog: usable while the dialog is modal, closed with it.
    if (!previewWindow_) previewWindow_ = MakePrintPreview(this);
    // No window could be made; the pointer stays null, so the next click tries again.
    if (!previewWindow_) return;
    // The pages are set before show(), so a new window opens with them. A window left open by an
    // earlier click is reused and brought to the front.
    previewWindow_->ShowLayout(pdf);
    previewWindow_->show();
    previewWindow_->raise();
    previewWindow_->activateWindow();
}

void TUrkundenDlg::PrintButtonClick() {
    const std::optional<CertificateOptions> options = Options();
    if (!options) return;
    const PrintModule* module = PrintModuleOrBox(QStringLiteral("Die Druckereinrichtung kann nicht geöffnet werden."));
    // The null test must come first, since the module is used right after it. RunModal is handed
    // over so that the printer dialog runs through the modal hook as well. printer_ is a member
    // and outlives this click.
    if (module == nullptr || !module->setUpPrinter(this, printer_, &RunModal)) return;
    ExportOptions exportOptions;
    exportOptions.Pdf = StandardPdfDocumentInfo(competition_);
    exportOptions.Certificates = *options;
    MessageBatch batch;
    // With an output file the certificates are written by the same SaveCompetition call as in
    // SaveButtonClick; without one they are rendered in memory and sent as a print job.
    if (!printer_.outputFile.isEmpty()) {
        BusyPhase busy;
        SaveCompetition(QFile::encodeName(printer_.outputFile).toStdString(), competition_, save_format::kCertificates,
                        exportOptions);
    } else {
        QByteArray pdf;
        {
            // The busy phase covers the rendering and is over before the job is handed on.
            BusyPhase busy;
            pdf = CertificatesPdfOf(competition_, *options);
        }
        // Nothing is sent for an empty PDF. Otherwise the bytes are copied into a vector, the form
        // the print job takes, so the job does not depend on the local QByteArray.
        if (!pdf.isEmpty())
            printing_.SendToPrinter(std::vector<uint8_t>(pdf.begin(), pdf.end()),
                                    CupsSettingsFor(printer_, LayoutPrinting::JobTitle(competition_)));
    }
    // Reached by both branches, after the busy phase of either has ended.
    batch.Finish();
}

void TUrkundenDlg::SaveButtonClick() {
    const std::optional<CertificateOptions> options = Options();
    if (!options) return;
    QFileDialog files(this);
    files.setObjectName(QStringLiteral("CertificatesSaveDialog"));
    files.setAcceptMode(QFileDialog::AcceptSave);
    files.setNameFilters({QStringLiteral("Urkunden als PDF (*.pdf *.PDF)")});
    // A name typed without an ending gets one: "liste" becomes "liste.pdf".
    files.setDefaultSuffix(QStringLiteral("pdf"));
    const QString folder = LastFolder(FolderKind::kSave);
    if (!folder.isEmpty()) files.setDirectory(folder);
    files.selectFile(QStringLiteral("urkunden.pdf"));
    // Cancelling leaves before anything is stored, so the remembered folder stays as it was.
    if (RunModal(files) != QDialog::Accepted || files.selectedFiles().isEmpty()) return;
    const QString name = files.selectedFiles().first();
    // The folder is remembered once a file is chosen, whatever the save below brings.
    SetLastFolder(FolderKind::kSave, QFileInfo(name).absolutePath());
    ExportOptions exportOptions;
    exportOptions.Pdf = StandardPdfDocumentInfo(competition_);
    exportOptions.Certificates = *options;
    MessageBatch batch;
    {
        BusyPhase busy;
        SaveCompetition(QFile::encodeName(name).toStdString(), competition_, save_format::kCertificates, exportOptions);
    }
    batch.Finish();
}

// Only fills the template field. The file is checked and remembered when the next action runs
// Options().
void TUrkundenDlg::TemplateButtonClick() {
    QFileDialog files(this);
    files.setObjectName(QStringLiteral("TemplateDialog"));
    files.setAcceptMode(QFileDialog::AcceptOpen);
    files.setFileMode(QFileDialog::ExistingFile);
    files.setNameFilters({QStringLiteral("SVG-Vorlagen (*.svg *.SVG)")});
    const QString current = template_->text().trimmed();
    // Opens in the folder of the template now entered; with an empty field the file dialog picks
    // its own start folder.
    if (!current.isEmpty()) files.setDirectory(QFileInfo(current).absolutePath());
    if (RunModal(files) != QDialog::Accepted || files.selectedFiles().isEmpty()) return;
    template_->setText(files.selectedFiles().first());
}

}  // namespace vivure::viewer
