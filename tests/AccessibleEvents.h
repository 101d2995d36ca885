// What the accessibility bus would be told, caught where the layer hands it
// on: the layer's notifications (their text), where the focus goes, which
// carets move, and which controls say they can be used, in order, as a
// screen reader receives them.
#pragma once

#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>
#include <QAccessible>
#include <QAccessibleInterface>
#include <QString>
#include <QStringList>

#include "qt/detail/NativeControl.h"

namespace tarabon::test {

class NotificationsHeard {
public:
    NotificationsHeard() {
        heard().clear();
        told().clear();
        // As a screen reader's arrival turns the bus on.
        SetActive(true);
        previous_ = forms::detail::ListenOnTheBus(&Record);
    }
    ~NotificationsHeard() {
        forms::detail::ListenOnTheBus(previous_);
        SetActive(false);
    }
    NotificationsHeard(const NotificationsHeard&) = delete;
    NotificationsHeard& operator=(const NotificationsHeard&) = delete;

    // The texts of the notifications shown so far, in order.
    const QStringList& Texts() const { return heard(); }
    // Everything told, a line each: "notice <text>", "focus <name>",
    // "caret <name>", "usable <name>" or "unusable <name>".
    const QStringList& Told() const { return told(); }

private:
    static void SetActive(bool on) {
        if (QPlatformAccessibility* platform = QGuiApplicationPrivate::platformIntegration()->accessibility())
            platform->setActive(on);
    }
    static QStringList& heard() {
        static QStringList texts;
        return texts;
    }
    static QStringList& told() {
        static QStringList lines;
        return lines;
    }
    static void Record(QAccessibleEvent* event) {
        QAccessibleInterface* source = event->accessibleInterface();
        if (!source) return;
        const QString name = source->text(QAccessible::Name);
        switch (event->type()) {
            case QAccessible::ObjectShow:
                if (source->role() != QAccessible::Notification) break;
                heard() << name;
                told() << "notice " + name;
                break;
            case QAccessible::Focus:
                told() << "focus " + name;
                break;
            case QAccessible::TextCaretMoved:
                told() << "caret " + name;
                break;
            case QAccessible::StateChanged:
                if (static_cast<QAccessibleStateChangeEvent*>(event)->changedStates().disabled)
                    told() << (source->state().disabled ? "unusable " : "usable ") + name;
                break;
            default:
                break;
        }
    }

    forms::detail::BusListener previous_ = nullptr;
};

}  // namespace tarabon::test
