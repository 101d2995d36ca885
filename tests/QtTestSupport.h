// Real input for the window tests: key and mouse events sent to a window the
// way the windowing system delivers them, so that modality and focus apply.
#pragma once

#include <qpa/qwindowsysteminterface.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QPaintEvent>
#include <QString>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <functional>
#include <ostream>

#include "Control.h"
#include "Form.h"
#include "qt/detail/TestAccess.h"

// Sizes, points and rectangles as a failure's message shows them.
inline void PrintTo(const QSize& size, std::ostream* out) { *out << size.width() << "x" << size.height(); }
inline void PrintTo(const QPoint& point, std::ostream* out) { *out << point.x() << "," << point.y(); }
inline void PrintTo(const QRect& rect, std::ostream* out) {
    *out << rect.x() << "," << rect.y() << " " << rect.width() << "x" << rect.height();
}

namespace tarabon::test {

using forms::detail::WidgetOf;

// On a real X server a window manager, not the program, has the last word
// on which window is active: it may refuse the activation asked for by
// input made in process, which never went through the X server.
inline bool WindowManagerDecidesActivation() {
    return QGuiApplication::platformName() != QLatin1String("offscreen");
}
inline QWindow* WindowOf(const forms::TControl& control) {
    QWidget* window = WidgetOf(control)->window();
    window->winId();
    return window->windowHandle();
}

// The window that input goes to now: the active one.
inline QWindow* ActiveWindow() {
    QWidget* active = QApplication::activeWindow();
    return active ? active->windowHandle() : nullptr;
}

// What the window manager sends for the close box or Alt+F4: it goes the
// way real input goes, so a window blocked by a modal one ignores it.
inline void CloseBox(QWindow* window) {
    QWindowSystemInterface::handleCloseEvent<QWindowSystemInterface::SynchronousDelivery>(window);
    QCoreApplication::processEvents();
}

inline void Settle() {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

// How long a window manager may take to frame a window that has mapped: on
// a machine busy with builds, openbox has taken more than three seconds.
constexpr int kFramingMilliseconds = 30000;

inline bool WaitFor(const std::function<bool()>& condition, int milliseconds = 3000) {
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > milliseconds) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

inline void Activate(const forms::TForm& form) {
    QWidget* window = WidgetOf(form);
    window->activateWindow();
    QApplication::setActiveWindow(window);
    (void)QTest::qWaitForWindowActive(window);
    Settle();
}

// Types text into whatever has the focus in the active window, one
// character at a time, Cyrillic included.
inline void Type(const QString& text) {
    for (const char32_t ch : text.toUcs4())
        QTest::sendKeyEvent(QTest::Click, ActiveWindow(), Qt::Key_unknown, QString::fromUcs4(&ch, 1),
                            Qt::NoModifier);
    Settle();
}

inline void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(ActiveWindow(), key, modifiers);
    Settle();
}

inline void Click(const forms::TControl& control, QPoint at = {}) {
    QWidget* widget = WidgetOf(control);
    const QPoint local = at.isNull() ? widget->rect().center() : at;
    QTest::mouseClick(WindowOf(control), Qt::LeftButton, Qt::NoModifier,
                      widget->mapTo(widget->window(), local));
    Settle();
}

// Adds up the pixels that paint events cover in one window, widget by
// widget, while it lives.
class PaintWatch : public QObject {
public:
    explicit PaintWatch(const QWidget* window) : window_(window) { qApp->installEventFilter(this); }
    ~PaintWatch() override { qApp->removeEventFilter(this); }

    qint64 In(const QWidget* widget) const { return painted_.value(widget); }
    qint64 Total() const {
        qint64 total = 0;
        for (const qint64 pixels : painted_) total += pixels;
        return total;
    }

    bool eventFilter(QObject* object, QEvent* event) override {
        auto* widget = qobject_cast<QWidget*>(object);
        if (event->type() == QEvent::Paint && widget && widget->window() == window_)
            for (const QRect& rect : static_cast<QPaintEvent*>(event)->region())
                painted_[widget] += static_cast<qint64>(rect.width()) * rect.height();
        return false;
    }

private:
    const QWidget* window_;
    QHash<const QWidget*, qint64> painted_;
};

// Runs `inside` once a modal window is up (shown by what the caller does
// next); `inside` must close it.
inline void WhenModal(std::function<void(QWidget* modal)> inside) {
    auto* poll = new QTimer;
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, [poll, inside] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible()) return;
        poll->stop();
        poll->deleteLater();
        modal->activateWindow();
        QApplication::setActiveWindow(modal);
        (void)QTest::qWaitForWindowActive(modal);
        Settle();
        inside(modal);
    });
    poll->start();
}

}  // namespace tarabon::test
