#include "qt/linux/MenuBarKeys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenuBar>

#include "qt/detail/FormWindow.h"

namespace forms::detail {

namespace {

// Qt's menu bar watches Alt on its way to the window. A screen reader's
// bridge holds a key back there and hands in a copy a moment later, so the
// menu bar may see one Alt twice, the copy undoing the original: with Orca
// running, the first Alt after start never entered the menu bar. Here a key
// counts where it is delivered, at the control with the focus, once; the
// menu bar only hears of Alt from here.
class MenuBarKeys : public QObject {
public:
    bool eventFilter(QObject* receiver, QEvent* event) override {
        if (telling_) return false;
        const QEvent::Type type = event->type();
        if (type == QEvent::ShortcutOverride) {
            if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Alt) return true;
            armed_ = false;
            return false;
        }
        // Anything between the press and the release, a key the window
        // manager took (Alt+F4) among them, makes it no Alt alone.
        if (type == QEvent::MouseButtonPress || type == QEvent::FocusIn || type == QEvent::FocusOut ||
            type == QEvent::WindowActivate || type == QEvent::WindowDeactivate || type == QEvent::Shortcut)
            armed_ = false;
        if ((type != QEvent::KeyPress && type != QEvent::KeyRelease) ||
            receiver != QApplication::focusWidget())
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Alt) {
            if (type == QEvent::KeyPress && !key->isAutoRepeat()) armed_ = true;
            if (type == QEvent::KeyRelease && armed_) {
                armed_ = false;
                return Toggle(static_cast<QWidget*>(receiver));
            }
            return false;
        }
        if (type == QEvent::KeyPress) {
            armed_ = false;
            if (key->key() == Qt::Key_F10 && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier)
                return Toggle(static_cast<QWidget*>(receiver));
        }
        return false;
    }

private:
    // Into the menu bar's keyboard mode, its first menu lit, or out of it:
    // told to the menu bar as Alt pressed and let go, once.
    bool Toggle(QWidget* focus) {
        auto* window = dynamic_cast<FormWindow*>(focus->window());
        QMenuBar* bar = window ? window->MenuBar() : nullptr;
        if (!bar || !bar->isVisible() || bar->actions().isEmpty() || BlockedByModal(window)) return false;
        telling_ = true;
        QKeyEvent press(QEvent::ShortcutOverride, Qt::Key_Alt, Qt::NoModifier);
        QApplication::sendEvent(window, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
        QApplication::sendEvent(window, &release);
        telling_ = false;
        return true;
    }

    bool armed_ = false;
    bool telling_ = false;
};

}  // namespace

void WatchMenuBarKeys() {
    static MenuBarKeys* const watch = [] {
        auto* keys = new MenuBarKeys;
        keys->setParent(qApp);
        qApp->installEventFilter(keys);
        return keys;
    }();
    (void)watch;
}

}  // namespace forms::detail
