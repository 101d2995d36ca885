#include "Application.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QSocketNotifier>
#include <QTranslator>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#ifdef Q_OS_UNIX
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>
#include <xcb/xcb.h>
#endif

#include "detail/NativeControl.h"
#include "detail/SessionBus.h"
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

// The session ending (logout, shutdown: SIGTERM or SIGHUP) or Ctrl+C in a
// terminal ends the program the ordinary way, through the event loop. The
// handler only writes a byte; the loop reads it. Before the loop runs there
// is nothing to end in order (no transcript yet, and start-up may be stuck
// on the system): the program ends at once. Once ending, further signals
// change nothing.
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

void CatchEndingSignals() {
    if (signalPipe[0] < 0 && ::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    struct sigaction action {};
    action.sa_handler = OnEndingSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : kEndingSignals) ::sigaction(signal, &action, nullptr);
}

void WatchEndingSignals(QObject* owner, const std::function<void()>& onSignal) {
    if (signalPipe[0] < 0) return;
    auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, owner);
    QObject::connect(notifier, &QSocketNotifier::activated, owner, [onSignal] {
        char bytes[16];
        while (::read(signalPipe[0], bytes, sizeof bytes) > 0) {
        }
        onSignal();
    });
}

void StopWatchingEndingSignals() {
    if (signalPipe[0] < 0) return;
    // Ignored from here to the end: the program is ending already, and a
    // second signal must not turn an ordinary end into death by signal.
    for (const int signal : kEndingSignals) ::signal(signal, SIG_IGN);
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
    std::string display;   // what a failure to connect names
    std::string platform;  // the platform plugin Qt is asked for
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
        const std::string named = chosen;
        start.platform = named.substr(0, std::min(named.find(';'), named.find(':')));
    } else if (const char* x = Environment("DISPLAY")) {
        // An X display wins, Xwayland's too: there the window manager
        // places windows where they ask to be.
        start.words.insert(start.words.end(), {"-platform", "xcb"});
        start.display = std::string("the display ") + x;
        start.platform = "xcb";
    } else if (const char* wayland = Environment("WAYLAND_DISPLAY")) {
        start.words.insert(start.words.end(), {"-platform", "wayland"});
        start.display = std::string("the Wayland display ") + wayland;
        start.platform = "wayland";
    } else {
        NoDisplay("a display (DISPLAY and WAYLAND_DISPLAY are unset)");
    }
#ifdef Q_OS_UNIX
    detail::ChooseSessionBus(ProgramName());
#endif
    for (auto& word : start.words) start.argv.push_back(word.data());
    start.argv.push_back(nullptr);
    start.argc = static_cast<int>(start.words.size());
    return start;
}

// Why a platform plugin that Qt found would not load: the loader's own
// words (a missing or broken library, a missing symbol), or nothing when it
// loads, or when no such plugin is there.
std::string PluginLoadFailure(const std::string& platform, bool& found) {
    std::vector<std::string> folders;
    if (const char* given = Environment("QT_QPA_PLATFORM_PLUGIN_PATH")) folders.emplace_back(given);
    if (const char* paths = Environment("QT_PLUGIN_PATH")) {
        std::string list = paths;
        for (std::size_t at = 0; at <= list.size();) {
            const std::size_t end = std::min(list.find(':', at), list.size());
            if (end > at) folders.push_back(list.substr(at, end - at) + "/platforms");
            at = end + 1;
        }
    }
    folders.push_back(QLibraryInfo::path(QLibraryInfo::PluginsPath).toStdString() + "/platforms");
    // Qt's Wayland platform lives in a plugin of another name.
    const std::string file = platform == "wayland" ? "libqwayland-generic.so" : "libq" + platform + ".so";
    found = false;
    for (const auto& folder : folders) {
        const std::string path = folder + "/" + file;
        if (::access(path.c_str(), F_OK) != 0) continue;
        found = true;
        if (void* plugin = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) {
            ::dlclose(plugin);
            return {};
        }
        const char* why = ::dlerror();
        return why ? why : "it cannot be loaded";
    }
    return {};
}

// While the toolkit starts, its messages wait: if it can't start it ends
// with an abort and advice about reinstalling, where one line of ours says
// what is wrong: the display that can't be reached, or the platform plugin
// that won't load and why. QT_DEBUG_PLUGINS=1 shows Qt's own messages too.
// Once it has started, they go out as they came.
class HeldStartMessages {
public:
    explicit HeldStartMessages(const ToolkitStart& start) {
        display_ = start.display;
        platform_ = start.platform;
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
        if (type == QtFatalMsg) FailToStart(message);
        held_.emplace_back(type, message);
    }

    [[noreturn]] static void FailToStart(const QString& last) {
        if (Environment("QT_DEBUG_PLUGINS")) {
            for (const auto& held : held_)
                std::fprintf(stderr, "%s\n", held.second.toLocal8Bit().constData());
            std::fprintf(stderr, "%s\n", last.toLocal8Bit().constData());
        }
        bool found = false;
        const std::string failure = platform_.empty() ? std::string() : PluginLoadFailure(platform_, found);
        if (!platform_.empty() && (!found || !failure.empty())) {
            std::fprintf(stderr, "%s: cannot load Qt's platform plugin \"%s\": %s\n", ProgramName().c_str(),
                         platform_.c_str(), found ? failure.c_str() : "it is not installed");
            std::fflush(stderr);
            std::_Exit(1);
        }
        // The plugin loads: what failed is reaching the display.
        NoDisplay(display_);
    }

    static inline std::string display_;
    static inline std::string platform_;
    static inline QtMessageHandler previous_ = nullptr;
    static inline std::vector<std::pair<QtMsgType, QString>> held_;
};

}  // namespace

TApplication::TApplication(int&, char** argv, TProgramIdentity identity) : identity_(std::move(identity)) {
#ifdef Q_OS_UNIX
    CatchEndingSignals();
#endif
    ToolkitStart& start = PrepareToolkit(argv ? argv[0] : nullptr, identity_.Name);
    {
        const HeldStartMessages held(start);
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
    static InputFallsWhenEnding inputFalls;
    core_->installNativeEventFilter(&inputFalls);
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
#ifdef Q_OS_UNIX
    loopRunning = 1;
#endif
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
