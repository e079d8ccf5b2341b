/*
 * Carries a save or a print from its dialogs to the writing code. RunSaveDialog gets a name and a
 * filter and passes them to SaveDocumentTo, which collects the options the format needs and
 * writes; FinishSave then acts on the outcome in the window. Each step that is cancelled or
 * refused returns an outcome with saved false, which FinishSave ignores. Printing takes its own
 * path through RunPrintDialog and the choices that LayoutPrinting keeps.
 */
#include "viewer/window/SaveCommands.h"

#include <QDir>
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
#include "viewer/printing/ChangedSincePrint.h"
#include "viewer/printing/LayoutPrinting.h"
#include "viewer/printing/PrintChoices.h"
#include "viewer/settings/SaveProposal.h"
#include "viewer/settings/ViewerSettings.h"
#include "viewer/window/DocumentLoading.h"
#include "viewer/window/LXVMain.h"
#include "viewer/window/SaveTargets.h"

namespace vivure::viewer {
namespace {

// The document holds its name in the file system's encoding; SaveDocumentTo encodes the target the
// same way before writing.
QString PathOf(const TLXFile& document) { return QFile::decodeName(QByteArray::fromStdString(document.FileName())); }

}  // namespace

SaveOutcome RunSaveDialog(QWidget* parent, const SaveSource& source) {
    const QString path = PathOf(source.document);
    const SaveProposal proposal = source.document.LoadFailed() ? ProposalBeside(path)
                                                               : ProposalFor(path, LastFolder(FolderKind::kSave));
    const auto dialog = MakeSaveDialog(parent, proposal);
    if (RunModal(*dialog) != QDialog::Accepted) return {};
    const QString name = FirstSelectedFile(*dialog);
    if (name.isEmpty()) return {};
    // Remembered before the save runs, so the folder is kept even if a later dialog is cancelled
    // or the writing fails.
    SetLastFolder(FolderKind::kSave, QFileInfo(name).absolutePath());
    return SaveDocumentTo(parent, source, name, SelectedFilterPosition(*dialog));
}

SaveOutcome SaveDocumentTo(QWidget* parent, const SaveSource& source, const QString& name, int position) {
    const SaveFilter* filter = SaveFilterAt(position);
    Competition* competition = source.document.GetCompetition();
    if (!filter || !competition) return {};
    // For a folder format the name from the dialog only leads to the folder; the check below, the
    // writing and the outcome all use this target.
    const QString target = IsFolderFormat(filter->format) ? SiteFolderOf(name) : name;
    const QString unloaded = PathOf(source.document);
    // Only a document whose load failed is held back here; any other may be written over its own
    // file. The check comes before the option dialogs, so nobody fills them in for a save that is
    // then refused.
    if (source.document.LoadFailed() && SaveReplaces(target, filter->format, unloaded)) {
        ShowInformation(QStringLiteral("Die Datei, die nicht geladen werden konnte, und ihre Sicherungskopie bleiben "
                                       "unverändert."),
                        ShownFileName(unloaded) + QStringLiteral(": bitte einen anderen Namen wählen"));
        return {};
    }
    ExportOptions options;
    // The step decides where the options come from: a dialog that can still cancel the save, the
    // competition itself, or the kept print choices with the selected tab. A plain save keeps the
    // defaults.
    switch (filter->step) {
        case SaveStep::kHtmlOptionsFirst: {
            TOptHTMLDlg dialog(parent);
            if (RunModal(dialog) != QDialog::Accepted) return {};
            options.Html = dialog.Settings();
            break;
        }
        case SaveStep::kPdfInfoFirst: options.Pdf = StandardPdfDocumentInfo(*competition); break;
        case SaveStep::kPrintChoices:
            options = LayoutExportOptions(source.printChoices, *competition, source.ageTab);
            break;
        case SaveStep::kSave: break;
    }
    // The QR codes of the site's address, on its pages and in the layout.
    options.Web.SiteAddress = SiteAddress().toStdString();
    // Must follow the switch, where LayoutExportOptions replaces the whole options object; an
    // address set earlier would be lost.
    if (filter->step == SaveStep::kPrintChoices) options.Print.SiteAddress = options.Web.SiteAddress;
    // Format and target are filled in beforehand; saved stays false until SaveCompetition reports
    // success.
    SaveOutcome outcome{false, filter->format, target};
    MessageBatch batch;
    {
        // The inner block ends the busy phase before the batch is finished.
        BusyPhase busy;
        outcome.saved = SaveCompetition(QFile::encodeName(target).toStdString(), *competition, filter->format, options);
    }
    batch.Finish();
    return outcome;
}

void FinishSave(TMainForm& window, const SaveOutcome& outcome) {
    if (!outcome.saved) return;
    if (outcome.format == save_format::kWeb)
        window.ShowNotice(QStringLiteral("Webseite gespeichert: ") +
                          QDir::toNativeSeparators(QFileInfo(outcome.target).absoluteFilePath()));
    // Saving a loaded document leaves the window on the file it had open. OpenDocument comes last,
    // because a reference to the former document must not be used after it.
    if (outcome.format == save_format::kResultFile && window.Document().LoadFailed())
        window.OpenDocument(outcome.target);
}

void RunPrintDialog(QWidget* parent, Competition& competition, int ageTab, LayoutPrinting& printing,
                    const std::string& documentFileName) {
    const QString file = PrintedFileKey(documentFileName);
    PrintChoices start = printing.Choices();
    // The address is taken from the settings for each dialog and set on a copy, so cancelling
    // leaves the kept choices untouched.
    start.layout.SiteAddress = SiteAddress().toStdString();
    TErgebnisDruckDlg dialog(parent, competition, ageTab, start, ChangedSinceLastPrint(competition, file));
    dialog.setWindowTitle(QStringLiteral("Zwischen-, Teil- oder Endergebnis drucken"));
    if (RunModal(dialog) != QDialog::Accepted) return;
    // Kept first, because the digests and the print below both read the choices back from
    // printing.
    printing.KeepChoices(dialog.Choices());
    std::function<void()> remember;
    // Without a key there is nothing to file the print under, so remember stays empty and is
    // passed on like that.
    if (!file.isEmpty()) {
        // The state as it is sent: the file may be reloaded before the printer answers.
        const PrintDigests state = StateAfterPrint(competition, file,
                                                   LayoutOptionsFor(printing.Choices(), competition, ageTab));
        // Captures by value, since the call may come after this function has returned.
        remember = [file, state] { SetLastPrint(file, state); };
    }
    printing.Print(competition, printing.Choices(), ageTab, remember);
}

}  // namespace vivure::viewer
