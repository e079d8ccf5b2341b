#include "viewer/window/SaveCommands.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>

#include "files/ExportDispatch.h"
#include "files/LXFile.h"
#include "model/Competition.h"
#include "output/PdfReport.h"
#include "viewer/bridge/ModelBridge.h"
#include "viewer/dialogs/DErgeb.h"
#include "viewer/dialogs/FileDialogs.h"
#include "viewer/dialogs/OptHTML.h"
#include "viewer/dialogs/WindowHooks.h"
#include "viewer/printing/LayoutPrinting.h"
#include "viewer/settings/SaveProposal.h"
#include "viewer/settings/ViewerSettings.h"

namespace vivure::viewer {

void RunSaveDialog(QWidget* parent, Competition* competition, const QString& documentPath) {
    const auto dialog = MakeSaveDialog(parent, ProposalFor(documentPath, LastFolder(FolderKind::kSave)));
    if (RunModal(*dialog) != QDialog::Accepted) return;
    const QString name = FirstSelectedFile(*dialog);
    if (name.isEmpty()) return;
    SetLastFolder(FolderKind::kSave, QFileInfo(name).absolutePath());
    SaveCompetitionAs(parent, competition, name, SelectedFilterPosition(*dialog));
}

void SaveCompetitionAs(QWidget* parent, Competition* competition, const QString& name, int position) {
    const SaveFilter* filter = SaveFilterAt(position);
    if (!filter || !competition) return;
    ExportOptions options;
    if (filter->step == SaveStep::kHtmlOptionsFirst) {
        TOptHTMLDlg dialog(parent);
        if (RunModal(dialog) != QDialog::Accepted) return;
        options.Html = dialog.Settings();
    }
    if (filter->step == SaveStep::kPdfInfoFirst) options.Pdf = StandardPdfDocumentInfo(*competition);
    MessageBatch batch;
    {
        BusyPhase busy;
        const QString target = IsFolderFormat(filter->format) ? SiteFolderOf(name) : name;
        SaveCompetition(QFile::encodeName(target).toStdString(), *competition, filter->format, options);
    }
    batch.Finish();
}

void RunPrintDialog(QWidget* parent, Competition& competition, int ageTab, LayoutPrinting& printing) {
    TErgebnisDruckDlg dialog(parent, competition, ageTab, printing.Choices());
    dialog.setWindowTitle(QStringLiteral("Zwischen-, Teil- oder Endergebnis drucken"));
    if (RunModal(dialog) != QDialog::Accepted) return;
    printing.KeepChoices(dialog.Choices());
    printing.Print(competition, printing.Choices(), ageTab);
}

}  // namespace vivure::viewer
