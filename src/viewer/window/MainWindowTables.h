#pragma once
// The main window's menus, tool bar, status panels and design-time tabs as
// data: each command names the handler of the window that it runs.
#include <array>
#include <span>

namespace vivure::viewer {

class TMainForm;
using Handler = void (TMainForm::*)();

struct MenuTitle {
    const char* text;
    const char* hint;
};

struct MenuEntry {
    int menu;          // index into kMenus
    const char* name;  // nullptr: a separator
    const char* text;
    const char* shortcut;  // portable text, empty for none
    const char* hint;
    bool visible;
    Handler handler;
    bool onOffSwitch = false;  // checkable, and on at the start
};

struct ToolButtonEntry {
    const char* name;
    const char* text;
    const char* hint;
    bool gapBefore;
    Handler handler;
};

struct Panel {
    const char* name;
    const char* designText;
    int width;  // 0: fills the rest
    const char* hint;
};

// In the menu bar's order; an entry is one row, in its menu's order.
extern const std::span<const MenuTitle> kMenus;
extern const std::span<const MenuEntry> kMenuEntries;
extern const std::array<ToolButtonEntry, 6> kToolButtons;
// The status line, InfoIndicator, ModifiedIndicator, ActivityIndicator.
extern const std::array<Panel, 4> kPanels;
// The tabs the window shows before its first document.
extern const std::array<const char*, 10> kDesignTabs;

}  // namespace vivure::viewer
