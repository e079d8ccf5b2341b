#include "viewer/window/ProgramIcon.h"

// Resources of a static library are registered only when asked for; the
// macro declares its function, so it stays outside any namespace.
static bool InitViewerResources() {
    Q_INIT_RESOURCE(viewer);
    return true;
}

namespace vivure::viewer {

QIcon ProgramIcon() {
    static const bool initialised = InitViewerResources();
    (void)initialised;
    // Pictures rendered from vivure.svg: an SVG would load the SVG plugin
    // before the window's first paint.
    QIcon icon;
    for (const int size : {16, 32, 48, 64})
        icon.addFile(QStringLiteral(":/vivure/vivure-%1.png").arg(size), QSize(size, size));
    return icon;
}

}  // namespace vivure::viewer
