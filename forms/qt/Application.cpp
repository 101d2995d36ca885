#include "Application.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QSocketNotifier>
#include <QTranslator>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "detail/NativeControl.h"
#include "detail/WindowIcon.h"

namespace forms {

TApplication* Application = nullptr;

namespace {
// Set by the ending signals' handler. Seen by every event, so a backlog of
// input can't hold the ending up: it is let fall instead of handled.
volatile sig_atomic_t endingSignalled = 0;

bool IsInput(const QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::InputMethod:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
            return true;
        default:
            return false;
    }
}
}  // namespace

// The last net under every event: a failure that got past a handler's own
// dispatch is shown the same way and never reaches Qt's loop.
struct TApplication::Core : QApplication {
    Core(int& argc, char** argv) : QApplication(argc, argv) {}
    bool notify(QObject* receiver, QEvent* event) override {
        if (endingSignalled && Application) {
            if (!Application->Terminated()) Application->Terminate();
            if (IsInput(event)) return true;
        }
        try {
            return QApplication::notify(receiver, event);
        } catch (...) {
            detail::ShowFailure();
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
    endingSignalled = 1;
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

namespace {

// What the toolkit is started with: the program's name and the window
// system, never the person's arguments (the program reads none), so Qt's
// own options (-style, -reverse, -qwindowtitle, ...) change nothing. Qt's
// environment variables still work, as on every Qt program.
struct ToolkitStart {
    std::vector<std::string> words;
    std::vector<char*> argv;
    int argc = 0;
    std::string display;  // what a failure to connect names
};

const char* Environment(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

// The name a failure's line starts with.
std::string& ProgramName() {
    static std::string name;
    return name;
}

[[noreturn]] void NoDisplay(const std::string& what) {
    std::fprintf(stderr, "%s: cannot open %s\n", ProgramName().c_str(), what.c_str());
    std::fflush(stderr);
    std::_Exit(1);
}

ToolkitStart& PrepareToolkit(const char* program, const std::string& name) {
    static ToolkitStart start;  // Qt keeps argc and argv for the whole run
    const std::string file = program && *program ? program : !name.empty() ? name : "program";
    ProgramName() = !name.empty() ? name : file.substr(file.find_last_of('/') + 1);
    start.words = {file};
    if (const char* chosen = Environment("QT_QPA_PLATFORM")) {
        // The person's choice stands.
        start.display = std::string("a display (QT_QPA_PLATFORM=") + chosen + ")";
    } else if (const char* x = Environment("DISPLAY")) {
        // An X display wins, Xwayland's too: there the window manager
        // places windows where they ask to be.
        start.words.insert(start.words.end(), {"-platform", "xcb"});
        start.display = std::string("the display ") + x;
    } else if (const char* wayland = Environment("WAYLAND_DISPLAY")) {
        start.words.insert(start.words.end(), {"-platform", "wayland"});
        start.display = std::string("the Wayland display ") + wayland;
    } else {
        NoDisplay("a display (DISPLAY and WAYLAND_DISPLAY are unset)");
    }
#ifdef Q_OS_UNIX
    // With no session bus named, Qt would start one for the program, and it
    // would outlive it. Take the session's own if there is one, else none.
    if (!Environment("DBUS_SESSION_BUS_ADDRESS")) {
        const char* runtime = Environment("XDG_RUNTIME_DIR");
        const std::string socket = runtime ? std::string(runtime) + "/bus" : std::string();
        struct stat info {};
        const bool sessionBus = runtime && ::stat(socket.c_str(), &info) == 0 && S_ISSOCK(info.st_mode);
        ::setenv("DBUS_SESSION_BUS_ADDRESS", sessionBus ? ("unix:path=" + socket).c_str() : "disabled:", 1);
    }
#endif
    for (auto& word : start.words) start.argv.push_back(word.data());
    start.argv.push_back(nullptr);
    start.argc = static_cast<int>(start.words.size());
    return start;
}

// While the toolkit starts, its messages wait: if it can't reach the display
// it ends with an abort and advice about reinstalling, where one line of
// ours says what is wrong. Once it has started, they go out as they came.
class HeldStartMessages {
public:
    explicit HeldStartMessages(std::string display) {
        display_ = std::move(display);
        previous_ = qInstallMessageHandler(Hold);
    }
    ~HeldStartMessages() {
        qInstallMessageHandler(previous_);
        const QMessageLogContext context;
        for (const auto& [type, message] : held_) {
            if (previous_)
                previous_(type, context, message);
            else
                std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
        }
        held_.clear();
    }

private:
    static void Hold(QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type == QtFatalMsg) NoDisplay(display_);
        held_.emplace_back(type, message);
    }

    static inline std::string display_;
    static inline QtMessageHandler previous_ = nullptr;
    static inline std::vector<std::pair<QtMsgType, QString>> held_;
};

}  // namespace

TApplication::TApplication(int&, char** argv, TProgramIdentity identity) : identity_(std::move(identity)) {
    ToolkitStart& start = PrepareToolkit(argv ? argv[0] : nullptr, identity_.Name);
    {
        const HeldStartMessages held(start.display);
        core_ = std::make_unique<Core>(start.argc, start.argv.data());
    }
    Application = this;
    // Qt's own words (the context menus of the edits) in the person's
    // language; the program's own texts stay as they are.
    auto* translator = new QTranslator(core_.get());
    if (translator->load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
    detail::InstallAccessibility();
    // Without a name given, Qt's own: the program file's.
    if (!identity_.Name.empty()) QApplication::setApplicationName(detail::ToQt(identity_.Name));
    if (!identity_.DesktopEntry.empty())
        QApplication::setDesktopFileName(detail::ToQt(identity_.DesktopEntry));
    // Windows are never closed by Qt itself; the main form's close ends the run.
    QApplication::setQuitOnLastWindowClosed(false);
    if (MAINICON.Xpm) QApplication::setWindowIcon(detail::WindowIcon(MAINICON.Xpm));
#ifdef Q_OS_UNIX
    WatchEndingSignals(core_.get(), [this] { Terminate(); });
#endif
}

void ReportFailure(const TProgramIdentity& program) noexcept {
    const char* name = program.Name.empty() ? "program" : program.Name.c_str();
    try {
        std::fprintf(stderr, "%s: %s\n", name, detail::FailureMessage().c_str());
    } catch (...) {
        std::fprintf(stderr, "%s: the failure could not be told\n", name);
    }
    std::fflush(stderr);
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
