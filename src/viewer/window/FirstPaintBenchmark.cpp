#include "viewer/window/FirstPaintBenchmark.h"

#include <QCoreApplication>
#include <QTimer>

namespace vivure::viewer {

bool QuitIfBenchmarkAfterFirstPaint() {
    const bool requested = qEnvironmentVariableIntValue("VIVURE_EXIT_AFTER_FIRST_PAINT") == 1;
    if (!requested) return false;
    // Queued: the paint that is under way finishes first.
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    return true;
}

}  // namespace vivure::viewer
