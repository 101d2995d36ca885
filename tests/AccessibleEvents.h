// What the accessibility bus would be told, caught before it: the layer's
// notifications (their text), as a screen reader receives them.
#pragma once

#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>
#include <QAccessible>
#include <QAccessibleInterface>
#include <QString>
#include <QStringList>

namespace tarabon::test {

class NotificationsHeard {
public:
    NotificationsHeard() {
        heard().clear();
        // As a screen reader's arrival turns the bus on.
        SetActive(true);
        previous_ = QAccessible::installUpdateHandler(&Record);
    }
    ~NotificationsHeard() {
        QAccessible::installUpdateHandler(previous_);
        SetActive(false);
    }
    NotificationsHeard(const NotificationsHeard&) = delete;
    NotificationsHeard& operator=(const NotificationsHeard&) = delete;

    // The texts of the notifications shown so far, in order.
    const QStringList& Texts() const { return heard(); }

private:
    static void SetActive(bool on) {
        if (QPlatformAccessibility* platform = QGuiApplicationPrivate::platformIntegration()->accessibility())
            platform->setActive(on);
    }
    static QStringList& heard() {
        static QStringList texts;
        return texts;
    }
    static void Record(QAccessibleEvent* event) {
        QAccessibleInterface* shown = event->accessibleInterface();
        if (event->type() == QAccessible::ObjectShow && shown && shown->role() == QAccessible::Notification)
            heard() << shown->text(QAccessible::Name);
    }

    QAccessible::UpdateHandler previous_ = nullptr;
};

}  // namespace tarabon::test
