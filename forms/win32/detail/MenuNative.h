// The platform's menus behind a menu bar and its items.
#pragma once

#include <windows.h>

#include <string>

namespace forms::detail {

// An entry of the menu bar owns a popup menu; an entry of a popup is a
// command. Deeper menus are not needed here.
struct MenuItemNative {
    HWND window = nullptr;
    HMENU parent = nullptr;
    HMENU submenu = nullptr;
    UINT id = 0;
    std::string caption;
};

// The form's window, whose menu bar it is; the window destroys the bar and
// the popups in it.
struct MainMenuNative {
    HWND window = nullptr;
};

// The form's window hands the command of a menu item on to it: its OnClick
// runs.
void ActivateMenuItem(UINT id);

}  // namespace forms::detail
