/*
 * Creates the controls as children of one central widget, stacks them in a vertical layout and
 * returns plain pointers to them. Qt's parent chain owns them all, so the pointers hold only as
 * long as the window keeps that central widget, and the caller must not delete them.
 */
#include "viewer/window/ClientArea.h"

#include <QMainWindow>
#include <QTabBar>
#include <QVBoxLayout>

#include "viewer/grid/ResultGrid.h"
#include "viewer/grid/SearchBar.h"
#include "viewer/window/AgeTabRow.h"
#include "viewer/window/HintTracker.h"
#include "viewer/window/TitleLabel.h"

namespace vivure::viewer {

ClientArea BuildClientAreaOf(QMainWindow& window) {
    auto* client = new QWidget(&window);
    client->setObjectName(QStringLiteral("ClientArea"));
    auto* layout = new QVBoxLayout(client);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    ClientArea area{};
    area.label1 = new TitleLabel(QStringLiteral("Label1"),
                                 QStringLiteral("Titel des Wettkampfes - Einzelmeisterschaften"), client);
    area.label2 = new TitleLabel(QStringLiteral("Label2"), QStringLiteral("Veranstalter des Wettkampfes"), client);
    area.tabs = MakeAgeTabRow(client);
    area.search = new SearchBar(client);
    area.grid = new ResultGrid(client);
    SetHint(area.grid, QStringLiteral("Anzeige der Altersklasse"));
    layout->addWidget(area.label1);
    layout->addWidget(area.label2);
    layout->addWidget(area.tabs);
    layout->addWidget(area.search);
    // Stretch 1 against the others' 0 hands the spare height to the grid when the window grows.
    layout->addWidget(area.grid, 1);
    window.setCentralWidget(client);
    return area;
}

}  // namespace vivure::viewer
