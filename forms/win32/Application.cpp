#include "Application.h"

#include <cstdio>

#include "win32/detail/FormWindow.h"

namespace forms {

TApplication* Application = nullptr;

struct TApplication::Core {};

// Nothing of the platform's needs keeping for the run: no core.
TApplication::TApplication(int&, char**, TProgramIdentity identity) : identity_(std::move(identity)) {
    Application = this;
}

void ReportFailure(const TProgramIdentity& program) noexcept {
    const char* name = program.Name.empty() ? "program" : program.Name.c_str();
    try {
        const std::string message = detail::FailureMessage();
        std::fprintf(stderr, "%s: %s\n", name, message.c_str());
        std::fflush(stderr);
        // The application and its title may be gone: the box is captioned
        // with the program's name.
        MessageBoxW(nullptr, detail::Widen(message).c_str(), detail::Widen(name).c_str(),
                    MB_OK | MB_ICONERROR);
    } catch (...) {
        std::fprintf(stderr, "%s: the failure could not be told\n", name);
        std::fflush(stderr);
    }
}

TApplication::~TApplication() {
    // Newest first, as they were made.
    while (!forms_.empty()) forms_.pop_back();
    Application = nullptr;
}

void TApplication::Run() {
    if (!MainForm || terminated_) return;
    MainForm->Show();
    MSG message;
    while (!terminated_ && GetMessageW(&message, nullptr, 0, 0) > 0) detail::FormWindow::Step(message);
}

void TApplication::Terminate() {
    terminated_ = true;
    // Posted, so that the handler asking for it runs to its end first.
    PostQuitMessage(0);
}

}  // namespace forms
