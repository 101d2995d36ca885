#include "Control.h"

#include "Form.h"
#include "qt/detail/FormWindow.h"

namespace forms {

namespace {
// Top-level windows are placed by their outer frame's corner, controls by
// their place in the parent.
detail::FormWindow* AsWindow(QWidget& widget) {
    return widget.isWindow() ? dynamic_cast<detail::FormWindow*>(&widget) : nullptr;
}

QPoint Corner(QWidget& widget) {
    auto* window = AsWindow(widget);
    return window ? window->Corner() : widget.pos();
}

void Move(QWidget& widget, QPoint corner) {
    if (auto* window = AsWindow(widget))
        window->MoveCorner(corner);
    else
        widget.move(corner);
}
}  // namespace

TControl::TControl(std::unique_ptr<detail::NativeControl> native) : native_(std::move(native)) {}
TControl::~TControl() = default;

int TControl::GetLeft() const { return Corner(native_->Widget()).x(); }
int TControl::GetTop() const { return Corner(native_->Widget()).y(); }
void TControl::SetLeft(int value) { Move(native_->Widget(), QPoint(value, GetTop())); }
void TControl::SetTop(int value) { Move(native_->Widget(), QPoint(GetLeft(), value)); }

int TControl::GetWidth() const {
    QWidget& widget = native_->Widget();
    if (auto* window = AsWindow(widget)) {
        const QMargins frame = window->DesignedFrame();
        return widget.width() - 2 * window->DrawnBorder() + frame.left() + frame.right();
    }
    return widget.width();
}

int TControl::GetHeight() const {
    QWidget& widget = native_->Widget();
    if (auto* window = AsWindow(widget)) {
        const QMargins frame = window->DesignedFrame();
        return widget.height() - 2 * window->DrawnBorder() + frame.top() + frame.bottom();
    }
    return widget.height();
}

void TControl::SetWidth(int value) {
    QWidget& widget = native_->Widget();
    if (auto* window = AsWindow(widget)) {
        const QMargins frame = window->DesignedFrame();
        window->SetClientSize(value - frame.left() - frame.right(), window->ClientHeight());
        return;
    }
    widget.resize(value, widget.height());
}

void TControl::SetHeight(int value) {
    QWidget& widget = native_->Widget();
    if (auto* window = AsWindow(widget)) {
        const QMargins frame = window->DesignedFrame();
        window->SetClientSize(window->ClientWidth(),
                              value - frame.top() - frame.bottom() - window->MenuBarHeight());
        return;
    }
    widget.resize(widget.width(), value);
}

bool TControl::GetVisible() const { return native_->Widget().isVisible(); }

void TControl::SetBounds(int left, int top, int width, int height) {
    Move(native_->Widget(), QPoint(left, top));
    SetWidth(width);
    SetHeight(height);
}

void TWinControl::SetFocus() {
    // In a window that is not active (a modal window is open), this makes the
    // control the one that gets the focus when its window is active again.
    Native().Widget().setFocus(Qt::OtherFocusReason);
}

bool TWinControl::Focused() const { return Native().Widget().hasFocus(); }

}  // namespace forms
