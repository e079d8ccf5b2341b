#pragma once
// Every modal dialog and every hand-over to the desktop goes through these,
// so that tests can answer dialogs and watch what would leave the program.
#include <functional>

class QDialog;
class QString;

namespace vivure::viewer {

// Runs the dialog modally and returns its result (QDialog::Accepted, a
// QMessageBox button, ...). The default is dialog.exec().
using ModalHook = std::function<int(QDialog& dialog)>;
// Hands a file to the desktop's program for its type; false when none took it.
using OpenFileHook = std::function<bool(const QString& path)>;

// An empty function restores the default.
void SetModalHook(ModalHook hook);
void SetOpenFileHook(OpenFileHook hook);

int RunModal(QDialog& dialog);
bool OpenWithDesktop(const QString& path);

}  // namespace vivure::viewer
