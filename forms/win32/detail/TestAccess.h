// What the tests of the Win32 inside reach in by: the window behind a
// control, a window's text, the program's message loop's step, and UI
// Automation's functions as found. The program itself never includes this.
#pragma once

#include <windows.h>

#include <string>

#include "Control.h"
#include "win32/detail/FormWindow.h"
#include "win32/detail/NativeControl.h"
#include "win32/detail/UiAutomation.h"

namespace forms::detail {

inline HWND HandleOf(const TControl& control) { return control.Native().Handle(); }
inline void Step(MSG& message) { FormWindow::Step(message); }
// A window's text: WindowText, from detail/NativeControl.h; UI Automation's
// functions as found: Notifications(), from detail/UiAutomation.h; the DPI
// the platform shows a window at: PlatformDpi, from detail/FormWindow.h.

}  // namespace forms::detail
