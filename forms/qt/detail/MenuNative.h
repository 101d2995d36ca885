// The Qt objects behind a menu bar and its items.
#pragma once

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

namespace forms::detail {

// An entry of the menu bar is a submenu, through its own action; an entry
// of a submenu is a plain action. Deeper menus are not needed here.
struct MenuItemNative {
    QPointer<QAction> action;
    QPointer<QMenu> submenu;
};

// The form's menu bar, which the form's window owns.
struct MainMenuNative {
    QMenuBar* bar = nullptr;
};

}  // namespace forms::detail
