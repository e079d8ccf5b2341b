#pragma once
// The main window's menu bar, tool bar and status panels, built from their
// tables (MainWindowTables); every command runs a handler of the window.
class QLabel;

namespace vivure::viewer {

class TMainForm;

struct StatusPanels {
    QLabel* statusLine;
    QLabel* info;
    QLabel* modified;
    QLabel* activity;
};

void BuildMenuBar(TMainForm& window);
void BuildSpeedBar(TMainForm& window);
StatusPanels BuildStatusPanels(TMainForm& window);

}  // namespace vivure::viewer
