#include "viewer/ProgramIcon.h"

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
    return QIcon(QStringLiteral(":/vivure/vivure.svg"));
}

}  // namespace vivure::viewer
