#include "viewer/window/ViewShortcuts.h"

#include <functional>

#include <QShortcut>

#include "viewer/grid/ResultGrid.h"
#include "viewer/grid/SearchBar.h"
#include "viewer/window/ExceptionHandler.h"

namespace vivure::viewer {
namespace {

void AddShortcut(QWidget& window, const char* name, const QKeySequence& keys, std::function<void()> command) {
    auto* shortcut = new QShortcut(keys, &window);
    shortcut->setObjectName(QString::fromLatin1(name));
    shortcut->setContext(Qt::WindowShortcut);
    QObject::connect(shortcut, &QShortcut::activated, &window, Guarded([command = std::move(command)] { command(); }));
}

}  // namespace

void AddViewShortcuts(QWidget& window, ResultGrid& grid, SearchBar& search) {
    AddShortcut(window, "SearchShortcut", QKeySequence::Find, [&search] { search.Open(); });
    // Ctrl+Plus is Ctrl+= on keyboards where "+" needs Shift.
    AddShortcut(window, "ZoomInShortcut", QKeySequence(Qt::CTRL | Qt::Key_Plus), [&grid] { grid.ZoomIn(); });
    AddShortcut(window, "ZoomInEqualsShortcut", QKeySequence(Qt::CTRL | Qt::Key_Equal), [&grid] { grid.ZoomIn(); });
    AddShortcut(window, "ZoomOutShortcut", QKeySequence(Qt::CTRL | Qt::Key_Minus), [&grid] { grid.ZoomOut(); });
    AddShortcut(window, "ZoomResetShortcut", QKeySequence(Qt::CTRL | Qt::Key_0), [&grid] { grid.ZoomReset(); });
}

}  // namespace vivure::viewer
