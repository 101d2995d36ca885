// The single-line edit: the platform's EDIT, with the key-press event before
// it, Enter and Escape kept from the form, select-all on focus entry.
#include "Edit.h"

#include "win32/detail/NativeControl.h"

#include "Form.h"

namespace forms {

namespace detail {
namespace {

// Focus coming in by a click leaves the selection where the click puts it;
// any other way in selects the whole text.
struct FocusEntry {
    bool clicking = false;

    // Around the platform's handling of each message.
    void Before(UINT message) {
        if (message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN)
            clicking = true;
    }
    void After(HWND handle, UINT message) {
        if (message == WM_SETFOCUS && !clicking) SendMessageW(handle, EM_SETSEL, 0, -1);
        if (message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN)
            clicking = false;
    }
};

class EditControl : public SubclassedControl {
public:
    EditControl(const TForm& form, TEdit& edit)
        : SubclassedControl(CreateChild(form, L"EDIT", WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE)),
          edit_(edit) {
        // No length limit, where the platform's default is 32767 characters.
        SendMessageW(handle_, EM_SETLIMITTEXT, 0, 0);
    }

private:
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) override {
        switch (message) {
            case WM_GETDLGCODE: {
                // Enter and Escape are characters for the key-press event,
                // not the form's OK and Cancel; Tab still moves on.
                LRESULT code = Default(message, wParam, lParam);
                const auto* key = reinterpret_cast<const MSG*>(lParam);
                if (key && key->message == WM_KEYDOWN &&
                    (key->wParam == VK_RETURN || key->wParam == VK_ESCAPE))
                    code |= DLGC_WANTMESSAGE;
                return code;
            }
            case WM_CHAR:
                return Typed(wParam, lParam);
            default: {
                focus_.Before(message);
                const LRESULT result = Default(message, wParam, lParam);
                focus_.After(handle_, message);
                return result;
            }
        }
    }

    // Every typed character goes to the key-press event first, which may
    // change it or cancel it (0). A character beyond the BMP arrives as two
    // halves and is seen whole.
    LRESULT Typed(WPARAM wParam, LPARAM lParam) {
        const auto unit = static_cast<wchar_t>(wParam);
        if (unit >= 0xD800 && unit < 0xDC00) {
            highHalf_ = unit;
            return 0;
        }
        Char key = unit;
        const wchar_t high = highHalf_;
        highHalf_ = 0;
        if (high && unit >= 0xDC00 && unit < 0xE000)
            key = 0x10000 + ((Char{high} - 0xD800) << 10) + (Char{unit} - 0xDC00);
        // The handler may close the form and so end this control: what comes
        // after it uses none of its members.
        HWND handle = handle_;
        const WNDPROC platform = Platform();
        if (edit_.OnKeyPress) Dispatch([&] { edit_.OnKeyPress(&edit_, key); });
        if (!IsWindow(handle)) return 0;
        // A single line takes no line break and no Escape.
        if (key == 0 || key == 13 || key == 10 || key == 27) return 0;
        if (key == kCtrlA) return SelectAll(handle);
        if (key >= 0x10000) {
            CallWindowProcW(platform, handle, WM_CHAR, 0xD800 + ((key - 0x10000) >> 10), lParam);
            return CallWindowProcW(platform, handle, WM_CHAR, 0xDC00 + ((key - 0x10000) & 0x3FF), lParam);
        }
        return CallWindowProcW(platform, handle, WM_CHAR, key, lParam);
    }

    TEdit& edit_;
    FocusEntry focus_;
    wchar_t highHalf_ = 0;
};

}  // namespace
}  // namespace detail

TEdit::TEdit(TForm& owner) : TWinControl(std::make_unique<detail::EditControl>(owner, *this)) {}

std::string TEdit::GetText() const { return detail::Narrow(detail::WindowText(Native().Handle())); }
void TEdit::SetText(std::string value) { SetWindowTextW(Native().Handle(), detail::Widen(value).c_str()); }

}  // namespace forms
