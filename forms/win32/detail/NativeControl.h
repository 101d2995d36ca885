// Inside the layer on Windows: the window behind each control, and the few
// pieces of behaviour the platform's own controls leave to their owner.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "Form.h"
#include "Types.h"
#include "detail/Dispatch.h"

namespace forms::detail {

// UTF-8 inside the program, UTF-16 at the platform's calls. Malformed UTF-8
// becomes U+FFFD.
std::wstring Widen(std::string_view text);
std::string Narrow(std::wstring_view text);

// The form's window text, whole.
std::wstring WindowText(HWND window);

class NativeControl {
public:
    explicit NativeControl(HWND handle);
    virtual ~NativeControl();
    NativeControl(const NativeControl&) = delete;
    NativeControl& operator=(const NativeControl&) = delete;

    HWND Handle() const { return handle_; }

    // A notification the control sent its form (WM_COMMAND).
    virtual void Command(WORD /*code*/) {}
    // Enter on the focused control, which the platform's key handling turns
    // into the form's "OK": a button clicks.
    virtual void Confirm() {}
    // The form's font changed with its DPI: a label fits its caption again.
    virtual void FontChanged() {}

    static NativeControl* Of(HWND handle);

protected:
    HWND handle_;
};

// A platform control whose messages come to the layer first: its window
// procedure replaced, the platform's own kept for what the layer hands on.
// Replacing the procedure (SetWindowLongPtrW) asks nothing of the common
// controls' library, whose subclassing calls older versions of it lack by
// name.
class SubclassedControl : public NativeControl {
public:
    explicit SubclassedControl(HWND handle);
    ~SubclassedControl() override;

protected:
    // One of the control's messages.
    virtual LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) = 0;
    // The platform's own handling of a message.
    LRESULT Default(UINT message, WPARAM wParam, LPARAM lParam) {
        return CallWindowProcW(platform_, handle_, message, wParam, lParam);
    }
    WNDPROC Platform() const { return platform_; }

private:
    static LRESULT CALLBACK Procedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam);

    WNDPROC platform_;
};

// A child control of `form`'s window, of a platform class, with the form's font.
HWND CreateChild(const TForm& form, const wchar_t* windowClass, DWORD style, DWORD exStyle = 0);

// Ctrl+A selects the whole text, which the platform's older edit controls
// leave undone.
inline constexpr Char kCtrlA = 1;
LRESULT SelectAll(HWND handle);

}  // namespace forms::detail
