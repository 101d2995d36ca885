#include "qt/linux/EndingSignals.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QSocketNotifier>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>
#include <xcb/xcb.h>

namespace forms::detail {

namespace {
volatile sig_atomic_t endingSignalled = 0;
int signalPipe[2] = {-1, -1};
volatile sig_atomic_t loopRunning = 0;
constexpr int kEndingSignals[] = {SIGTERM, SIGHUP, SIGINT};
// How long the loop may go without a single event once the end is asked
// for. The end itself takes milliseconds, seconds under valgrind; working
// through a backlog of input on a busy machine takes longer, but the loop
// comes round all the while.
constexpr unsigned kEndingSeconds = 10;
// Events the loop has seen since the end was asked for, and how many the
// last look found.
// Only the main thread's count: the buses' threads run loops of their own.
volatile sig_atomic_t eventsWhileEnding = 0;
sig_atomic_t eventsAtLastLook = 0;
pthread_t loopThread{};
// Made before any signal can come: a handler may only write it.
char stuckLine[256];
std::size_t stuckLineLength = 0;

void OnEndingSignal(int) {
    if (!loopRunning) std::_Exit(0);
    if (endingSignalled) return;
    endingSignalled = 1;
    // A loop that never comes round to the byte (Qt waiting on something
    // that will not come) must not keep the program from ending.
    ::alarm(kEndingSeconds);
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(signalPipe[1], &byte, 1);
}

void OnEndingOverdue(int) {
    if (eventsWhileEnding != eventsAtLastLook) {
        eventsAtLastLook = eventsWhileEnding;
        ::alarm(kEndingSeconds);
        return;
    }
    [[maybe_unused]] const auto written = ::write(STDERR_FILENO, stuckLine, stuckLineLength);
    ::_exit(1);
}

// Once the program is ending, input is let fall before Qt makes its events
// of it: after a flood of typed keys that work alone would hold the end up.
class InputFallsWhenEnding : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (!endingSignalled || type != "xcb_generic_event_t") return false;
        EndingGoesOn();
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
    action.sa_handler = OnEndingOverdue;
    ::sigaction(SIGALRM, &action, nullptr);
}

void WatchEndingSignals(QCoreApplication& core, const std::string& program,
                        const std::function<void()>& onSignal) {
    const int length =
        std::snprintf(stuckLine, sizeof stuckLine,
                      "%s: the window stopped answering for %u s while ending; ended at once\n",
                      program.c_str(), kEndingSeconds);
    stuckLineLength =
        length > 0 ? std::min<std::size_t>(static_cast<std::size_t>(length), sizeof stuckLine - 1) : 0;
    loopThread = ::pthread_self();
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

void EndingGoesOn() {
    if (endingSignalled && ::pthread_equal(::pthread_self(), loopThread))
        eventsWhileEnding = static_cast<sig_atomic_t>((eventsWhileEnding + 1) & 0xffffff);
}

void StopWatchingEndingSignals() {
    if (signalPipe[0] < 0) return;
    // Ignored from here to the end: the program is ending already.
    for (const int signal : kEndingSignals) ::signal(signal, SIG_IGN);
    // The windows are gone: what is left of the end (a leak check's
    // report) is no longer the loop's to hold up.
    ::alarm(0);
    ::close(signalPipe[0]);
    ::close(signalPipe[1]);
    signalPipe[0] = signalPipe[1] = -1;
}

}  // namespace forms::detail
