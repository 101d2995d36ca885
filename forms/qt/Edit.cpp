#include "Edit.h"

#include "Form.h"
#include "detail/NativeControl.h"

namespace forms {

namespace {
detail::EditWidget* Widget(const TEdit& edit) {
    return static_cast<detail::EditWidget*>(edit.Native().Widget());
}
}  // namespace

TEdit::TEdit(TForm& owner)
    : TWinControl(std::make_unique<detail::NativeControl>(new detail::EditWidget(owner.ClientWidget()))) {
    Widget(*this)->onKeyPress = [this](Char& key) {
        if (OnKeyPress) OnKeyPress(this, key);
    };
}

std::string TEdit::GetText() const { return detail::FromQt(Widget(*this)->text()); }
void TEdit::SetText(std::string value) { Widget(*this)->setText(detail::ToQt(value)); }

}  // namespace forms
