#pragma once
// The commands that write the competition somewhere: save or export through
// the save dialog's filters (FileDialogs), and print through the print dialog.
class QString;
class QWidget;

namespace vivure {
class Competition;
}

namespace vivure::viewer {

class LayoutPrinting;

// Runs the save dialog and saves with the chosen name and filter; the
// dialog proposes documentPath's folder and base name, for an unnamed
// document the folder of the last save.
void RunSaveDialog(QWidget* parent, Competition* competition, const QString& documentPath);
// position: of the save dialog's filter, from 1; any other, or no
// competition, does nothing.
void SaveCompetitionAs(QWidget* parent, Competition* competition, const QString& name, int position);
// ageTab: the selected tab position, the age class printed alone. The
// dialog starts from the choices printing keeps; "OK" keeps the new ones
// and prints, "Abbrechen" forgets them.
void RunPrintDialog(QWidget* parent, Competition& competition, int ageTab, LayoutPrinting& printing);

}  // namespace vivure::viewer
