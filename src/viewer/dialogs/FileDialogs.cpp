/*
 * Builds the open, save and picture dialogs from tables of filters and turns what the user picked
 * into names, folders and save formats. A table row becomes one filter text for Qt; for saving,
 * the text selected in the dialog is looked up again to give a position from 1, which leads back
 * to the row with its format and step. The save dialog also keeps the extension of the name in
 * step with the filter, while opening remembers the folder of the chosen file.
 */
#include "viewer/dialogs/FileDialogs.h"

#include <QFileDialog>
#include <QFileInfo>

#include "files/ExportDispatch.h"
#include "viewer/dialogs/WindowHooks.h"
#include "viewer/settings/SaveProposal.h"
#include "viewer/settings/ViewerSettings.h"
#include "viewer/window/ExceptionHandler.h"

namespace vivure::viewer {
namespace {

constexpr FileFilter kResultFiles{"Ergebnisdateien", "*.ERG *.erg", "ERG"};
constexpr FileFilter kAllFiles{"Alle Dateien", "*", "ERG"};

constexpr std::array<FileFilter, 2> kOpenFilters = {kResultFiles, kAllFiles};

// The extensions stay empty: the picture dialog sets no default suffix, so nothing is appended to
// a typed name.
constexpr std::array<FileFilter, 5> kPictureFilters = {{
    {"Bilder", "*.BMP *.bmp *.PCX *.pcx *.GIF *.gif", ""},
    {"Bitmap", "*.BMP *.bmp", ""},
    {"Paintbrush", "*.PCX *.pcx", ""},
    {"Compuserve Graphics", "*.GIF *.gif", ""},
    {"Alle Dateien", "*", ""},
}};

template <std::size_t N>
QStringList NameFilters(const std::array<FileFilter, N>& filters) {
    QStringList list;
    for (const FileFilter& filter : filters) list.append(NameFilter(filter));
    return list;
}

QStringList SaveNameFilters() {
    QStringList list;
    for (const SaveFilter& save : kSaveFilters) list.append(NameFilter(save.filter));
    return list;
}

}  // namespace

// The row order is the numbering: PDF is the fifth row, so position 5 gives save_format::kPdf. Two
// rows share the PDF patterns, so their labels must stay distinct for the lookup by text. The last
// row shows every file yet still saves in the result file format.
const std::array<SaveFilter, 11> kSaveFilters = {{
    {kResultFiles, save_format::kResultFile, SaveStep::kSave},
    {{"dBase", "*.DBF *.dbf", "DBF"}, save_format::kDbf, SaveStep::kSave},
    {{"Excel", "*.XLS *.xls", "XLS"}, save_format::kXls, SaveStep::kSave},
    {{"HTML Datei", "*.HTM *.htm", "HTM"}, save_format::kHtml, SaveStep::kHtmlOptionsFirst},
    {{"Portable Document Format", "*.PDF *.pdf", "PDF"}, save_format::kPdf, SaveStep::kPdfInfoFirst},
    {{"Excel-Arbeitsmappe", "*.XLSX *.xlsx", "XLSX"}, save_format::kXlsx, SaveStep::kSave},
    {{"CSV UTF-8", "*.CSV *.csv", "CSV"}, save_format::kCsv, SaveStep::kSave},
    {{"JSON", "*.JSON *.json", "JSON"}, save_format::kJson, SaveStep::kSave},
    {{"Drucklayout (PDF)", "*.PDF *.pdf", "PDF"}, save_format::kPrint, SaveStep::kPrintChoices},
    // A folder: the list shows the folders and the start pages of sites in them.
    {{"Ergebnis-Webseite (Ordner)", "index.html", ""}, save_format::kWeb, SaveStep::kSave},
    {kAllFiles, save_format::kResultFile, SaveStep::kSave},
}};

// Position 1 is index 0 and position 11 is index 10. Position 0, which SelectedFilterPosition
// gives for no match, ends as null, so callers must check before use.
const SaveFilter* SaveFilterAt(int position) {
    if (position < 1 || position > static_cast<int>(kSaveFilters.size())) return nullptr;
    return &kSaveFilters[static_cast<std::size_t>(position - 1)];
}

// Qt takes the patterns from the brackets: the row for result files becomes "Ergebnisdateien
// (*.ERG *.erg)".
QString NameFilter(const FileFilter& filter) {
    return QStringLiteral("%1 (%2)").arg(QString::fromUtf8(filter.label), QString::fromUtf8(filter.patterns));
}

// The returned pointer owns the dialog although it has a parent too, so it must be gone before the
// parent is, or both would delete it.
std::unique_ptr<QFileDialog> MakeOpenDialog(QWidget* parent, const QString& folder) {
    auto dialog = std::make_unique<QFileDialog>(parent, QStringLiteral("Wettkampf öffnen"), folder);
    dialog->setObjectName(QStringLiteral("OpenDialog"));
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setNameFilters(NameFilters(kOpenFilters));
    dialog->selectNameFilter(NameFilter(kOpenFilters[0]));
    dialog->setDefaultSuffix(QString::fromUtf8(kResultFiles.extension));
    return dialog;
}

QString RunOpenDialog(QWidget* parent) {
    const auto dialog = MakeOpenDialog(parent, LastFolder(FolderKind::kOpen));
    // A cancelled dialog leaves here, before the remembered folder is touched.
    if (RunModal(*dialog) != QDialog::Accepted) return {};
    const QString name = FirstSelectedFile(*dialog);
    if (!name.isEmpty()) SetLastFolder(FolderKind::kOpen, QFileInfo(name).absolutePath());
    return name;
}

std::unique_ptr<QFileDialog> MakeSaveDialog(QWidget* parent, const SaveProposal& proposal) {
    auto dialog = std::make_unique<QFileDialog>(parent, QStringLiteral("Wettkampf speichern unter"), proposal.folder);
    dialog->setObjectName(QStringLiteral("SaveDialog"));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setNameFilters(SaveNameFilters());
    dialog->selectNameFilter(NameFilter(kSaveFilters[0].filter));
    dialog->setDefaultSuffix(QString::fromUtf8(kSaveFilters[0].filter.extension));
    // The default suffix must be set before this, as the proposed name takes its extension from
    // it.
    if (!proposal.baseName.isEmpty())
        dialog->selectFile(WithExtension(proposal.baseName, dialog->defaultSuffix(), proposal.lowerCase));
    // A name typed without extension gets the one of the chosen filter, so
    // that "bericht" with the PDF filter becomes bericht.PDF; the proposed
    // name follows the filter.
    QFileDialog* raw = dialog.get();
    // Copied, as the proposal is only a reference and may be gone when a filter is chosen later.
    // The raw pointer stays good because the connection ends with the dialog.
    const bool lowerCase = proposal.lowerCase;
    QObject::connect(raw, &QFileDialog::filterSelected, raw, Guarded([raw, lowerCase](const QString&) {
                         const SaveFilter* save = SaveFilterAt(SelectedFilterPosition(*raw));
                         if (!save) return;
                         const QString extension = QString::fromUtf8(save->filter.extension);
                         raw->setDefaultSuffix(extension);
                         // With no name typed the dialog gives its folder: no name to follow the type.
                         const QString chosen = FirstSelectedFile(*raw);
                         if (QFileInfo(chosen) == QFileInfo(raw->directory().absolutePath())) return;
                         const QString typed = FileNameWithoutFolder(chosen);
                         if (!typed.isEmpty()) raw->selectFile(WithExtension(typed, extension, lowerCase));
                     }));
    return dialog;
}

std::unique_ptr<QFileDialog> MakePictureDialog(QWidget* parent) {
    auto dialog = std::make_unique<QFileDialog>(parent);
    dialog->setObjectName(QStringLiteral("PictureDialog"));
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setNameFilters(NameFilters(kPictureFilters));
    dialog->selectNameFilter(NameFilter(kPictureFilters[0]));
    return dialog;
}

// Matches by the whole filter text; indexOf gives -1 for no match, and adding 1 turns that into 0.
int SelectedFilterPosition(const QFileDialog& dialog) {
    return static_cast<int>(dialog.nameFilters().indexOf(dialog.selectedNameFilter())) + 1;
}

QString FirstSelectedFile(const QFileDialog& dialog) {
    const QStringList files = dialog.selectedFiles();
    return files.isEmpty() ? QString() : files.first();
}

QString FileNameWithoutFolder(const QString& path) { return QFileInfo(path).fileName(); }

// For an existing /a/site/index.html this gives /a/site. A folder of that name, or a start page
// that does not exist yet, fails isFile and comes back unchanged.
QString SiteFolderOf(const QString& chosen) {
    const QFileInfo info(chosen);
    if (info.fileName() == QLatin1String("index.html") && info.isFile()) return info.absolutePath();
    return chosen;
}

}  // namespace vivure::viewer
