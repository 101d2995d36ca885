#include "Application.h"

#include <QApplication>
#include <QIcon>
#include <QPixmap>
#include <QSocketNotifier>
#include <exception>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>
#endif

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

#ifdef Q_OS_UNIX
namespace {
// The session ending (logout, shutdown: SIGTERM or SIGHUP) or Ctrl+C in a
// terminal ends the program the ordinary way, through the event loop. The
// handler only writes a byte; the loop reads it.
int signalPipe[2] = {-1, -1};
constexpr int kEndingSignals[] = {SIGTERM, SIGHUP, SIGINT};

void OnEndingSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(signalPipe[1], &byte, 1);
}

void WatchEndingSignals(QObject* owner, const std::function<void()>& onSignal) {
    if (::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, owner);
    QObject::connect(notifier, &QSocketNotifier::activated, owner, [onSignal] {
        char bytes[16];
        while (::read(signalPipe[0], bytes, sizeof bytes) > 0) {
        }
        onSignal();
    });
    struct sigaction action {};
    action.sa_handler = OnEndingSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : kEndingSignals) ::sigaction(signal, &action, nullptr);
}

void StopWatchingEndingSignals() {
    if (signalPipe[0] < 0) return;
    for (const int signal : kEndingSignals) ::signal(signal, SIG_DFL);
    ::close(signalPipe[0]);
    ::close(signalPipe[1]);
    signalPipe[0] = signalPipe[1] = -1;
}
}  // namespace
#endif

TApplication::TApplication(int& argc, char** argv) : core_(std::make_unique<Core>(argc, argv)) {
    Application = this;
    QApplication::setApplicationName(QStringLiteral("tarabon"));
    QApplication::setDesktopFileName(QStringLiteral("tarabon"));
    // Windows are never closed by Qt itself; the main form's close ends the run.
    QApplication::setQuitOnLastWindowClosed(false);
    if (MAINICON.Xpm) QApplication::setWindowIcon(QIcon(QPixmap(MAINICON.Xpm)));
#ifdef Q_OS_UNIX
    WatchEndingSignals(core_.get(), [this] { Terminate(); });
#endif
}

TApplication::~TApplication() {
    // Newest first, as they were made.
    while (!forms_.empty()) forms_.pop_back();
#ifdef Q_OS_UNIX
    StopWatchingEndingSignals();
#endif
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
