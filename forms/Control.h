// The base of everything placed on a form: a position and size in pixels,
// and for the controls that take input, the keyboard focus and tab order.
#pragma once

#include <memory>

#include "Property.h"
#include "Types.h"

namespace forms {

namespace detail {
class NativeControl;
}

// Whatever a form owns: its controls and its menu.
class TComponent : public TObject {};

class TControl : public TComponent {
public:
    ~TControl() override;

    int GetLeft() const;
    void SetLeft(int value);
    int GetTop() const;
    void SetTop(int value);
    int GetWidth() const;
    void SetWidth(int value);
    int GetHeight() const;
    void SetHeight(int value);
    bool GetVisible() const;

    // For a form, Left and Top are its outer (frame) corner on the screen and
    // Width and Height its outer size; for a control, its place in its parent.
    Property<TControl, int, &TControl::GetLeft, &TControl::SetLeft> Left{this};
    Property<TControl, int, &TControl::GetTop, &TControl::SetTop> Top{this};
    Property<TControl, int, &TControl::GetWidth, &TControl::SetWidth> Width{this};
    Property<TControl, int, &TControl::GetHeight, &TControl::SetHeight> Height{this};
    ReadOnlyProperty<TControl, bool, &TControl::GetVisible> Visible{this};

    void SetBounds(int left, int top, int width, int height);

    detail::NativeControl& Native() const { return *native_; }

protected:
    explicit TControl(std::unique_ptr<detail::NativeControl> native);

private:
    std::unique_ptr<detail::NativeControl> native_;
};

class TWinControl : public TControl {
public:
    void SetFocus();
    bool Focused() const;

    int GetTabOrder() const { return tabOrder_; }
    void SetTabOrder(int value) { tabOrder_ = value; }

protected:
    using TControl::TControl;

private:
    int tabOrder_ = -1;
};

}  // namespace forms
