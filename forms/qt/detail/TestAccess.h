// What the tests of the Qt inside reach in by: the widget behind a control,
// a form's client area and menu bar, a menu item's action. The program
// itself never includes this.
#pragma once

#include <QAction>
#include <QWidget>

#include "Control.h"
#include "Form.h"
#include "Menu.h"
#include "qt/detail/FormWindow.h"
#include "qt/detail/MenuNative.h"

namespace forms::detail {

inline QWidget* WidgetOf(const TControl& control) { return &control.Native().Widget(); }
inline QWidget* ClientOf(const TForm& form) { return form.Window().Client(); }
inline int MenuBarHeightOf(const TForm& form) { return form.Window().MenuBarHeight(); }
inline QAction* ActionOf(const TMenuItem& item) { return item.Native().action; }

}  // namespace forms::detail
