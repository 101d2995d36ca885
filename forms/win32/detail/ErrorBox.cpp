/*
 * Shows an error box owned by the thread's active window, or unowned without one.
 */
#include "detail/Inside.h"
#include "win32/detail/NativeControl.h"

namespace forms::detail {

void ShowErrorBox(const std::string& message) {
    HWND owner = GetActiveWindow();
    MessageBoxW(owner, Widen(message).c_str(), Widen(ApplicationTitle()).c_str(), MB_OK | MB_ICONERROR);
}

}  // namespace forms::detail
