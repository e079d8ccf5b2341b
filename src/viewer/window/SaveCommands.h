#pragma once
// The commands that write the competition somewhere: save or export through
// the save dialog's filters (FileDialogs), and print through the print
// dialog. A document whose load failed is never saved over the file it
// could not load, nor over that file's backup: a repair may still save them.
#include <string>

#include <QString>

class QWidget;

namespace vivure {
class Competition;
class TLXFile;
}  // namespace vivure

namespace vivure::viewer {

class LayoutPrinting;
class TMainForm;
struct PrintChoices;

// What a save writes: the window's document; the print layout takes the
// print dialog's choices and the selected tab.
struct SaveSource {
    TLXFile& document;
    const PrintChoices& printChoices;
    int ageTab;
};

// What came of a save.
struct SaveOutcome {
    bool saved = false;
    int format = 0;
    QString target;  // the file, or the web site's folder
};

// Runs the save dialog and saves with the chosen name and filter; the
// dialog proposes the document's folder and base name, for an unnamed
// document the folder of the last save, for one whose load failed its
// folder alone.
SaveOutcome RunSaveDialog(QWidget* parent, const SaveSource& source);
// position: of the save dialog's filter, from 1; any other does nothing.
SaveOutcome SaveDocumentTo(QWidget* parent, const SaveSource& source, const QString& name, int position);
// What the window does after a save: a web site's folder stays in the
// status line for a while; a document whose load failed, once saved as a
// result file, is that file from then on, like any document opened.
void FinishSave(TMainForm& window, const SaveOutcome& outcome);
// ageTab: the selected tab position, the age class printed alone. The
// dialog starts from the choices printing keeps; "OK" keeps the new ones
// and prints, "Abbrechen" forgets them. documentFileName: the open file,
// whose last print is remembered (the changed age classes are offered).
void RunPrintDialog(QWidget* parent, Competition& competition, int ageTab, LayoutPrinting& printing,
                    const std::string& documentFileName);

}  // namespace vivure::viewer
