#include "viewer/window/ViewerApplication.h"

#include <QLibraryInfo>
#include <QTranslator>

#include "viewer/window/ExceptionHandler.h"
#include "viewer/window/ProgramInfo.h"
#include "viewer/window/ViewerStyle.h"

namespace vivure::viewer {

ViewerApplication::ViewerApplication(int& argc, char** argv) : QApplication(argc, argv) {
    // The menu bar belongs inside the window, above the tool bar; a global
    // menu bar would also be looked for on the session bus before the first paint.
    setAttribute(Qt::AA_DontUseNativeMenuBar);
    // Not the display name: Qt would add it to every window caption.
    setApplicationName(QStringLiteral("vivure"));
    setApplicationVersion(QStringLiteral(VIVURE_VERSION));
    setDesktopFileName(QStringLiteral("vivure"));
    setStyle(new ViewerStyle);
    LoadGermanQtTexts(*this);
}

bool ViewerApplication::notify(QObject* receiver, QEvent* event) {
    // The catch for every event of the program (see ExceptionHandler.h).
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        HandleCurrentException();
        return false;
    }
}

void LoadGermanQtTexts(QCoreApplication& application) {
    auto* translator = new QTranslator(&application);
    if (translator->load(QStringLiteral("qtbase_de"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}

}  // namespace vivure::viewer
