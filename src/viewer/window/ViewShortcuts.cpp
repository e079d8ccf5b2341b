/*
 * Turns keys into commands in two ways: as shortcuts that fire throughout the window, and as a
 * lookup that names the command of a key event and leaves carrying it out to the caller.
 */
#include "viewer/window/ViewShortcuts.h"

#include <functional>

#include <QKeyEvent>
#include <QShortcut>

#include "viewer/grid/ResultGrid.h"
#include "viewer/window/ExceptionHandler.h"

namespace vivure::viewer {
namespace {

void AddShortcut(QWidget& window, const char* name, const QKeySequence& keys, std::function<void()> command) {
    auto* shortcut = new QShortcut(keys, &window);
    shortcut->setObjectName(QString::fromLatin1(name));
    shortcut->setContext(Qt::WindowShortcut);
    // With the window as context object, the connection ends when the window does.
    QObject::connect(shortcut, &QShortcut::activated, &window, Guarded([command = std::move(command)] { command(); }));
}

}  // namespace

// The command holds the grid by reference, so the grid must live as long as the shortcut can fire.
void AddViewShortcuts(QWidget& window, ResultGrid& grid) {
    // Ctrl+Plus is Ctrl+= on keyboards where "+" needs Shift.
    AddShortcut(window, "ZoomInEqualsShortcut", QKeySequence(Qt::CTRL | Qt::Key_Equal), [&grid] { grid.ZoomIn(); });
}

GridKeyCommand GridKeyCommandOf(const QKeyEvent& event) {
    // Other flags, such as the keypad's, are dropped; the exact comparison below then turns down
    // Ctrl+Shift+N.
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
