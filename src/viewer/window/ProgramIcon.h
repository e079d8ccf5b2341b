#pragma once
// The program's icon, from the viewer's resources.
#include <QIcon>

namespace vivure::viewer {

QIcon ProgramIcon();

}  // namespace vivure::viewer
