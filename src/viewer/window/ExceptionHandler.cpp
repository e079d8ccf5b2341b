/*
 * Turns an exception into text by throwing it again and catching it by type, then shows that text
 * in a modal error box.
 */
#include "viewer/window/ExceptionHandler.h"

#include <QApplication>
#include <QMessageBox>
#include <QString>

#include "viewer/bridge/ModelBridge.h"
#include "viewer/dialogs/WindowHooks.h"

namespace vivure::viewer {

void ExceptionHandler(const QString& message) {
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Fehler"),
                    BoxText(QStringLiteral("Interner Programmfehler aufgetreten: \r\n") + message), QMessageBox::Ok,
                    QApplication::activeWindow());
    // Left to guess, Qt could read a message with tags in it as rich text.
    box.setTextFormat(Qt::PlainText);
    box.setObjectName(QStringLiteral("ErrorBox"));
    RunModal(box);
}

void HandleCurrentException() {
    try {
        // A bare throw with no exception being handled ends the program through std::terminate.
        throw;
    } catch (const std::exception& error) {
        ExceptionHandler(QString::fromLocal8Bit(error.what()));
    } catch (...) {
        ExceptionHandler(QStringLiteral("Unbekannte Ausnahme"));
    }
}

}  // namespace vivure::viewer
