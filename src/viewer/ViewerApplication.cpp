/*
 * Sets up the Qt application object with its name, version and German texts for Qt's own dialogs.
 * Events pass through notify(), which hands whatever a handler throws to HandleCurrentException(),
 * so the exception ends one delivery and not the event loop.
 */
#include "viewer/ViewerApplication.h"

#include <QLibraryInfo>
#include <QTranslator>

#include "viewer/ExceptionHandler.h"
#include "viewer/ProgramInfo.h"

namespace vivure::viewer {

ViewerApplication::ViewerApplication(int& argc, char** argv) : QApplication(argc, argv) {
    // Not the display name: Qt would add it to every window caption.
    setApplicationName(QStringLiteral("vivure"));
    setApplicationVersion(QStringLiteral(VIVURE_VERSION));
    setDesktopFileName(QStringLiteral("vivure"));
    LoadGermanQtTexts(*this);
}

bool ViewerApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        HandleCurrentException();
        return false;
    }
}

void LoadGermanQtTexts(QCoreApplication& application) {
    // The application owns the translator, since Qt keeps only a pointer to an installed one.
    auto* translator = new QTranslator(&application);
    if (translator->load(QStringLiteral("qtbase_de"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}

}  // namespace vivure::viewer
