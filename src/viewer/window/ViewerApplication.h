#pragma once
// The application object: German throughout, and exceptions that reach the
// event loop end in the error box instead of ending the program.
#include <QApplication>

namespace vivure::viewer {

class ViewerApplication : public QApplication {
    Q_OBJECT
public:
    ViewerApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

// Qt's own dialog texts (file dialogs, printer setup) in German.
void LoadGermanQtTexts(QCoreApplication& application);

}  // namespace vivure::viewer
