#include "Application.h"

#include <QApplication>
#include <QIcon>
#include <QPixmap>
#include <exception>

#include "detail/NativeControl.h"

namespace forms {

TApplication* Application = nullptr;

namespace detail {
const std::string& ApplicationTitle() {
    static const std::string none;
    return Application ? Application->TitleText() : none;
}
}  // namespace detail

// The last net under every event: a failure that got past a handler's own
// dispatch is shown the same way and never reaches Qt's loop.
struct TApplication::Core : QApplication {
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override {
        try {
            return QApplication::notify(receiver, event);
        } catch (const std::exception& failure) {
            detail::ShowErrorBox(failure.what());
        } catch (...) {
            detail::ShowErrorBox("Неизвестная ошибка.");
        }
        return false;
    }
};

TApplication::TApplication(int& argc, char** argv) : core_(std::make_unique<Core>(argc, argv)) {
    Application = this;
    QApplication::setApplicationName(QStringLiteral("tarabon"));
    QApplication::setDesktopFileName(QStringLiteral("tarabon"));
    // Windows are never closed by Qt itself; the main form's close ends the run.
    QApplication::setQuitOnLastWindowClosed(false);
    if (MAINICON.Xpm) QApplication::setWindowIcon(QIcon(QPixmap(MAINICON.Xpm)));
}

TApplication::~TApplication() {
    // Newest first, as they were made.
    while (!forms_.empty()) forms_.pop_back();
    Application = nullptr;
}

void TApplication::Run() {
    if (!MainForm || terminated_) return;
    MainForm->Show();
    QApplication::exec();
}

void TApplication::Terminate() {
    terminated_ = true;
    // Posted, so that the handler asking for it runs to its end first. exit,
    // not quit: quit would first ask every window to close, and the main
    // form answers a close by asking to terminate.
    QMetaObject::invokeMethod(
        core_.get(), [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
}

}  // namespace forms
