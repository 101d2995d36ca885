#include "Label.h"

#include "Form.h"
#include "win32/detail/NativeControl.h"

namespace forms {

namespace detail {
namespace {

// A label is as wide and as high as its caption in its font.
void FitToCaption(HWND handle) {
    const std::wstring caption = WindowText(handle);
    HDC context = GetDC(handle);
    HGDIOBJ previous =
        SelectObject(context, reinterpret_cast<HGDIOBJ>(SendMessageW(handle, WM_GETFONT, 0, 0)));
    SIZE size{};
    GetTextExtentPoint32W(context, caption.c_str(), static_cast<int>(caption.size()), &size);
    SelectObject(context, previous);
    ReleaseDC(handle, context);
    SetWindowPos(handle, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

class LabelControl : public NativeControl {
public:
    explicit LabelControl(const TForm& form)
        : NativeControl(CreateChild(form, L"STATIC", SS_LEFT | SS_NOPREFIX)) {}
    void FontChanged() override { FitToCaption(handle_); }
};

}  // namespace
}  // namespace detail

TLabel::TLabel(TForm& owner) : TControl(std::make_unique<detail::LabelControl>(owner)) {}

std::string TLabel::GetCaption() const { return detail::Narrow(detail::WindowText(Native().Handle())); }

void TLabel::SetCaption(std::string value) {
    SetWindowTextW(Native().Handle(), detail::Widen(value).c_str());
    detail::FitToCaption(Native().Handle());
}

}  // namespace forms
