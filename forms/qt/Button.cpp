#include "Button.h"

#include "Form.h"
#include "detail/NativeControl.h"

namespace forms {

namespace {
detail::ButtonWidget* Widget(const TButton& button) {
    return static_cast<detail::ButtonWidget*>(button.Native().Widget());
}
}  // namespace

TButton::TButton(TForm& owner)
    : TWinControl(std::make_unique<detail::NativeControl>(new detail::ButtonWidget(owner.ClientWidget()))) {
    QObject::connect(Widget(*this), &QPushButton::clicked, [this] { detail::Dispatch([this] { Click(); }); });
}

void TButton::Click() {
    if (OnClick) OnClick(this);
}

std::string TButton::GetCaption() const { return detail::FromQt(Widget(*this)->text()); }
void TButton::SetCaption(std::string value) { Widget(*this)->setText(detail::ToQt(value)); }

}  // namespace forms
