/*
 * Keeps one replaceable function each for running a dialog and for opening a file; an empty slot
 * means Qt's own way.
 */
#include "viewer/WindowHooks.h"

#include <QDesktopServices>
#include <QDialog>
#include <QUrl>

namespace vivure::viewer {
namespace {
// The slot is created on first use, so a hook can be set at any time.
ModalHook& ModalSlot() {
    static ModalHook hook;
    return hook;
}
OpenFileHook& OpenFileSlot() {
    static OpenFileHook hook;
    return hook;
}
}  // namespace

void SetModalHook(ModalHook hook) { ModalSlot() = std::move(hook); }
void SetOpenFileHook(OpenFileHook hook) { OpenFileSlot() = std::move(hook); }

int RunModal(QDialog& dialog) {
    if (ModalSlot()) return ModalSlot()(dialog);
    return dialog.exec();
}

bool OpenWithDesktop(const QString& path) {
    if (OpenFileSlot()) return OpenFileSlot()(path);
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

}  // namespace vivure::viewer
