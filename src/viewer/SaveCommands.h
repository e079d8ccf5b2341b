#pragma once
// The commands that write the competition somewhere: save or export through
// the save dialog's filters (FileDialogs), and print through the print dialog.
class QString;
class QWidget;

namespace vivure {
class Competition;
}

namespace vivure::viewer {

class ReportPrinting;

// Runs the save dialog and saves with the chosen name and filter.
void RunSaveDialog(QWidget* parent, Competition* competition);
// position: of the save dialog's filter, from 1; any other, or no
// competition, does nothing.
void SaveCompetitionAs(QWidget* parent, Competition* competition, const QString& name, int position);
// ageTab: the selected tab position, the print dialog's preselection.
void RunPrintDialog(QWidget* parent, Competition& competition, int ageTab, ReportPrinting& printing);

}  // namespace vivure::viewer
