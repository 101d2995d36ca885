#include "qt/linux/EndingSignals.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QSocketNotifier>
#include <cstdlib>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>
#include <xcb/xcb.h>

namespace forms::detail {

namespace {
volatile sig_atomic_t endingSignalled = 0;
int signalPipe[2] = {-1, -1};
volatile sig_atomic_t loopRunning = 0;
constexpr int kEndingSignals[] = {SIGTERM, SIGHUP, SIGINT};

void OnEndingSignal(int) {
    if (!loopRunning) std::_Exit(0);
    if (endingSignalled) return;
    endingSignalled = 1;
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(signalPipe[1], &byte, 1);
}

// Once the program is ending, input is let fall before Qt makes its events
// of it: after a flood of typed keys that work alone would hold the end up.
class InputFallsWhenEnding : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (!endingSignalled || type != "xcb_generic_event_t") return false;
        switch (static_cast<const xcb_generic_event_t*>(message)->response_type & 0x7f) {
            case XCB_KEY_PRESS:
            case XCB_KEY_RELEASE:
            case XCB_BUTTON_PRESS:
            case XCB_BUTTON_RELEASE:
            case XCB_MOTION_NOTIFY:
            case XCB_GE_GENERIC:  // the input extension's pointer and touch events
                return true;
            default:
                return false;
        }
    }
};
}  // namespace

void CatchEndingSignals() {
    if (signalPipe[0] < 0 && ::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    struct sigaction action {};
    action.sa_handler = OnEndingSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : kEndingSignals) ::sigaction(signal, &action, nullptr);
}

void WatchEndingSignals(QCoreApplication& core, const std::function<void()>& onSignal) {
    static InputFallsWhenEnding inputFalls;
    core.installNativeEventFilter(&inputFalls);
    if (signalPipe[0] < 0) return;
    auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, &core);
    QObject::connect(notifier, &QSocketNotifier::activated, &core, [onSignal] {
        char bytes[16];
        while (::read(signalPipe[0], bytes, sizeof bytes) > 0) {
        }
        onSignal();
    });
}

void EndingThroughTheLoop() { loopRunning = 1; }

bool EndingSignalled() { return endingSignalled != 0; }

void StopWatchingEndingSignals() {
    if (signalPipe[0] < 0) return;
    // Ignored from here to the end: the program is ending already.
    for (const int signal : kEndingSignals) ::signal(signal, SIG_IGN);
    ::close(signalPipe[0]);
    ::close(signalPipe[1]);
    signalPipe[0] = signalPipe[1] = -1;
}

}  // namespace forms::detail
