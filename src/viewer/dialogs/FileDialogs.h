#pragma once
// The open, save and picture dialogs with their filters. On Linux names are
// case-sensitive, so every pattern is given in both cases.
#include <array>
#include <memory>

#include <QString>
#include <QStringList>

class QFileDialog;
class QWidget;

namespace vivure::viewer {

struct FileFilter {
    const char* label;
    const char* patterns;
    const char* extension;  // appended to a name typed without one
};

// kPrintChoices: the print layout of the print dialog's choices.
enum class SaveStep { kSave, kHtmlOptionsFirst, kPdfInfoFirst, kPrintChoices };

struct SaveFilter {
    FileFilter filter;
    int format;
    SaveStep step;
};

// The save dialog's filters in their order; the position (from 1) chooses
// the format: the types of a file, the web site's folder, "Alle Dateien".
extern const std::array<SaveFilter, 11> kSaveFilters;
// None outside 1 .. the number of filters.
const SaveFilter* SaveFilterAt(int position);

QString NameFilter(const FileFilter& filter);

// folder: where the dialog starts; empty for its own choice.
std::unique_ptr<QFileDialog> MakeOpenDialog(QWidget* parent, const QString& folder = {});
// The open dialog in the folder of the last open: the chosen file (its
// folder is remembered), empty when none was chosen.
QString RunOpenDialog(QWidget* parent);
struct SaveProposal;
// The first filter is preselected every time; the proposal's folder and
// name with the chosen filter's extension.
std::unique_ptr<QFileDialog> MakeSaveDialog(QWidget* parent, const SaveProposal& proposal);
std::unique_ptr<QFileDialog> MakePictureDialog(QWidget* parent);

// The position (from 1) of the dialog's chosen filter, 0 when none.
int SelectedFilterPosition(const QFileDialog& dialog);
QString FirstSelectedFile(const QFileDialog& dialog);
QString FileNameWithoutFolder(const QString& path);
// The folder a web site is saved into: the chosen name, or, where the user
// picked the start page of a site (to replace it), that site's folder.
QString SiteFolderOf(const QString& chosen);

}  // namespace vivure::viewer
