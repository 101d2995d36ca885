// Where a control sits: in its form's client area, a form on the screen; and
// the keyboard focus.
#include "Control.h"

#include "Form.h"
#include "detail/FormWindow.h"

namespace forms {

namespace detail {
namespace {

RECT BoundsOf(HWND handle) {
    RECT bounds{};
    GetWindowRect(handle, &bounds);
    // A control is measured in its form's client area, a form on the screen.
    if (HWND parent = GetParent(handle); parent && (GetWindowLongPtrW(handle, GWL_STYLE) & WS_CHILD))
        MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&bounds), 2);
    return bounds;
}

void Place(HWND handle, int left, int top, int width, int height) {
    SetWindowPos(handle, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace
}  // namespace detail

TControl::TControl(std::unique_ptr<detail::NativeControl> native) : native_(std::move(native)) {}
TControl::~TControl() = default;

int TControl::GetLeft() const { return detail::BoundsOf(native_->Handle()).left; }
int TControl::GetTop() const { return detail::BoundsOf(native_->Handle()).top; }
int TControl::GetWidth() const {
    const RECT r = detail::BoundsOf(native_->Handle());
    return r.right - r.left;
}
int TControl::GetHeight() const {
    const RECT r = detail::BoundsOf(native_->Handle());
    return r.bottom - r.top;
}
void TControl::SetLeft(int value) { SetBounds(value, GetTop(), GetWidth(), GetHeight()); }
void TControl::SetTop(int value) { SetBounds(GetLeft(), value, GetWidth(), GetHeight()); }
void TControl::SetWidth(int value) { SetBounds(GetLeft(), GetTop(), value, GetHeight()); }
void TControl::SetHeight(int value) { SetBounds(GetLeft(), GetTop(), GetWidth(), value); }
bool TControl::GetVisible() const { return IsWindowVisible(native_->Handle()) != FALSE; }

void TControl::SetBounds(int left, int top, int width, int height) {
    detail::Place(native_->Handle(), left, top, width, height);
}

void TWinControl::SetFocus() {
    // In a window that is not active (a modal window is open), this makes the
    // control the one that gets the focus when its window is active again.
    HWND handle = Native().Handle();
    if (auto* form =
            dynamic_cast<detail::FormWindow*>(detail::NativeControl::Of(GetAncestor(handle, GA_ROOT))))
        form->Focus(handle);
    else
        ::SetFocus(handle);
}

bool TWinControl::Focused() const { return GetFocus() == Native().Handle(); }

}  // namespace forms
