/*
 * Builds the tab bar, refills it without telling its listeners and works out the neighbour of the
 * current tab. NeighbourTab only computes a position; selecting it is left to the caller, who
 * thereby decides whether currentChanged is heard.
 */
#include "viewer/window/AgeTabRow.h"

#include <algorithm>

#include <QApplication>
#include <QSignalBlocker>
#include <QTabBar>

#include "viewer/dialogs/DialogSupport.h"
#include "viewer/window/HintTracker.h"
#include "viewer/window/MainWindowTables.h"

namespace vivure::viewer {
namespace {

constexpr int kTabSetHeight = 26;

// A tab text shows "&" as it is, not as an access key.
QString TabText(QString name) { return name.replace(QLatin1Char('&'), QStringLiteral("&&")); }

}  // namespace

QTabBar* MakeAgeTabRow(QWidget* parent) {
    auto* tabs = new QTabBar(parent);
    NameControl(tabs, QStringLiteral("AgeTabSet"));
    SetHint(tabs, QStringLiteral("Altersklasse auswählen"));
    QFont tabFont = QApplication::font();
    tabFont.setPointSize(8);
    tabs->setFont(tabFont);
    tabs->setFixedHeight(kTabSetHeight);
    tabs->setExpanding(false);
    tabs->setUsesScrollButtons(true);
    tabs->setDrawBase(true);
    for (const char* text : kDesignTabs) tabs->addTab(QString::fromUtf8(text));
    return tabs;
}

void FillAgeTabRow(QTabBar& tabs, const QStringList& names) {
    int position = tabs.currentIndex();
    // Removing and adding tabs moves the current index several times; unblocked, those moves would
    // emit currentChanged while the row is half filled.
    const QSignalBlocker blocker(&tabs);
    tabs.setUpdatesEnabled(false);
    while (tabs.count() > 0) tabs.removeTab(tabs.count() - 1);
    for (const QString& name : names) tabs.addTab(TabText(name));
    // With old position 5 and three new tabs, tab 2 is chosen. Without names this gives -1, which
    // the next line lifts to 0, and Qt ignores an index that has no tab.
    if (position >= tabs.count()) position = tabs.count() - 1;
    tabs.setCurrentIndex(std::max(position, 0));
    tabs.setUpdatesEnabled(true);
}

int NeighbourTab(const QTabBar& tabs, bool forward) {
    const int count = tabs.count();
    if (count == 0) return -1;
    // With four tabs, forward from 3 gives 4 and wraps to 0; back from 0 gives -1 and wraps to 3.
    int position = tabs.currentIndex() + (forward ? 1 : -1);
    if (position >= count) position = 0;
    if (position < 0) position = count - 1;
    return position;
}

}  // namespace vivure::viewer
