#include "viewer/window/ViewShortcuts.h"

#include <functional>

#include <QKeyEvent>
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

GridKeyCommand GridKeyCommandOf(const QKeyEvent& event) {
    const Qt::KeyboardModifiers modifiers = event.modifiers() &
                                            (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    if (modifiers == Qt::ControlModifier) {
        switch (event.key()) {
            case Qt::Key_N: return GridKeyCommand::kNextAgeClass;
            case Qt::Key_V: return GridKeyCommand::kPreviousAgeClass;
            default: break;
        }
    }
    // The grid's own copy would take the current cell alone.
    return event.matches(QKeySequence::Copy) ? GridKeyCommand::kCopy : GridKeyCommand::kNone;
}

}  // namespace vivure::viewer
