// Where a control sits: in its form's client area, a form on the screen; and
// the keyboard focus.
#include "Control.h"

#include <optional>

#include "Form.h"
#include "win32/detail/FormWindow.h"

namespace forms {

namespace detail {
namespace {

// In the design's pixels, as every geometry the program sees.
RECT BoundsOf(HWND handle) {
    RECT bounds{};
    GetWindowRect(handle, &bounds);
    // A control is measured in its form's client area, a form on the screen.
    if (HWND parent = GetParent(handle); parent && (GetWindowLongPtrW(handle, GWL_STYLE) & WS_CHILD))
        MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&bounds), 2);
    const UINT dpi = FormWindow::DpiOf(handle);
    const int left = ToDesign(bounds.left, dpi), top = ToDesign(bounds.top, dpi);
    return {left, top, left + ToDesign(bounds.right - bounds.left, dpi),
            top + ToDesign(bounds.bottom - bounds.top, dpi)};
}

// Each value given in the design's pixels; those not given stay as the
// platform has them, so that setting one moves nothing else by a pixel.
struct Change {
    std::optional<int> left, top, width, height;
};

void Place(HWND handle, const Change& change) {
    RECT bounds{};
    GetWindowRect(handle, &bounds);
    if (HWND parent = GetParent(handle); parent && (GetWindowLongPtrW(handle, GWL_STYLE) & WS_CHILD))
        MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&bounds), 2);
    const UINT dpi = FormWindow::DpiOf(handle);
    const auto device = [dpi](const std::optional<int>& designed, LONG now) {
        return designed ? ToDevice(*designed, dpi) : static_cast<int>(now);
    };
    SetWindowPos(handle, nullptr, device(change.left, bounds.left), device(change.top, bounds.top),
                 device(change.width, bounds.right - bounds.left),
                 device(change.height, bounds.bottom - bounds.top), SWP_NOZORDER | SWP_NOACTIVATE);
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
void TControl::SetLeft(int value) { detail::Place(native_->Handle(), {.left = value}); }
void TControl::SetTop(int value) { detail::Place(native_->Handle(), {.top = value}); }
void TControl::SetWidth(int value) { detail::Place(native_->Handle(), {.width = value}); }
void TControl::SetHeight(int value) { detail::Place(native_->Handle(), {.height = value}); }
bool TControl::GetVisible() const { return IsWindowVisible(native_->Handle()) != FALSE; }

void TControl::SetBounds(int left, int top, int width, int height) {
    detail::Place(native_->Handle(), {left, top, width, height});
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
