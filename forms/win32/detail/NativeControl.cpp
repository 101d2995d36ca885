#include "win32/detail/NativeControl.h"

#include "win32/detail/FormWindow.h"

namespace forms::detail {

NativeControl::NativeControl(HWND handle) : handle_(handle) {
    if (handle_ && (GetWindowLongPtrW(handle_, GWL_STYLE) & WS_CHILD))
        SetWindowLongPtrW(handle_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

NativeControl::~NativeControl() {
    if (!handle_) return;
    SetWindowLongPtrW(handle_, GWLP_USERDATA, 0);
    DestroyWindow(handle_);
}

NativeControl* NativeControl::Of(HWND handle) {
    return handle ? reinterpret_cast<NativeControl*>(GetWindowLongPtrW(handle, GWLP_USERDATA)) : nullptr;
}

SubclassedControl::SubclassedControl(HWND handle)
    : NativeControl(handle),
      platform_(reinterpret_cast<WNDPROC>(
          SetWindowLongPtrW(handle_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Procedure)))) {}

SubclassedControl::~SubclassedControl() {
    SetWindowLongPtrW(handle_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(platform_));
}

LRESULT CALLBACK SubclassedControl::Procedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    // Only a subclassed control has this procedure, from its constructor to
    // its destructor. Nothing unwinds into the platform's code.
    auto* control = static_cast<SubclassedControl*>(NativeControl::Of(handle));
    try {
        return control->Handle(message, wParam, lParam);
    } catch (...) {
        ShowFailure();
        return 0;
    }
}

HWND CreateChild(const TForm& form, const wchar_t* windowClass, DWORD style, DWORD exStyle) {
    static int nextId = 100;  // clear of the platform's IDOK and IDCANCEL
    const FormWindow& window = WindowOf(form.Native());
    HWND child = CreateWindowExW(exStyle, windowClass, L"", WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0,
                                 window.Handle(), reinterpret_cast<HMENU>(static_cast<INT_PTR>(nextId++)),
                                 GetModuleHandleW(nullptr), nullptr);
    if (window.Font()) SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(window.Font()), FALSE);
    return child;
}

LRESULT SelectAll(HWND handle) {
    SendMessageW(handle, EM_SETSEL, 0, -1);
    return 0;
}

}  // namespace forms::detail
