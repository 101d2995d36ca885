#include "Application.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <cstdio>
#include <exception>
#include <string>

#include "qt/detail/NativeControl.h"
#include "qt/detail/WindowIcon.h"
#include "qt/linux/EndingSignals.h"
#include "qt/linux/ResourceLimits.h"
#include "qt/linux/ToolkitStart.h"

namespace forms {

TApplication* Application = nullptr;

namespace {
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
// dispatch is shown the same way and never reaches Qt's loop. Once an ending
// signal has come, input is let fall instead of handled.
struct TApplication::Core : QApplication {
    Core(int& argc, char** argv) : QApplication(argc, argv) {}
    bool notify(QObject* receiver, QEvent* event) override {
        if (detail::EndingSignalled() && Application) {
            detail::EndingGoesOn();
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

TApplication::TApplication(int&, char** argv, TProgramIdentity identity) : identity_(std::move(identity)) {
    detail::CatchEndingSignals();
    detail::ToolkitStart& start = detail::PrepareToolkit(argv ? argv[0] : nullptr, identity_.Name);
    {
        const detail::HeldStartMessages held(start);
        core_ = std::make_unique<Core>(start.argc, start.argv.data());
    }
    detail::StartPaintHelpers(start.name);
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
    if (identity_.Icon.Xpm) QApplication::setWindowIcon(detail::WindowIcon(identity_.Icon.Xpm));
    detail::WatchEndingSignals(*core_, start.name, [this] { Terminate(); });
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
    detail::StopWatchingEndingSignals();
    Application = nullptr;
}

void TApplication::Run() {
    if (!MainForm || terminated_) return;
    MainForm->Show();
    detail::EndingThroughTheLoop();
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
