/*
 * Matches a window's actions by object name against a fixed table and gives them theme icons.
 * ShowIconsSoon puts this off to a later pass of the event loop, together with the window's own
 * icon.
 */
#include "viewer/window/CommandIcons.h"

#include <QAction>
#include <QIcon>
#include <QTimer>
#include <QWidget>

#include "viewer/window/ExceptionHandler.h"
#include "viewer/window/ProgramIcon.h"

namespace vivure::viewer {

// A menu entry and a tool button are separate actions, so one icon name can serve both:
// FileOpenItem and OpenButtonAction share "document-open". The size is part of the type, so a
// twentieth row needs the count raised here and in the header.
const std::array<CommandIcon, 19> kCommandIcons = {{
    {"FileOpenItem", "document-open"},
    {"FileSaveAsItem", "document-save-as"},
    {"FileOptionsItem", "document-properties"},
    {"FileReloadItem", "view-refresh"},
    {"FilePrintItem", "document-print"},
    {"FileExitItem", "application-exit"},
    {"EditCopyItem", "edit-copy"},
    {"EditSearchItem", "edit-find"},
    {"ViewZoomInItem", "zoom-in"},
    {"ViewZoomOutItem", "zoom-out"},
    {"ViewZoomResetItem", "zoom-original"},
    {"HelpAboutItem", "help-about"},
    {"AboutButtonAction", "help-about"},
    {"OpenButtonAction", "document-open"},
    {"SaveButtonAction", "document-save-as"},
    {"OptionsButtonAction", "document-properties"},
    {"CopyButtonAction", "edit-copy"},
    {"ExitButtonAction", "application-exit"},
    {"PrintButtonAction", "document-print"},
}};

void ShowCommandIcons(QWidget& window) {
    for (QAction* action : window.findChildren<QAction*>()) {
        for (const CommandIcon& command : kCommandIcons) {
            if (action->objectName() != QLatin1String(command.action)) continue;
            const QIcon icon = QIcon::fromTheme(QString::fromLatin1(command.icon));
            // Setting a null icon would wipe out one the action already has.
            if (!icon.isNull()) action->setIcon(icon);
        }
    }
}

void ShowIconsSoon(QWidget& window) {
    // With the window as context, Qt drops the call if the window is destroyed first, so the
    // captured reference is not used after its end.
    QTimer::singleShot(0, &window, Guarded([&window] {
                           window.setWindowIcon(ProgramIcon());
                           ShowCommandIcons(window);
                       }));
}

}  // namespace vivure::viewer
