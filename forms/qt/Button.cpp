#include "Button.h"

#include <QPushButton>

#include "Form.h"
#include "qt/detail/FormWindow.h"

namespace forms {

namespace detail {

class ButtonWidget : public QPushButton {
public:
    explicit ButtonWidget(QWidget* parent);
};

ButtonWidget::ButtonWidget(QWidget* parent) : QPushButton(parent) {
    // Enter or Space on the focused button clicks it; it is never the
    // window's default button.
    setAutoDefault(true);
    setDefault(false);
}

}  // namespace detail

namespace {
detail::ButtonWidget& Widget(const TButton& button) {
    return static_cast<detail::ButtonWidget&>(button.Native().Widget());
}
}  // namespace

TButton::TButton(TForm& owner)
    : TWinControl(
          std::make_unique<detail::NativeControl>(new detail::ButtonWidget(owner.Window().Client()))) {
    QObject::connect(&Widget(*this), &QPushButton::clicked, [this] {
        if (!detail::BlockedByModal(&Widget(*this))) detail::Dispatch([this] { Click(); });
    });
}

void TButton::Click() {
    if (OnClick) OnClick(this);
}

std::string TButton::GetCaption() const { return detail::FromQt(Widget(*this).text()); }
void TButton::SetCaption(std::string value) { Widget(*this).setText(detail::ToQt(value)); }

}  // namespace forms
