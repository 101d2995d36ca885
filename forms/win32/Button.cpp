#include "Button.h"

#include "Form.h"
#include "win32/detail/NativeControl.h"

namespace forms {

namespace detail {
namespace {

class ButtonControl : public NativeControl {
public:
    ButtonControl(const TForm& form, TButton& button)
        : NativeControl(CreateChild(form, L"BUTTON", WS_TABSTOP | BS_PUSHBUTTON)), button_(button) {}

    void Command(WORD code) override {
        if (code == BN_CLICKED) Dispatch([this] { button_.Click(); });
    }
    void Confirm() override { Command(BN_CLICKED); }

private:
    TButton& button_;
};

}  // namespace
}  // namespace detail

TButton::TButton(TForm& owner) : TWinControl(std::make_unique<detail::ButtonControl>(owner, *this)) {}

void TButton::Click() {
    if (OnClick) OnClick(this);
}

std::string TButton::GetCaption() const { return detail::Narrow(detail::WindowText(Native().Handle())); }
void TButton::SetCaption(std::string value) {
    SetWindowTextW(Native().Handle(), detail::Widen(value).c_str());
}

}  // namespace forms
