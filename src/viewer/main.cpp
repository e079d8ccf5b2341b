// vivure: the viewer of result files.
#include <cstdio>
#include <string>
#include <vector>

#include "foundation/TerminationSignals.h"
#include "viewer/window/CommandLine.h"
#include "viewer/window/LXVMain.h"
#include "viewer/window/ProgramInfo.h"
#include "viewer/window/ViewerApplication.h"

namespace {

// Help and version end with status 1 when they cannot be written (a closed or full output).
int Print(const std::string& text) { return std::fputs(text.c_str(), stdout) >= 0 && std::fflush(stdout) == 0 ? 0 : 1; }

}  // namespace

int main(int argc, char** argv) {
    using namespace vivure::viewer;
    // Before the application starts its threads: none of them is ever ended
    // by these signals where it stands, and the one thread that takes them
    // ends the program after the save in progress.
    vivure::BlockTerminationSignals();
    vivure::EndOnTerminationSignals();
    // Before the application object, which would need a display.
    switch (StartActionOf(std::vector<std::string>(argv + 1, argv + argc))) {
        case StartAction::Help: return Print(ViewerHelpText());
        case StartAction::Version: return Print(ViewerVersionText());
        case StartAction::Open: break;
    }
    ViewerApplication application(argc, argv);
    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    arguments.removeOne(QStringLiteral("--"));
    TMainForm window(arguments);
    window.show();
    return QApplication::exec();
}
