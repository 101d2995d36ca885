// Inside the layer: the Qt widget behind each control, and the text at Qt's
// boundary.
#pragma once

#include <QString>
#include <QWidget>
#include <string>
#include <string_view>

#include "detail/Dispatch.h"

class QAccessibleEvent;

namespace forms::detail {

QString ToQt(std::string_view text);
std::string FromQt(const QString& text);

// Forms present themselves to assistive technology as windows or dialogs;
// their controls answer a screen reader's questions through the layer.
void InstallAccessibility();

class FormWindow;
// A modal window was shown over the window, or closed: its controls can be
// used no longer, or again, and the bus is told.
void TellControlsUsable(FormWindow& window);

// Where the layer hands what it tells the bus: the platform's bridge, or in
// a test the listener given here (null again: the bridge). Gives the one
// before.
using BusListener = void (*)(QAccessibleEvent*);
BusListener ListenOnTheBus(BusListener listener);

// Owns its widget, made for it and never null. The layer deletes a form's
// controls before the form's window, so Qt never deletes a control's widget
// with its parent first.
class NativeControl {
public:
    explicit NativeControl(QWidget* widget) : widget_(*widget) {}
    virtual ~NativeControl();
    NativeControl(const NativeControl&) = delete;
    NativeControl& operator=(const NativeControl&) = delete;

    QWidget& Widget() const { return widget_; }

private:
    QWidget& widget_;
};

}  // namespace forms::detail
