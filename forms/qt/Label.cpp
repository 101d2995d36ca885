#include "Label.h"

#include <QLabel>

#include "Form.h"
#include "qt/detail/FormWindow.h"

namespace forms {

namespace {
QLabel& Widget(const TLabel& label) { return static_cast<QLabel&>(label.Native().Widget()); }
}  // namespace

TLabel::TLabel(TForm& owner)
    : TControl(std::make_unique<detail::NativeControl>(new QLabel(owner.Window().Client()))) {
    Widget(*this).setTextFormat(Qt::PlainText);
    Widget(*this).setWordWrap(false);
}

std::string TLabel::GetCaption() const { return detail::FromQt(Widget(*this).text()); }

void TLabel::SetCaption(std::string value) {
    QLabel& label = Widget(*this);
    label.setText(detail::ToQt(value));
    label.adjustSize();  // a label is as wide as its caption
}

}  // namespace forms
