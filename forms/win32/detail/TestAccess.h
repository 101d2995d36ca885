// What the tests of the Win32 inside reach in by: the window behind a
// control, a window's text, the program's message loop's step, and UI
// Automation's functions as found. The program itself never includes this.
#pragma once

#include <windows.h>

#include <string>

#include "Control.h"
#include "detail/FormWindow.h"
#include "detail/NativeControl.h"
#include "detail/UiAutomation.h"

namespace forms::detail {

inline HWND HandleOf(const TControl& control) { return control.Native().Handle(); }
inline void Step(MSG& message) { FormWindow::Step(message); }
// A window's text: WindowText, from detail/NativeControl.h; UI Automation's
// functions as found: Notifications(), from detail/UiAutomation.h; the DPI
// the platform shows a window at: PlatformDpi, from detail/FormWindow.h.

}  // namespace forms::detail
