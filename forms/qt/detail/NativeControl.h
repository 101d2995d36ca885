// Inside the layer: the Qt widget behind each control, and the text at Qt's
// boundary.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <string>
#include <string_view>

#include "detail/Dispatch.h"

namespace forms::detail {

QString ToQt(std::string_view text);
std::string FromQt(const QString& text);

// Forms present themselves to assistive technology as windows or dialogs.
void InstallAccessibility();

class NativeControl {
public:
    explicit NativeControl(QWidget* widget) : widget_(widget) {}
    virtual ~NativeControl();
    NativeControl(const NativeControl&) = delete;
    NativeControl& operator=(const NativeControl&) = delete;

    QWidget* Widget() const { return widget_; }

private:
    QPointer<QWidget> widget_;
};

}  // namespace forms::detail
