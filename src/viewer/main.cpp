// vivure: the viewer of result files.
#include "viewer/LXVMain.h"
#include "viewer/ProgramInfo.h"
#include "viewer/ViewerApplication.h"

int main(int argc, char** argv) {
    vivure::viewer::ViewerApplication application(argc, argv);
    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    vivure::viewer::TMainForm window(arguments);
    window.show();
    return QApplication::exec();
}
