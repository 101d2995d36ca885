// What the tests of the Win32 inside reach in by: the window behind a
// control, a window's text, and the program's message loop's step. The
// program itself never includes this.
#pragma once

#include <windows.h>

#include <string>

#include "Control.h"
#include "detail/FormWindow.h"
#include "detail/NativeControl.h"

namespace forms::detail {

inline HWND HandleOf(const TControl& control) { return control.Native().Handle(); }
inline void Step(MSG& message) { FormWindow::Step(message); }
// A window's text: WindowText, from detail/NativeControl.h.

}  // namespace forms::detail
