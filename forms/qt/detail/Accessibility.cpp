// What assistive technology learns of a form and of the controls no caption
// names. A form's window is a plain top-level widget, which Qt would present
// as a client area (a "filler" on AT-SPI); a screen reader needs to know it
// is a window or a dialog, and whether it is modal.
#include <QAccessible>
#include <QAccessibleWidget>

#include "FormDescription.h"
#include "FormWindow.h"

namespace forms::detail {

namespace {
class FormAccessible : public QAccessibleWidget {
public:
    explicit FormAccessible(FormWindow* window) : QAccessibleWidget(window) {}

    // Asked each time: the interface may be made before the form's
    // description has set its border style.
    QAccessible::Role role() const override {
        return widget()->windowFlags().testFlag(Qt::Dialog) ? QAccessible::Dialog : QAccessible::Window;
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        if (widget()->isModal() && widget()->isVisible()) state.modal = true;
        return state;
    }
};

// Qt hands over a window class without a meta-object of its own under its
// base's name, so the object itself is what tells.
QAccessibleInterface* FormFactory(const QString&, QObject* object) {
    if (auto* window = dynamic_cast<FormWindow*>(object)) return new FormAccessible(window);
    return nullptr;
}
}  // namespace

void InstallAccessibility() { QAccessible::installFactory(FormFactory); }

void ApplyAccessibleText(TWinControl& control, const TAccessibleText& text) {
    QWidget& widget = control.Native().Widget();
    if (!text.Name.empty()) widget.setAccessibleName(ToQt(text.Name));
    if (!text.Description.empty()) widget.setAccessibleDescription(ToQt(text.Description));
}

}  // namespace forms::detail
