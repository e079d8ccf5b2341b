#pragma once
// The desktop theme's icons beside the captions of menu entries and tool
// buttons; where the theme has none, the caption stands alone.
#include <array>

class QWidget;

namespace vivure::viewer {

struct CommandIcon {
    const char* action;  // the action's object name
    const char* icon;    // the name in the freedesktop icon naming rules
};

extern const std::array<CommandIcon, 19> kCommandIcons;

// Looks the icons up for every action of the window named in the table.
void ShowCommandIcons(QWidget& window);
// The window's own icon and the commands' once the event loop is free:
// reading their pictures loads Qt's image plugins, which is for after the
// results are on screen.
void ShowIconsSoon(QWidget& window);

}  // namespace vivure::viewer
