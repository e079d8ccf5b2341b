#pragma once
// The main window's menu bar, tool bar and status panels, built from their
// tables (MainWindowTables); every command runs a handler of the window.
#include <QString>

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
// The counters' panel: "row/shown/total", without the row when it is none of the shown.
QString CounterText(int row, int shown, int total);

}  // namespace vivure::viewer
