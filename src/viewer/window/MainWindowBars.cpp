/*
 * Turns the rows of the window's tables into Qt actions, tool buttons and status labels, and
 * formats the counters' text. The menu and tool bar builders go the same way: each row becomes an
 * action whose trigger runs the row's handler on the window, wrapped in Guarded. A command found
 * in both bars has two separate actions that share only the handler. The status labels go back to
 * the caller, and Qt's parents own what is built here.
 */
#include "viewer/window/MainWindowBars.h"

#include <vector>

#include <QAction>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>

#include "viewer/dialogs/DialogSupport.h"
#include "viewer/window/ExceptionHandler.h"
#include "viewer/window/HintTracker.h"
#include "viewer/window/LXVMain.h"
#include "viewer/window/MainWindowTables.h"

namespace vivure::viewer {
namespace {
constexpr int kToolBarHeight = 30;
constexpr int kStatusBarHeight = 22;
}  // namespace

void BuildMenuBar(TMainForm& window) {
    std::vector<QMenu*> menus;
    for (const MenuTitle& title : kMenus) {
        menus.push_back(window.menuBar()->addMenu(QString::fromUtf8(title.text)));
        menus.back()->menuAction()->setStatusTip(QString::fromUtf8(title.hint));
    }
    // The titles must already be in place, because an entry names its menu by index; at() throws
    // for an index that has no title.
    for (const MenuEntry& entry : kMenuEntries) {
        QMenu* menu = menus.at(static_cast<std::size_t>(entry.menu));
        // A separator row has a null handler, so it must leave the loop before anything is
        // connected.
        if (!entry.name) {
            menu->addSeparator();
            continue;
        }
        QAction* action = menu->addAction(QString::fromUtf8(entry.text));
        action->setObjectName(QString::fromUtf8(entry.name));
        action->setStatusTip(QString::fromUtf8(entry.hint));
        // Dereferenced without a null check: a row without a shortcut holds "", not nullptr.
        if (*entry.shortcut)
            action->setShortcut(QKeySequence(QString::fromUtf8(entry.shortcut), QKeySequence::PortableText));
        action->setVisible(entry.visible);
        // Qt ignores setChecked on an action that is not checkable, so this comes first.
        action->setCheckable(entry.onOffSwitch);
        action->setChecked(entry.onOffSwitch);
        // The lambda outlives the loop, so it takes a copy of the handler. The new checked state
        // is dropped; a handler that needs it has to ask the action.
        const Handler handler = entry.handler;
        QObject::connect(action, &QAction::triggered, &window,
                         Guarded([&window, handler](bool) { (window.*handler)(); }));
    }
}

void BuildSpeedBar(TMainForm& window) {
    auto* bar = window.addToolBar(QStringLiteral("SpeedBar"));
    NameControl(bar, QStringLiteral("SpeedBar"));
    SetHint(bar, QStringLiteral("|"));
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setFixedHeight(kToolBarHeight);
    // The theme's icon beside the caption; the caption alone where there is none.
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    bar->setIconSize(QSize(16, 16));
    for (const ToolButtonEntry& entry : kToolButtons) {
        if (entry.gapBefore) {
            auto* gap = new QWidget(bar);
            gap->setFixedWidth(8);
            bar->addWidget(gap);
        }
        const QString hint = QString::fromUtf8(entry.hint);
        QAction* action = bar->addAction(QString::fromUtf8(entry.text));
        action->setObjectName(QString::fromUtf8(entry.name) + QStringLiteral("Action"));
        action->setToolTip(ShortHint(hint));
        action->setStatusTip(LongHint(hint));
        // The bar creates the button while adding the action, so it can be fetched and named only
        // now.
        QWidget* button = bar->widgetForAction(action);
        NameControl(button, QString::fromUtf8(entry.name));
        SetHint(button, hint);
        const Handler handler = entry.handler;
        QObject::connect(action, &QAction::triggered, &window,
                         Guarded([&window, handler](bool) { (window.*handler)(); }));
    }
}

StatusPanels BuildStatusPanels(TMainForm& window) {
    QStatusBar* bar = window.statusBar();
    bar->setFixedHeight(kStatusBarHeight);
    std::array<QLabel*, kPanels.size()> labels{};
    for (std::size_t i = 0; i < kPanels.size(); ++i) {
        const Panel& panel = kPanels[i];
        auto* label = new QLabel(QString::fromUtf8(panel.designText), bar);
        NameControl(label, QString::fromUtf8(panel.name));
        label->setTextFormat(Qt::PlainText);
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label->setIndent(2);
        SetHint(label, QString::fromUtf8(panel.hint));
        // Width 0 takes the stretch on the left; the other panels keep their fixed width at the
        // right end.
        if (panel.width == 0) {
            bar->addWidget(label, 1);
        } else {
            label->setFixedWidth(panel.width);
            bar->addPermanentWidget(label);
        }
        labels[i] = label;
    }
    // By position: the rows of kPanels must stay in the order of the StatusPanels fields.
    return {labels[0], labels[1], labels[2], labels[3]};
}

// Row 1 of 15 shown among 100 gives "1/15/100"; row 16 lies past the shown ones and gives
// "15/100"; with none shown it is "0/100".
QString CounterText(int row, int shown, int total) {
    if (shown > 0 && row <= shown) return QStringLiteral("%1/%2/%3").arg(row).arg(shown).arg(total);
    return QStringLiteral("%1/%2").arg(shown).arg(total);
}

}  // namespace vivure::viewer
