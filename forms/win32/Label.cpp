#include "Label.h"

#include "Form.h"
#include "detail/NativeControl.h"

namespace forms {

TLabel::TLabel(TForm& owner)
    : TControl(std::make_unique<detail::NativeControl>(
          detail::CreateChild(owner, L"STATIC", SS_LEFT | SS_NOPREFIX))) {}

std::string TLabel::GetCaption() const { return detail::Narrow(detail::WindowText(Native().Handle())); }

void TLabel::SetCaption(std::string value) {
    HWND handle = Native().Handle();
    const std::wstring caption = detail::Widen(value);
    SetWindowTextW(handle, caption.c_str());
    // A label is as wide as its caption.
    HDC context = GetDC(handle);
    HGDIOBJ previous =
        SelectObject(context, reinterpret_cast<HGDIOBJ>(SendMessageW(handle, WM_GETFONT, 0, 0)));
    SIZE size{};
    GetTextExtentPoint32W(context, caption.c_str(), static_cast<int>(caption.size()), &size);
    SelectObject(context, previous);
    ReleaseDC(handle, context);
    SetWindowPos(handle, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace forms
